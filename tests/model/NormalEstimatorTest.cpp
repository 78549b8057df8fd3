#include "NormalEstimator.h"

#include "NormalShapes.h"
#include "ReferenceNormals.h"
#include "VoxelSection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <random>
#include <vector>

namespace {

using normalshapes::Vec;

std::span<const NormalVector> tableOf(uint8_t type) {
    return normalTableFor(type);
}

// Cells of random boxes, some of them erasing, with random colours, normals
// and extra bits, and some erased cells that keep a colour.
void randomBlobs(VoxelSection& section, uint32_t seed) {
    std::mt19937 random(seed);
    section.clearCells();
    std::vector<uint32_t> cells(section.Data.size(), 0);
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (random() % 5 == 0)
            cells[i] = random() & ~kUsedBit; // erased, with leftovers
    const auto pick = [&random](int size) { return static_cast<int>(random() % size); };
    for (int n = 0; n < 12; ++n) {
        const int x0 = pick(section.gridX()), y0 = pick(section.gridY()),
                  z0 = pick(section.gridZ());
        const int x1 = std::min(section.gridX() - 1, x0 + pick(12));
        const int y1 = std::min(section.gridY() - 1, y0 + pick(12));
        const int z1 = std::min(section.gridZ() - 1, z0 + pick(12));
        const bool draw = n % 4 != 3;
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                for (int z = z0; z <= z1; ++z)
                    cells[section.cellIndex(x, y, z)] =
                        draw ? (random() | kUsedBit) : (random() & ~kUsedBit);
    }
    // Scattered single cells.
    for (int n = 0; n < 40; ++n)
        cells[random() % cells.size()] |= kUsedBit;
    section.Data = cells;
    section.cellsChanged();
}

struct GridCase {
    int x, y, z;
    uint32_t seed;
};

// The production estimate equals the plain one (every ball cell looked at,
// every table entry tried) byte for byte, for grids that end inside and on
// the 64-cell words of the used masks, every radius and both tables; no
// byte but the normal byte of a used cell changes.
TEST(NormalEstimator, equalsThePlainComputation) {
    const GridCase grids[] = {{1, 1, 1, 1},    {3, 1, 7, 2},   {20, 17, 63, 3}, {9, 30, 64, 4},
                              {13, 11, 65, 5}, {6, 5, 255, 6}, {40, 2, 128, 7}};
    for (const GridCase& g : grids) {
        VoxelSection base;
        base.resizeGrid(g.x, g.y, g.z);
        randomBlobs(base, g.seed);
        for (uint8_t type : {kNormalsTypeTiberianSun, kNormalsTypeRedAlert2}) {
            for (int radius : {2, 3, 4, 5, 8}) {
                SCOPED_TRACE(testing::Message() << g.x << "x" << g.y << "x" << g.z << " type "
                                                << int(type) << " radius " << radius);
                VoxelSection fast, plain;
                fast.resizeGrid(g.x, g.y, g.z);
                plain.resizeGrid(g.x, g.y, g.z);
                fast.Data = base.Data;
                fast.cellsChanged();
                plain.Data = base.Data;
                computeNormals(fast, tableOf(type), radius, 2);
                referenceComputeNormals(plain, tableOf(type), radius);
                ASSERT_EQ(fast.Data, plain.Data);
                std::size_t changedOutsideNormals = 0, changedNormals = 0;
                for (std::size_t i = 0; i < base.Data.size(); ++i) {
                    const uint32_t before = base.Data[i], after = fast.Data[i];
                    const uint32_t keep = (before & kUsedBit) != 0 ? ~0xFFu : ~0u;
                    changedOutsideNormals += (before & keep) != (after & keep) ? 1 : 0;
                    changedNormals += (before & 0xFF) != (after & 0xFF) ? 1 : 0;
                }
                EXPECT_EQ(changedOutsideNormals, 0u);
                if (g.x * g.y * g.z > 100) {
                    EXPECT_GT(changedNormals, 0u);
                }
            }
        }
    }
}

// Cells without a direction get the entry closest to +z: Tiberian Sun's
// entry 32 is (-0.04, 0.08, 0.996); Red Alert 2's closest is found by hand
// from its table (the largest z).
TEST(NormalEstimator, cellsWithoutDirectionPointUp) {
    const auto table = redAlert2Normals();
    std::size_t highest = 0;
    for (std::size_t i = 1; i < table.size(); ++i)
        if (table[i].Z > table[highest].Z)
            highest = i;
    EXPECT_EQ(upNormalIndex(tiberianSunNormals()), 32);
    EXPECT_EQ(upNormalIndex(redAlert2Normals()), highest);

    VoxelSection section;
    section.resizeGrid(16, 16, 16);
    // A solid block filling the grid: its centre has no empty cell within 2.
    for (uint32_t& cell : section.Data)
        cell = kUsedBit | 0x2A07; // colour 0x2A, normal 7
    section.cellsChanged();
    // One cell alone in a hollow: every neighbour empty, the sum is zero.
    section.setVoxel(12, 12, 12, {5, 9, 0, 1});
    for (int x = 10; x <= 14; ++x)
        for (int y = 10; y <= 14; ++y)
            for (int z = 10; z <= 14; ++z)
                if (x != 12 || y != 12 || z != 12)
                    section.setVoxel(x, y, z, {});
    computeNormals(section, table, 2, 1);
    EXPECT_EQ(section.getVoxel(5, 5, 5).Normal, highest);
    EXPECT_EQ(section.getVoxel(12, 12, 12).Normal, highest);
    EXPECT_EQ(section.getVoxel(5, 5, 5).Colour, 0x2A);
    // A cell on the grid's side faces out of the grid.
    EXPECT_EQ(section.getVoxel(0, 5, 5).Normal, nearestNormalIndex(table, -1, 0, 0));
}

// On a ball of radius 20 the mean angle between the stored entry and the
// true normal is within 3 degrees of the best the table allows.
TEST(NormalEstimator, sphereOfRadius20IsWithinThreeDegreesOfTheTablesBest) {
    for (uint8_t type : {kNormalsTypeTiberianSun, kNormalsTypeRedAlert2}) {
        VoxelSection section;
        section.resizeGrid(48, 48, 48);
        const auto surface = normalshapes::sphere(section, 20.0);
        ASSERT_GT(surface.size(), 3000u);
        computeNormals(section, tableOf(type), defaultNormalRadius(type));
        const normalshapes::Accuracy a = normalshapes::accuracy(section, tableOf(type), surface);
        RecordProperty("type" + std::to_string(type) + "_stored", std::to_string(a.stored));
        RecordProperty("type" + std::to_string(type) + "_best", std::to_string(a.best));
        std::printf("normals type %d: sphere r=20, %zu surface cells, mean angle %.2f deg, "
                    "table's best %.2f deg\n",
                    type, a.cells, a.stored, a.best);
        EXPECT_LE(a.stored, a.best + 3.0) << "type " << int(type);
    }
}

// On a box every face cell two or more cells from every edge of its face
// gets the entry closest to the face's outward axis; both for a box inside
// the grid and for one that fills it.
TEST(NormalEstimator, boxFacesAwayFromEdgesGetTheirAxisEntry) {
    struct BoxCase {
        int grid[3];
        int low[3];
        int high[3]; // inclusive
    };
    const BoxCase boxes[] = {{{30, 30, 30}, {3, 4, 5}, {26, 25, 24}},
                             {{22, 21, 20}, {0, 0, 0}, {21, 20, 19}}};
    for (uint8_t type : {kNormalsTypeTiberianSun, kNormalsTypeRedAlert2}) {
        const auto table = tableOf(type);
        for (const BoxCase& b : boxes) {
            VoxelSection section;
            section.resizeGrid(b.grid[0], b.grid[1], b.grid[2]);
            normalshapes::fill(section, [&](const Vec& p) {
                for (int a = 0; a < 3; ++a)
                    if (p[a] < b.low[a] || p[a] > b.high[a] + 1)
                        return false;
                return true;
            });
            computeNormals(section, table, defaultNormalRadius(type));
            std::size_t checked = 0, wrong = 0;
            for (int axis = 0; axis < 3; ++axis) {
                for (int side = 0; side < 2; ++side) {
                    Vec n{};
                    n[axis] = side == 0 ? -1.0 : 1.0;
                    const uint8_t expected = nearestNormalIndex(table, n[0], n[1], n[2]);
                    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                    for (int i = b.low[u] + 2; i <= b.high[u] - 2; ++i) {
                        for (int j = b.low[v] + 2; j <= b.high[v] - 2; ++j) {
                            int p[3];
                            p[axis] = side == 0 ? b.low[axis] : b.high[axis];
                            p[u] = i;
                            p[v] = j;
                            ++checked;
                            if (section.getVoxel(p[0], p[1], p[2]).Normal != expected) {
                                ++wrong;
                                ADD_FAILURE() << "type " << int(type) << " cell " << p[0] << " "
                                              << p[1] << " " << p[2];
                            }
                        }
                    }
                }
            }
            EXPECT_GT(checked, 1500u);
            EXPECT_EQ(wrong, 0u);
        }
    }
}

// The same bytes on every run and with any number of threads.
TEST(NormalEstimator, sameBytesWithAnyThreadCount) {
    VoxelSection first;
    first.resizeGrid(70, 33, 90);
    randomBlobs(first, 99);
    const std::vector<uint32_t> input = first.Data;
    computeNormals(first, redAlert2Normals(), 3, 1);
    for (int threads : {0, 1, 2, 3, 8, 70, 500}) {
        VoxelSection again;
        again.resizeGrid(70, 33, 90);
        again.Data = input;
        again.cellsChanged();
        computeNormals(again, redAlert2Normals(), 3, threads);
        EXPECT_EQ(again.Data, first.Data) << threads << " threads";
    }
}

// The core on the used masks alone hands over every column with a used cell
// exactly once, never an empty one, with the normals computeNormals stores;
// masks that do not match the sizes are refused before any call.
TEST(NormalEstimator, maskCoreHandsEachUsedColumnOverOnce) {
    VoxelSection section;
    section.resizeGrid(37, 41, 70);
    randomBlobs(section, 7);
    const std::vector<uint32_t> input = section.Data;
    const std::vector<ColumnMask> masks = section.usedMasks();
    computeNormals(section, tiberianSunNormals(), 4, 1);

    std::mutex lock;
    std::vector<int> calls(masks.size(), 0);
    std::vector<uint8_t> normals(input.size(), 0);
    const ColumnNormalsSink sink = [&](int x, int y, const uint8_t* column) {
        const std::lock_guard<std::mutex> guard(lock);
        ++calls[static_cast<std::size_t>(x) * 41 + static_cast<std::size_t>(y)];
        for (int z = 0; z < 70; ++z)
            if ((input[section.cellIndex(x, y, z)] & kUsedBit) != 0)
                normals[section.cellIndex(x, y, z)] = column[z];
    };
    estimateNormals(masks, 37, 41, 70, tiberianSunNormals(), 4, sink, 3);
    std::size_t wrongCalls = 0, wrongNormals = 0, usedColumns = 0;
    for (std::size_t c = 0; c < masks.size(); ++c) {
        const bool used = masks[c] != ColumnMask{};
        usedColumns += used ? 1 : 0;
        wrongCalls += calls[c] != (used ? 1 : 0) ? 1 : 0;
    }
    for (std::size_t i = 0; i < input.size(); ++i)
        if ((input[i] & kUsedBit) != 0)
            wrongNormals += normals[i] != static_cast<uint8_t>(section.Data[i]) ? 1 : 0;
    EXPECT_GT(usedColumns, 100u);
    EXPECT_LT(usedColumns, masks.size());
    EXPECT_EQ(wrongCalls, 0u);
    EXPECT_EQ(wrongNormals, 0u);

    int called = 0;
    const ColumnNormalsSink count = [&called](int, int, const uint8_t*) { ++called; };
    EXPECT_THROW(estimateNormals(masks, 37, 40, 70, tiberianSunNormals(), 4, count),
                 std::invalid_argument);
    EXPECT_THROW(
        estimateNormals(std::span(masks).first(10), 37, 41, 70, tiberianSunNormals(), 4, count),
        std::invalid_argument);
    EXPECT_THROW(estimateNormals({}, 0, 0, 256, tiberianSunNormals(), 4, count),
                 std::invalid_argument);
    EXPECT_EQ(called, 0);
}

TEST(NormalEstimator, rejectsRadiusOutOfRangeWithoutChangingCells) {
    VoxelSection section;
    section.resizeGrid(8, 8, 8);
    section.setVoxel(1, 1, 1, {3, 77, 0, 1});
    for (int radius : {kMinNormalRadius - 1, kMaxNormalRadius + 1, -5}) {
        EXPECT_THROW(computeNormals(section, tiberianSunNormals(), radius), std::invalid_argument);
        EXPECT_EQ(section.getVoxel(1, 1, 1).Normal, 77);
    }
    EXPECT_THROW(computeNormals(section, {}, 3), std::invalid_argument);
    EXPECT_EQ(section.getVoxel(1, 1, 1).Normal, 77);
}

} // namespace
