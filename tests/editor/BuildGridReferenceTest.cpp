// buildGrid fills whole z-runs of each cube at once; on seeded random cube
// lists it leaves the same cells as SetVoxel cell by cell, keeps the
// section's used masks exact, and stops where the cell-by-cell build stops.

#include "BuildGrid.h"
#include "ReferenceBuild.h"

#include <VoxelSection.h>

#include <Errors.h>

#include <gtest/gtest.h>

#include <random>

namespace {

CubeList randomProject(std::mt19937& random, int sx, int sy, int sz, bool mayLeaveGrid) {
    CubeList project;
    const int count = int(random() % 12);
    // A corner may lie a little outside the grid when that is asked for.
    const auto corner = [&](int size) {
        return mayLeaveGrid && random() % 6 == 0 ? int(random() % (size + 4)) - 2
                                                 : int(random() % size);
    };
    for (int n = 0; n < count; ++n) {
        Cube c{corner(sx),
               corner(sy),
               corner(sz),
               corner(sx),
               corner(sy),
               corner(sz),
               uint8_t(random()),
               uint8_t(random() % 4 == 0 ? 0 : 1 + random() % 3),
               {0, 0}};
        project.Cubes.push_back(c);
    }
    return project;
}

} // namespace

TEST(BuildGrid, sameCellsAsSetVoxelOneByOne) {
    const uint32_t seed = 0xB11D;
    std::mt19937 random(seed);
    const int sizes[][3] = {{10, 10, 10}, {1, 1, 1}, {65, 3, 130}, {7, 255, 2}, {33, 20, 255}};
    for (const auto& size : sizes) {
        VoxelSection grid;
        grid.resizeCells(size[0], size[1], size[2]);
        VoxelSection reference;
        reference.resizeGrid(size[0], size[1], size[2]);
        for (int round = 0; round < 8; ++round) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " grid " << size[0] << "x"
                                            << size[1] << "x" << size[2] << " round " << round);
            const CubeList cubes = randomProject(random, size[0], size[1], size[2], false);
            buildGrid(cubes, grid);
            referenceBuildGrid(reference, cubes);
            EXPECT_TRUE(grid.Data == reference.Data);
            EXPECT_TRUE(grid.usedMasksMatchCells());
        }
    }
}

// A cube reaching outside the grid: the cells before its first outside cell
// are written, later cubes are not built, and the masks still agree.
TEST(BuildGrid, stopsAtTheSameCellAsSetVoxelOneByOne) {
    std::mt19937 random(0x0075);
    VoxelSection grid;
    grid.resizeCells(20, 9, 70);
    VoxelSection reference;
    reference.resizeGrid(20, 9, 70);
    int stopped = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const CubeList cubes = randomProject(random, 20, 9, 70, true);
        bool fastThrew = false, plainThrew = false;
        try {
            buildGrid(cubes, grid);
        } catch (const RangeError&) {
            fastThrew = true;
        }
        try {
            referenceBuildGrid(reference, cubes);
        } catch (const RangeError&) {
            plainThrew = true;
        }
        EXPECT_EQ(fastThrew, plainThrew);
        stopped += fastThrew;
        EXPECT_TRUE(grid.Data == reference.Data);
        EXPECT_TRUE(grid.usedMasksMatchCells());
    }
    EXPECT_GT(stopped, 3); // the seed reaches the stopping path
}
