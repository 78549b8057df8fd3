// Where a section's cells changed, as its readers learn it: each reader gets
// the box of every change since its own look, nothing known for a first look,
// another grid's mark, a mark older than the changes kept or a change of
// everything.

#include "VoxelSection.h"

#include <gtest/gtest.h>

namespace {

void expectBox(const std::optional<CellBox>& got, const CellBox& want) {
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->empty(), want.empty());
    if (!want.empty()) {
        EXPECT_TRUE(got->X0 == want.X0 && got->X1 == want.X1 && got->Y0 == want.Y0 &&
                    got->Y1 == want.Y1 && got->Z0 == want.Z0 && got->Z1 == want.Z1)
            << got->X0 << ".." << got->X1 << " " << got->Y0 << ".." << got->Y1 << " " << got->Z0
            << ".." << got->Z1;
    }
}

TEST(CellChanges, eachReaderGetsTheBoxOfTheChangesSinceItsOwnLook) {
    VoxelSection section;
    section.resizeCells(20, 20, 100);
    CellChangeMark early, late;
    EXPECT_FALSE(section.changesSince(early).has_value()); // first look: unknown
    EXPECT_FALSE(section.changesSince(late).has_value());
    expectBox(section.changesSince(early), CellBox{}); // nothing since

    section.setVoxel(3, 4, 5, {9, 0, 0, 1});
    section.fillColumn(6, 2, 70, 90, VoxelSection::packVoxel({9, 0, 0, 1}));
    expectBox(section.changesSince(late), CellBox{3, 6, 2, 4, 5, 90});

    // A column stored again reports only the cells that differ.
    const ColumnRun runs[] = {{0, 99, 0},
                              {70, 80, VoxelSection::packVoxel({9, 0, 0, 1})},
                              {85, 90, VoxelSection::packVoxel({9, 0, 0, 1})}};
    section.storeColumnRuns(6, 2, runs, 3); // 81..84 emptied
    expectBox(section.changesSince(late), CellBox{6, 6, 2, 2, 81, 84});
    section.storeColumnRuns(6, 2, runs, 3); // the same again: nothing
    expectBox(section.changesSince(late), CellBox{});
    // The early reader gets everything since its look in one box.
    expectBox(section.changesSince(early), CellBox{3, 6, 2, 4, 5, 90});

    // Another grid's mark, and a change of everything, are not known.
    VoxelSection other;
    other.resizeCells(20, 20, 100);
    CellChangeMark foreign = late;
    EXPECT_FALSE(other.changesSince(foreign).has_value());
    section.clearCells();
    EXPECT_FALSE(section.changesSince(late).has_value());
    expectBox(section.changesSince(late), CellBox{});
}

TEST(CellChanges, aMarkOlderThanTheChangesKeptLearnsNothingKnown) {
    VoxelSection section;
    section.resizeCells(8, 8, 8);
    CellChangeMark old, recent;
    section.changesSince(old);
    section.changesSince(recent);
    for (int n = 0; n < 40; ++n) {
        section.setVoxel(n % 8, 0, 0, {uint8_t(n), 0, 0, 1});
        expectBox(section.changesSince(recent), CellBox{n % 8, n % 8, 0, 0, 0, 0});
    }
    EXPECT_FALSE(section.changesSince(old).has_value());
}

} // namespace
