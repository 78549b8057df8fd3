// The game view's ground: its tone, and the map's cells drawn on it.

#include "GameCamera.h"
#include "GameGround.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

TEST(GameGround, IsOneToneWithoutTheGrid) {
    const PreviewImage ground = groundPicture(30, 20, {});
    ASSERT_EQ(ground.Pixels.size(), 600u);
    EXPECT_TRUE(std::all_of(ground.Pixels.begin(), ground.Pixels.end(),
                            [](uint32_t p) { return p == packPixel(kGroundTone); }));
    EXPECT_TRUE(groundPicture(0, 5, {}).Pixels.empty());
}

TEST(GameGround, GridDrawsTheCellsAsDiamondsFortyEightByTwentyFourAtOneTimes) {
    // At 12 px a unit the cell under the axis is a diamond whose corners lie
    // 24 px left and right of the middle and 2 x 12 sin p = 11.96 px above
    // and below it; the next cells' corners 48 px further.
    GameGround grid;
    grid.Grid = true;
    grid.PixelsPerUnit = 12;
    const PreviewImage ground = groundPicture(200, 100, grid);
    const auto isLine = [&](int32_t x, int32_t y) {
        return ground.pixel(x, y) == packPixel(kGridTone);
    };
    // Row 50 holds the centres 0.5 px below the middle (100, 50).
    for (const int32_t x : {100 - 24, 100 + 23, 100 - 72, 100 + 71})
        EXPECT_TRUE(isLine(x, 50)) << x;
    for (const int32_t x : {100, 99, 100 - 12, 100 + 12, 100 - 48, 100 + 47})
        EXPECT_FALSE(isLine(x, 50)) << x;
    // Straight above and below the middle, the diamond's top and bottom
    // corners: the rows about 12 px away cross the middle column.
    EXPECT_TRUE(isLine(100, 50 - 12) || isLine(99, 50 - 12));
    EXPECT_TRUE(isLine(100, 50 + 11) || isLine(99, 50 + 11));
    EXPECT_FALSE(isLine(100, 50 - 6) || isLine(99, 50 - 6));
    // Each border runs two pixels a row, one row down for two columns
    // across: row 50 + 6 meets the lower right border 12 px in from its
    // corner on the row of the middle.
    int32_t inRow = 0;
    for (int32_t x = 100; x < 130; ++x)
        inRow += isLine(x, 56);
    EXPECT_EQ(inRow, 2);
    EXPECT_TRUE(isLine(100 + 11, 56) || isLine(100 + 12, 56));
    // Twice the magnification, twice the cells' size.
    grid.PixelsPerUnit = 24;
    const PreviewImage larger = groundPicture(200, 100, grid);
    EXPECT_EQ(larger.pixel(100 - 48, 50), packPixel(kGridTone));
    EXPECT_EQ(larger.pixel(100 - 24, 50), packPixel(kGroundTone));
}
