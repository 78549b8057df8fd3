#pragma once

// The entry of a 256-colour palette that stands in for a colour from
// elsewhere (another program's palette), by the perceptual distance of
// OKLab between them.
//
// Rules: a colour the palette holds gets that entry (the first that holds
// it outside the house colours, else the first inside them); any other gets
// the nearest entry, never entry 0 (which the games do not draw) and never a
// house colour 16..31 (which the games repaint in the player's colour).

#include "PaletteColours.h"

#include <array>
#include <cstdint>
#include <span>

inline constexpr int kFirstHouseColour = 16;
inline constexpr int kLastHouseColour = 31;

// A colour in OKLab: lightness L 0..1, a and b its two opposed hues.
struct OkLab {
    double L = 0, A = 0, B = 0;
};
OkLab okLabOf(Rgb colour);
// The OKLab distance of two colours, times 100 (so that 1 is about the least
// difference the eye tells apart).
double colourDifference(Rgb first, Rgb second);

struct ColourChoice {
    uint8_t Index = 0;
    bool Exact = false;
    double Difference = 0; // colourDifference of the colour and the entry
};

class ColourMatcher {
public:
    // Entries 0..255 of palette (at least 256 entries).
    explicit ColourMatcher(std::span<const Rgb> palette);
    ColourChoice choose(Rgb colour) const;

private:
    std::array<Rgb, 256> m_colours{};
    std::array<OkLab, 256> m_lab{};
};
