#pragma once

// The palette file "morkaii.vpal" (bytes only, no byte order):
//
//   offset  size  content
//        0     1  key length; must be 18
//        1    50  key characters; bytes 1..18 must be "MORKA PALETTE v1.0",
//                 bytes 19..50 are not examined
//       51   202  not interpreted
//      253  1650  550 entries of red, green, blue
//
// A valid file is at least 1903 bytes long; bytes after that are ignored.

#include "PaletteColours.h"

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr char kPaletteKey[] = "MORKA PALETTE v1.0";
inline constexpr std::size_t kPaletteKeyLength = 18;
inline constexpr std::size_t kPaletteKeyFieldSize = 51;   // length byte + 50 characters
inline constexpr std::size_t kPaletteSkippedSize = 202;   // read past, never interpreted
inline constexpr std::size_t kPaletteEntriesOffset = 253; // 51 + 202
inline constexpr std::size_t kPaletteFileSize = 1903;     // 253 + 550 * 3
inline constexpr char kPaletteFileName[] = "morkaii.vpal";

enum class PaletteReadStatus {
    Ok,
    InvalidKey, // length byte other than 18 or other characters; palette unchanged
    Truncated,  // good key but the file ends early; entries read so far are stored
};

// Reads a palette file's bytes into palette, entry by entry, as the editor
// does at start-up: a bad key leaves palette untouched, a short file keeps
// the entries that were complete.
PaletteReadStatus readPaletteFile(const uint8_t* data, std::size_t size, ColourTable& palette);

// A palette file holding the given table under the key (1903 bytes).
std::vector<uint8_t> writePaletteFile(const ColourTable& palette);
