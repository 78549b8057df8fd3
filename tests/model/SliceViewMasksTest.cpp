// The slice views cast their rays through the section's per-column used
// masks. These tests hold the result to the plain ray-by-ray image on seeded
// random grids, and check that the masks follow every way cells change.

#include "ReferenceViewRefresh.h"
#include "SliceView.h"
#include "TemplateVxl.h"
#include "VoxelSection.h"
#include "VxlModel.h"
#include "VxlOutput.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Sizes that cross the 64-bit words of a mask, and small ones.
int pickSize(std::mt19937& random) {
    static const int sizes[] = {1, 2, 3, 7, 63, 64, 65, 127, 128, 129, 191, 255};
    return random() % 3 == 0 ? sizes[random() % std::size(sizes)] : 1 + int(random() % 20);
}

// Cells used with the given density (percent); some empty cells keep a
// colour with Used clear, as erase cubes leave them.
void fillRandom(VoxelSection& section, std::mt19937& random, int density) {
    for (int x = 0; x < section.gridX(); ++x)
        for (int y = 0; y < section.gridY(); ++y)
            for (int z = 0; z < section.gridZ(); ++z) {
                const int roll = int(random() % 100);
                if (roll < density)
                    section.setVoxel(x, y, z, {uint8_t(random()), uint8_t(random()), 0, 1});
                else if (roll % 4 == 0)
                    section.setVoxel(x, y, z, {uint8_t(random()), 0, uint8_t(random()), 0});
            }
}

// Refreshes every view in both directions from a few cursors and compares
// each image with the ray-by-ray one.
void expectViewsMatchReference(VoxelSection& section, std::mt19937& random) {
    ASSERT_TRUE(section.usedMasksMatchCells());
    for (int round = 0; round < 4; ++round) {
        const int32_t sizes[3] = {section.Tailer.XSize, section.Tailer.YSize, section.Tailer.ZSize};
        int32_t cursor[3];
        for (int axis = 0; axis < 3; ++axis) {
            const int32_t last = sizes[axis] - 1;
            cursor[axis] = round == 0 ? 0 : round == 1 ? last : int32_t(random() % sizes[axis]);
        }
        for (uint8_t dir = 0; dir < 2; ++dir) {
            for (auto& view : section.Views) {
                section.setX(cursor[0]);
                section.setY(cursor[1]);
                section.setZ(cursor[2]);
                view->setDir(dir);
                const ReferenceViewImage expected = referenceViewImage(section, *view);
                SCOPED_TRACE(testing::Message()
                             << "view " << int(view->directionNumber()) << " cursor " << cursor[0]
                             << "," << cursor[1] << "," << cursor[2]);
                ASSERT_EQ(view->Depth, expected.Depth);
                ASSERT_EQ(view->Canvas.size(), expected.Canvas.size());
                std::size_t wrong = 0;
                for (std::size_t k = 0; k < expected.Canvas.size(); ++k)
                    wrong += view->Canvas[k].Value != expected.Canvas[k].Value ||
                             view->Canvas[k].Depth != expected.Canvas[k].Depth;
                EXPECT_EQ(wrong, 0u);
            }
        }
    }
}

} // namespace

TEST(SliceViewMasks, imagesMatchRayByRayOnRandomGrids) {
    const uint32_t seed = 0x51CE;
    std::mt19937 random(seed);
    for (int round = 0; round < 40; ++round) {
        int sx = pickSize(random), sy = pickSize(random), sz = pickSize(random);
        // Keep the volume modest: at most one large axis.
        while (sx * sy * sz > 200'000)
            (sx >= sy && sx >= sz ? sx : sy >= sz ? sy : sz) /= 3;
        SCOPED_TRACE(testing::Message() << "seed " << seed << " round " << round << " grid " << sx
                                        << "x" << sy << "x" << sz);
        VoxelSection section;
        section.resizeGrid(sx, sy, sz);
        const int densities[] = {0, 1, 10, 60, 100};
        fillRandom(section, random, densities[random() % std::size(densities)]);
        expectViewsMatchReference(section, random);
    }
}

// Every operation that changes cells keeps the masks exact, so the images
// stay right after any sequence of them.
TEST(SliceViewMasks, masksFollowEveryCellChange) {
    std::mt19937 random(0xCE11);
    VoxelSection section;
    section.resizeGrid(70, 9, 130);
    fillRandom(section, random, 20);
    for (int step = 0; step < 60; ++step) {
        const int x = int(random() % section.gridX()), y = int(random() % section.gridY());
        switch (random() % 7) {
        case 6: { // a whole column from runs, later runs winning
            std::vector<ColumnRun> runs(random() % 4);
            for (ColumnRun& run : runs) {
                run.Z0 = int(random() % section.gridZ());
                run.Z1 = run.Z0 + int(random() % (section.gridZ() - run.Z0));
                if (random() % 4 == 0)
                    run = ColumnRun{0, section.gridZ() - 1, 0};
                run.Packed =
                    VoxelSection::packVoxel({uint8_t(random()), 0, 0, uint8_t(random() % 3 != 0)});
            }
            section.storeColumnRuns(x, y, runs.data(), runs.size());
            break;
        }
        case 0: // a single cell, used or not
            section.setVoxel(x, y, int(random() % section.gridZ()),
                             {uint8_t(random()), 0, 0, uint8_t(random() % 2)});
            break;
        case 1:
        case 2: { // a run of a column, as cubes are built
            int z0 = int(random() % section.gridZ()), z1 = int(random() % section.gridZ());
            if (z0 > z1)
                std::swap(z0, z1);
            const bool used = random() % 3 != 0;
            section.fillColumn(x, y, z0, z1,
                               VoxelSection::packVoxel({uint8_t(random()), 0, 0, uint8_t(used)}));
            break;
        }
        case 3:
            if (random() % 4 == 0) {
                section.clearCells();
                fillRandom(section, random, 5);
            }
            break;
        case 4: // grow or shrink, keeping the overlap
            section.resizeGrid(1 + int(random() % 140), 1 + int(random() % 12),
                               1 + int(random() % 200));
            break;
        default: { // cells written directly, then announced
            const std::size_t at = random() % section.Data.size();
            section.Data[at] ^= kUsedBit;
            section.cellsChanged();
            break;
        }
        }
        SCOPED_TRACE(testing::Message() << "step " << step);
        expectViewsMatchReference(section, random);
        if (HasFatalFailure())
            return;
    }
}

// The check itself: a cell written behind the section's back is seen as a
// stale mask, and announcing it puts the images right.
TEST(SliceViewMasks, unannouncedDirectWriteIsCaught) {
    VoxelSection section;
    section.resizeGrid(5, 6, 100);
    section.clearCells();
    ASSERT_TRUE(section.usedMasksMatchCells());
    section.Data[section.cellIndex(2, 3, 90)] = VoxelSection::packVoxel({77, 0, 0, 1});
    EXPECT_FALSE(section.usedMasksMatchCells());
    section.cellsChanged();
    EXPECT_TRUE(section.usedMasksMatchCells());
    section.setX(0);
    section.setY(0);
    section.setZ(99);
    section.Views[2]->setDir(1);
    // Looking down Z from the top slice: (2, 3) meets colour 77 at depth 90.
    const SliceView& view = *section.Views[2];
    const ViewPixel& pixel = view.pixel(2, view.Height - 1 - 3);
    EXPECT_EQ(pixel.Value, 77);
    EXPECT_EQ(pixel.Depth, 90);
}

// A decoded file fills the grid directly; its views match the rays.
TEST(SliceViewMasks, decodedGridMatchesRayByRay) {
    std::mt19937 random(0xDEC0);
    VxlModel voxel;
    const auto bytes = templateVxl();
    ASSERT_TRUE(voxel.loadFromBytes(bytes.data(), bytes.size(), "template.vxl"));
    VoxelSection& section = *voxel.Sections[0];
    section.resizeGrid(40, 129, 66);
    section.clearCells();
    fillRandom(section, random, 15);
    MemoryOutput out;
    const VxlResult saved = voxel.saveToFile("masks.vxl", out);
    ASSERT_EQ(saved.ErrorCode, 0) << saved.ErrorText;
    VxlModel back;
    const VxlResult loaded =
        back.loadFromBytes(out.bytes().data(), out.bytes().size(), "masks.vxl");
    ASSERT_TRUE(back.Loaded) << loaded.ErrorText;
    expectViewsMatchReference(*back.Sections[0], random);
}
