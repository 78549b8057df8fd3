/*
 * Picks a palette entry for a colour by converting both to OKLab and comparing straight-line
 * distances. The matcher converts the whole palette once at construction, so choose converts only
 * the colour it is asked about. An exact match on the RGB values is tried first and skips the
 * conversion altogether.
 */
#include "ColourMatch.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

double linear(uint8_t value) {
    const double v = value / 255.0;
    // Dark values lie on a straight line, the rest on a power curve: 10 gives 0.039 and takes the
    // line, 11 gives 0.043 and takes the curve.
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

bool houseColour(int index) {
    return index >= kFirstHouseColour && index <= kLastHouseColour;
}

double distance(const OkLab& first, const OkLab& second) {
    const double l = first.L - second.L, a = first.A - second.A, b = first.B - second.B;
    return std::sqrt(l * l + a * a + b * b) * 100.0;
}

} // namespace

OkLab okLabOf(Rgb colour) {
    const double r = linear(colour.R), g = linear(colour.G), b = linear(colour.B);
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return OkLab{0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
                 1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
                 0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

double colourDifference(Rgb first, Rgb second) {
    return distance(okLabOf(first), okLabOf(second));
}

ColourMatcher::ColourMatcher(std::span<const Rgb> palette) {
    if (palette.size() < m_colours.size())
        throw std::invalid_argument("a palette of fewer than 256 colours");
    for (std::size_t n = 0; n < m_colours.size(); ++n) {
        m_colours[n] = palette[n];
        m_lab[n] = okLabOf(palette[n]);
    }
}

ColourChoice ColourMatcher::choose(Rgb colour) const {
    int exactHouse = -1;
    for (int n = 1; n < 256; ++n)
        if (m_colours[std::size_t(n)] == colour) {
            if (!houseColour(n))
                return ColourChoice{uint8_t(n), true, 0};
            // Only remembered, because a later entry may still win: with the colour at 20 and 40
            // the result is 40, with it at 20 and 25 it is 20.
            if (exactHouse < 0)
                exactHouse = n;
        }
    if (exactHouse >= 0)
        return ColourChoice{uint8_t(exactHouse), true, 0};
    const OkLab lab = okLabOf(colour);
    ColourChoice best{1, false, std::numeric_limits<double>::infinity()};
    for (int n = 1; n < 256; ++n) {
        if (houseColour(n))
            continue;
        const double difference = distance(lab, m_lab[std::size_t(n)]);
        // The strict comparison leaves ties with the lowest index.
        if (difference < best.Difference)
            best = ColourChoice{uint8_t(n), false, difference};
    }
    return best;
}
