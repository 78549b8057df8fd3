#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// One palette entry: 8-bit red, green and blue, used unchanged.
struct Rgb {
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The editor's colour table: entries 0..255 are the voxel colours, entry 256
// is the background of empty cells, panels and the 3-D preview, 257..549 are
// kept as read. All black until a palette file has been read.
inline constexpr std::size_t kPaletteEntries = 550;
inline constexpr std::size_t kBackgroundEntry = 256;
using ColourTable = std::array<Rgb, kPaletteEntries>;
