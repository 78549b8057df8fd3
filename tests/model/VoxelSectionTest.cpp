/*
 * Exercises the grid of a voxel section: cells packed into 32-bit words, resizing, range checks,
 * the cursor, tailer defaults and the three slice views. Resizing drives most of it, since the
 * tests show it carrying cells over, resetting the tailer, centring the cursor and leaving views
 * ready to use. Cell changes do not reach a view by themselves: its pixels stay as they were until
 * refreshImage runs.
 */
#include "VoxelSection.h"
#include "Errors.h"
#include "SliceView.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

UnpackedCell used(uint8_t colour, uint8_t normal = 0) {
    return {colour, normal, 0, 1};
}

} // namespace

TEST(VoxelSection, newSectionIsEmpty) {
    VoxelSection section;
    EXPECT_TRUE(section.Data.empty());
    EXPECT_EQ(section.Tailer.XSize, 0);
    EXPECT_EQ(section.Views[0], nullptr);
    EXPECT_EQ(section.Viewport[2].Zoom, 0);
    EXPECT_THROW(section.getVoxel(0, 0, 0), RangeError);
}

TEST(VoxelSection, packsAndUnpacksCells) {
    // Colour 252 is 0xFC in bits 8 to 15, the normal 2 is in bits 0 to 7 and the used flag is bit
    // 16, giving 0x1FC02.
    EXPECT_EQ(VoxelSection::packVoxel({252, 2, 0, 1}), 0x1FC02u);
    EXPECT_EQ(VoxelSection::packVoxel({16, 0, 0, 0}), 0x1000u);
    // The extra byte fills bits 24 to 31. A used value of 7 still sets bit 16 alone, so it cannot
    // spill into the bits above.
    EXPECT_EQ(VoxelSection::packVoxel({1, 2, 0xAB, 7}), 0xAB010102u);
    const UnpackedCell back = VoxelSection::unpackVoxel(0xAB0FFC02u);
    EXPECT_EQ(back.Colour, 0xFC);
    EXPECT_EQ(back.Normal, 0x02);
    EXPECT_EQ(back.Extra, 0xAB);
    EXPECT_EQ(back.Used, 1);
    // Bits 17..23 do not make a cell used; only bit 16 does.
    EXPECT_EQ(VoxelSection::unpackVoxel(0x00FE0000u).Used, 0);
}

TEST(VoxelSection, resizeKeepsOverlapAndEmptiesTheRest) {
    VoxelSection section;
    section.resizeGrid(10, 10, 10);
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(section.getVoxel(x, 9, 9).Used, 0);
        // The cells lie on a diagonal, (x, x, 9 - x) with colour x + 1, so each has its own place
        // on every axis and a mix-up of strides would be noticed.
        section.setVoxel(x, x % 10, 9 - x, used(static_cast<uint8_t>(x + 1), 3));
    }
    section.resizeGrid(12, 10, 10);
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(section.getVoxel(x, x, 9 - x).Colour, x + 1);
    }
    EXPECT_EQ(section.getVoxel(11, 0, 9).Used, 0);
    section.resizeGrid(5, 10, 10);
    EXPECT_EQ(section.Tailer.XSize, 5);
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(section.getVoxel(x, x, 9 - x).Normal, 3);
    }
    EXPECT_THROW(section.getVoxel(5, 5, 4), RangeError);
    // Shrinking Z and growing Y moves every kept cell to its new place.
    section.resizeGrid(5, 11, 6);
    // The cell of x = 4 was set at z = 9 - 4 = 5, the last layer that a depth of 6 keeps, with
    // colour 4 + 1 = 5.
    EXPECT_EQ(section.getVoxel(4, 4, 5).Colour, 5);
    // The cell of x = 3 was at z = 6 and is cut off; nothing may slide into its column at z = 5.
    EXPECT_EQ(section.getVoxel(3, 3, 5).Used, 0);
    EXPECT_EQ(section.Data.size(), 5u * 11 * 6);
}

TEST(VoxelSection, accessOutsideGridRaisesRangeCheckError) {
    VoxelSection section;
    section.resizeGrid(10, 4, 3);
    // Each triple leaves the grid on one axis only, at the size itself or at -1. Checking just the
    // flattened index would not do, as a bad coordinate can still land on another cell's word.
    for (auto [x, y, z] : {std::tuple{10, 0, 0}, {-1, 0, 0}, {0, 4, 0}, {0, 0, 3}, {0, -1, 2}}) {
        EXPECT_THROW(section.setVoxel(x, y, z, used(1)), RangeError);
        try {
            section.getVoxel(x, y, z);
            ADD_FAILURE() << "no error";
        } catch (const RangeError& error) {
            EXPECT_STREQ(error.what(), "Range check error");
        }
    }
    // A refused write must leave the storage untouched, so every word is still zero.
    for (uint32_t cell : section.Data) {
        EXPECT_EQ(cell, 0u);
    }
}

TEST(VoxelSection, usedIsAnyNonZeroAndErasedCellsKeepColour) {
    VoxelSection section;
    section.resizeGrid(2, 2, 2);
    section.setVoxel(1, 1, 1, {9, 8, 7, 7});
    EXPECT_EQ(section.Data[section.cellIndex(1, 1, 1)], 0x07010908u);
    EXPECT_EQ(section.getVoxel(1, 1, 1).Used, 1);
    // Erasing clears only the used flag: colour 16 is stored as 0x1000 and can be read back
    // although the cell counts as empty.
    section.setVoxel(1, 1, 1, {16, 0, 0, 0});
    EXPECT_FALSE(section.isUsed(1, 1, 1));
    EXPECT_EQ(section.getVoxel(1, 1, 1).Colour, 16);
}

TEST(VoxelSection, cursorClampsToGrid) {
    VoxelSection section;
    section.resizeGrid(10, 1, 255);
    section.setX(-5);
    EXPECT_EQ(section.CursorX, 0);
    section.setX(1000);
    EXPECT_EQ(section.CursorX, 9);
    // With a size of 1 the only valid position is 0, so every input ends there.
    for (int y : {-3, 0, 7, 1000}) {
        section.setY(y);
        EXPECT_EQ(section.CursorY, 0);
    }
    section.setZ(254);
    EXPECT_EQ(section.CursorZ, 254);
    section.setZ(255);
    EXPECT_EQ(section.CursorZ, 254);
}

TEST(VoxelSection, resetTailerGivesExactDefaults) {
    VoxelSection section;
    section.Tailer.Transform[0][3] = 3.5f;
    section.Tailer.Transform[1][0] = 9.0f;
    section.resizeGrid(10, 16, 255);
    // Compared as bits because the default is not the float nearest to 5/6, which would be
    // 0x3F555555.
    EXPECT_EQ(std::bit_cast<uint32_t>(section.Tailer.Scale), 0x3F55551Du);
    EXPECT_EQ(static_cast<double>(section.Tailer.Scale), 0.833329975605011);
    const float identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(section.Tailer.Transform[r][c], identity[r][c]);
        }
    }
    EXPECT_EQ(section.Tailer.Transform[0][3], 3.5f); // the fourth number is left alone
    // Half the grid size times the scale: 10 / 2 * 0.83333 = 4.16665, 16 / 2 gives 6.66664 and 255
    // / 2 = 127.5 gives 106.24957. The minimum is the same value negated.
    const double expected[3] = {4.16664981842041, 6.666639804840088, 106.24957275390625};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(static_cast<double>(section.Tailer.MaxBounds[k]), expected[k]);
        EXPECT_EQ(static_cast<double>(section.Tailer.MinBounds[k]), -expected[k]);
    }
}

TEST(VoxelSection, createViewsCentresCursorAndResetsViewports) {
    VoxelSection section;
    section.resizeGrid(10, 16, 7);
    // Half of each size, rounded down: 10, 16 and 7 give 5, 8 and 3.
    EXPECT_EQ(section.CursorX, 5);
    EXPECT_EQ(section.CursorY, 8);
    EXPECT_EQ(section.CursorZ, 3);
    section.Viewport[1] = {4, 5, 4};
    section.setX(0);
    section.createViews();
    EXPECT_EQ(section.CursorX, 5);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(section.Views[i], nullptr);
        EXPECT_EQ(section.Views[i]->Orient, i);
        EXPECT_EQ(section.Views[i]->Dir, 0);
        EXPECT_EQ(section.Viewport[i].OffsetX, 0);
        EXPECT_EQ(section.Viewport[i].OffsetY, 0);
        EXPECT_EQ(section.Viewport[i].Zoom, 15);
    }
    section.resizeGrid(11, 1, 1);
    EXPECT_EQ(section.CursorX, 5);
    EXPECT_EQ(section.CursorY, 0);
}

TEST(VoxelSection, clearLeavesViewImagesUntilRefresh) {
    VoxelSection section;
    section.resizeGrid(3, 3, 3);
    // The middle of a 3x3x3 grid, where the cursor also rests (3 / 2 = 1), so the cell is in the
    // slice and shows at pixel (1, 1).
    section.setVoxel(1, 1, 1, used(40));
    section.Views[0]->refreshImage();
    const int16_t before = section.Views[0]->pixel(1, 1).Value;
    EXPECT_EQ(before, 40);
    section.clearCells();
    EXPECT_EQ(section.Views[0]->pixel(1, 1).Value, 40);
    section.Views[0]->refreshImage();
    EXPECT_EQ(section.Views[0]->pixel(1, 1).Value, kNoHit);
}
