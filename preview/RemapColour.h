#pragma once

// House colours. The games paint the remap range of the palette, colours 16
// to 31, in each player's colour; the palette itself holds placeholder
// colours there. A remap colour replaces those sixteen entries with a ramp
// made from the player colour, brightest first, as the preview's "Remap
// Colour" and `kvadrel-cli render --remap` show a unit for that player:
//
//   shade i (0..15) = each of red, green, blue of the player colour
//                     times (20 - i) / 20, rounded half up
//
// so entry 16 is the player colour itself and entry 31 a quarter of it.
// Lighting then shades these entries like any other colour. Off leaves the
// palette as it is.

#include "PaletteColours.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

enum class RemapColour : uint8_t { Off, Red, Blue, Green, Yellow, Orange, Purple, Teal, Grey };

inline constexpr std::size_t kRemapFirst = 16;
inline constexpr std::size_t kRemapShades = 16;

// Every remap colour, Off first, in the order the menu lists them.
std::span<const RemapColour> remapColours();
// "Off", "Red", ... as the menu shows them.
std::string_view remapColourName(RemapColour colour);
// The word the command line takes: "off", "red", ...; nothing for another.
std::optional<RemapColour> remapColourFromWord(std::string_view word);
// The player colour (shade 0); black for Off.
Rgb playerColour(RemapColour colour);
// The sixteen shades from the player colour, brightest first.
std::array<Rgb, kRemapShades> remapRamp(RemapColour colour);
// Entries 16..31 of the palette replaced by the ramp; Off changes nothing.
void applyRemap(RemapColour colour, ColourTable& palette);
