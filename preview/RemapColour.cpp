/*
 * Keeps one table of remap colours and derives the menu order, names, command-line words and
 * palette ramps from it. Lookups by colour go through entryOf(); applyRemap() takes the ramp built
 * by remapRamp() and writes it over the palette's remap range.
 */
#include "RemapColour.h"

#include <cctype>
#include <string>

namespace {

struct RemapEntry {
    RemapColour Colour;
    std::string_view Name;
    Rgb Player;
};

constexpr RemapEntry kRemaps[] = {
    {RemapColour::Off, "Off", {0, 0, 0}},
    {RemapColour::Red, "Red", {252, 32, 32}},
    {RemapColour::Blue, "Blue", {40, 96, 252}},
    {RemapColour::Green, "Green", {48, 200, 48}},
    {RemapColour::Yellow, "Yellow", {252, 220, 40}},
    {RemapColour::Orange, "Orange", {252, 136, 24}},
    {RemapColour::Purple, "Purple", {168, 56, 232}},
    {RemapColour::Teal, "Teal", {24, 196, 184}},
    {RemapColour::Grey, "Grey", {184, 184, 184}},
};

// Built from kRemaps at compile time, so the listed order follows the table's rows.
constexpr std::array<RemapColour, std::size(kRemaps)> kOrder = [] {
    std::array<RemapColour, std::size(kRemaps)> order{};
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = kRemaps[i].Colour;
    return order;
}();

const RemapEntry& entryOf(RemapColour colour) {
    for (const RemapEntry& entry : kRemaps)
        if (entry.Colour == colour)
            return entry;
    // A value without a row is treated as the first row, so Off must stay first.
    return kRemaps[0];
}

uint8_t shaded(uint8_t channel, std::size_t shade) {
    // The weight runs from 20 down to 5 for shades 0 to 15. Adding 10 before dividing by 20 rounds
    // half up: channel 252 at shade 15 gives (1260 + 10) / 20 = 63.
    const unsigned weight = 20 - static_cast<unsigned>(shade);
    return static_cast<uint8_t>((channel * weight + 10) / 20);
}

} // namespace

std::span<const RemapColour> remapColours() {
    return kOrder;
}

std::string_view remapColourName(RemapColour colour) {
    return entryOf(colour).Name;
}

std::optional<RemapColour> remapColourFromWord(std::string_view word) {
    for (const RemapEntry& entry : kRemaps) {
        std::string lower(entry.Name);
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Only the table's name is lowered, so "red" matches but "Red" does not.
        if (word == lower)
            return entry.Colour;
    }
    return std::nullopt;
}

Rgb playerColour(RemapColour colour) {
    return entryOf(colour).Player;
}

std::array<Rgb, kRemapShades> remapRamp(RemapColour colour) {
    const Rgb player = playerColour(colour);
    std::array<Rgb, kRemapShades> ramp{};
    for (std::size_t i = 0; i < kRemapShades; ++i)
        ramp[i] = Rgb{shaded(player.R, i), shaded(player.G, i), shaded(player.B, i)};
    return ramp;
}

void applyRemap(RemapColour colour, ColourTable& palette) {
    // Off has a black player colour, so without this return entries 16 to 31 would turn black.
    if (colour == RemapColour::Off)
        return;
    const std::array<Rgb, kRemapShades> ramp = remapRamp(colour);
    for (std::size_t i = 0; i < kRemapShades; ++i)
        palette[kRemapFirst + i] = ramp[i];
}
