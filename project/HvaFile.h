#pragma once

// The HVA motion file that the games load beside a VXL model of the same
// name: one 3 x 4 transform per section and animation frame. A project
// without motion frames writes one frame with the identity transform for
// every section; an imported motion file comes back with every frame.
//
// Layout, little-endian, no padding:
//
//   offset            size       field
//   0                 16         Name: the file's base name, at most 15
//                                characters, zero-padded (kHvaNameSize)
//   16                4          frame count F, unsigned 32-bit
//   20                4          section count S, unsigned 32-bit
//   24                16 x S     section names, zero-padded as in the VXL
//   24 + 16 S         48 x F x S transforms, frame by frame, each frame the
//                                S sections in order: 12 IEEE singles, three
//                                rows of four (rotation 3 x 3 | translation)
//
// The file is 24 + 16 S + 48 F S bytes long.

#include "ProjectSection.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kHvaNameSize = 16;     // 15 characters and a zero
inline constexpr std::size_t kHvaHeaderSize = 24;   // name, frame and section counts
inline constexpr std::size_t kHvaMatrixValues = 12; // three rows of four
inline constexpr std::size_t kHvaMatrixSize = kHvaMatrixValues * 4;

// A 16-byte name field of the file, as written.
using HvaName = std::array<char, kHvaNameSize>;

// text's first 15 bytes (at most, up to a zero byte), zero-padded.
HvaName hvaName(std::string_view text);

// The name an HVA file carries for the file at path: its base name without
// folder and extension ("tank" for "/mods/tank.hva"), cut to at most 15
// bytes at a character boundary.
std::string hvaNameForPath(const std::string& path);

// The bytes of an HVA file of one frame in which every section stands at the
// identity transform. sectionNames: the 16-byte names of the VXL sections, in
// order; each is written up to its first zero byte, zero-padded.
std::vector<uint8_t> writeIdentityHva(const std::string& name,
                                      std::span<const std::array<char, kHvaNameSize>> sectionNames);

// The bytes of an HVA file whose section n has the transform motion[n][f] in
// frame f (every section the same number of frames, at least one). The
// names are written as writeIdentityHva writes them.
std::vector<uint8_t> writeHva(const std::string& name,
                              std::span<const std::array<char, kHvaNameSize>> sectionNames,
                              std::span<const std::vector<HvaMatrix>> motion);

// The same with every name field written whole, all 16 bytes as given (what
// follows a name's zero byte included), as an imported file had them.
std::vector<uint8_t> writeHvaFields(const HvaName& name, std::span<const HvaName> sectionNames,
                                    std::span<const std::vector<HvaMatrix>> motion);

// An HVA file as read.
struct HvaContents {
    std::string Name;                  // up to the first zero byte
    std::vector<std::string> Sections; // the section names, in order
    // Motion[n][f]: section n's transform in frame f.
    std::vector<std::vector<HvaMatrix>> Motion;
    // The name fields whole, as read.
    HvaName NameField{};
    std::vector<HvaName> SectionFields;
    uint32_t frames() const { return Motion.empty() ? 0 : uint32_t(Motion.front().size()); }
};

// Reads an HVA file's bytes. Returns nothing and sets problem to a sentence
// naming the fault when they are shorter than the header, name no frame or
// no section, or are not exactly 24 + 16 S + 48 F S bytes long.
std::optional<HvaContents> readHva(std::span<const uint8_t> bytes, std::string& problem);
