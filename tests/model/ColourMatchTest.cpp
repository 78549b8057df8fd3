#include <ColourMatch.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A palette of one grey everywhere but the entries given.
std::vector<Rgb> paletteWith(std::initializer_list<std::pair<int, Rgb>> entries) {
    std::vector<Rgb> palette(256, Rgb{128, 128, 128});
    for (const auto& [index, colour] : entries)
        palette[std::size_t(index)] = colour;
    return palette;
}

} // namespace

TEST(ColourMatch, okLabAgreesWithPublishedValues) {
    // sRGB red and white in OKLab, to five places.
    const OkLab red = okLabOf(Rgb{255, 0, 0});
    EXPECT_NEAR(red.L, 0.62796, 1e-4);
    EXPECT_NEAR(red.A, 0.22486, 1e-4);
    EXPECT_NEAR(red.B, 0.12585, 1e-4);
    const OkLab white = okLabOf(Rgb{255, 255, 255});
    EXPECT_NEAR(white.L, 1.0, 1e-4);
    EXPECT_NEAR(white.A, 0.0, 1e-4);
    EXPECT_NEAR(white.B, 0.0, 1e-4);
    EXPECT_DOUBLE_EQ(colourDifference(Rgb{1, 2, 3}, Rgb{1, 2, 3}), 0.0);
}

TEST(ColourMatch, choosesExactEntriesAndTheNearestOtherwise) {
    const Rgb red{200, 20, 20}, blue{10, 20, 220};
    const std::vector<Rgb> palette = paletteWith({{5, red}, {90, blue}, {91, blue}});
    const ColourMatcher matcher(palette);
    const ColourChoice exact = matcher.choose(blue);
    EXPECT_EQ(exact.Index, 90); // the first entry holding it
    EXPECT_TRUE(exact.Exact);
    EXPECT_EQ(exact.Difference, 0.0);
    const Rgb reddish{210, 30, 25};
    const ColourChoice near = matcher.choose(reddish);
    EXPECT_EQ(near.Index, 5);
    EXPECT_FALSE(near.Exact);
    EXPECT_DOUBLE_EQ(near.Difference, colourDifference(reddish, red));
    // Perceptual, not by channels: a slate blue goes to blue, although a dark
    // grey is nearer in red, green and blue (worked out apart, 15.43 for the blue).
    const ColourMatcher slate(paletteWith({{7, Rgb{60, 60, 60}}, {8, Rgb{0, 0, 255}}}));
    const ColourChoice blueish = slate.choose(Rgb{40, 40, 160});
    EXPECT_EQ(blueish.Index, 8);
    EXPECT_NEAR(blueish.Difference, 15.43, 0.01);
}

TEST(ColourMatch, keepsAwayFromIndexZeroAndTheHouseColours) {
    const Rgb houseRed{224, 0, 0}, nearRed{220, 4, 4}, other{90, 140, 60};
    const std::vector<Rgb> palette =
        paletteWith({{0, nearRed}, {16, houseRed}, {40, Rgb{160, 20, 20}}, {41, other}});
    const ColourMatcher matcher(palette);
    // Entry 0 holds nearRed exactly and house colour 16 nearly; neither is
    // taken: the nearest entry outside them is.
    const ColourChoice chosen = matcher.choose(nearRed);
    EXPECT_EQ(chosen.Index, 40);
    EXPECT_FALSE(chosen.Exact);
    // A house colour exactly: kept, the player's colour is what was drawn.
    EXPECT_EQ(matcher.choose(houseRed).Index, 16);
    EXPECT_TRUE(matcher.choose(houseRed).Exact);
    // Exact outside the house colours wins over exact inside them.
    const ColourMatcher both(paletteWith({{18, other}, {200, other}}));
    EXPECT_EQ(both.choose(other).Index, 200);
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 51) {
            const ColourChoice any = matcher.choose(Rgb{uint8_t(r), uint8_t(g), 100});
            EXPECT_NE(any.Index, 0);
            EXPECT_TRUE(any.Index < kFirstHouseColour || any.Index > kLastHouseColour);
        }
}
