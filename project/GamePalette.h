#pragma once

// A game palette file (*.pal), as Tiberian Sun and Red Alert 2 keep them:
//
//   offset  size  content
//        0   768  256 entries of red, green, blue, one byte each, 0..63
//
// Nothing else: a file of another size is not a game palette. The games'
// colours have 6 bits; each is widened to 8 bits as (v << 2) | (v >> 4), so
// 0 stays 0 and 63 becomes 255.

#include "PaletteColours.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

inline constexpr std::size_t kGamePaletteColours = 256;
inline constexpr std::size_t kGamePaletteFileSize = kGamePaletteColours * 3; // 768
inline constexpr uint8_t kGamePaletteMaxValue = 63;

using GamePalette = std::array<Rgb, kGamePaletteColours>;

uint8_t widenGamePaletteValue(uint8_t value);

// Reads the file's bytes into colours (widened). Returns why they are
// refused instead, colours untouched: "it is N bytes long, not 768" or
// "byte N holds V; every value must be 0..63" (the first such byte).
std::optional<std::string> readGamePalette(std::span<const uint8_t> bytes, GamePalette& colours);

// The game palette in the file at path. Throws IoError "Could not load the
// game palette "<path>": <reason>" when it cannot be read or is refused.
GamePalette loadGamePaletteFile(const std::string& path);

// Entries 0..255 of palette become the game palette's colours; the
// background entry and the rest stay.
void applyGamePalette(const GamePalette& colours, ColourTable& palette);

// The default palette's entries 0..255: the built-in template's palette,
// which "morkaii.vpal" is made from.
GamePalette templatePalette();
