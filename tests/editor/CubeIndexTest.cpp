// The index of the cubes by place against a plain scan of the list, and the
// project's grids against a cell-by-cell build after random edits of every
// kind (add, replace, remove, duplicate, mirror copy, move, undo, redo, the
// section commands and switches).

#include "BuildGrid.h"
#include "CubeIndex.h"
#include "ProjectFile.h"
#include "ReferenceBuild.h"
#include "VoxelProject.h"

#include <VoxelSection.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>

namespace {

// A box of random size: mostly small, some as wide as the grid, so that
// every level of the index is used. The corners may come in either order.
Cube randomCube(std::mt19937& random, int sx, int sy, int sz) {
    const auto span = [&](int size, int32_t& a, int32_t& b) {
        const int widest = random() % 5 == 0 ? size : std::min(size, 17);
        const int length = 1 + int(random() % unsigned(widest));
        a = int32_t(random() % unsigned(size - length + 1));
        b = a + length - 1;
        if (random() % 4 == 0)
            std::swap(a, b);
    };
    Cube cube;
    span(sx, cube.X1, cube.X2);
    span(sy, cube.Y1, cube.Y2);
    span(sz, cube.Z1, cube.Z2);
    cube.Colour = uint8_t(random());
    cube.Draw = random() % 10 == 0 ? 0 : 1;
    return cube;
}

bool overRect(const Cube& cube, const ColumnRect& rect) {
    return std::min(cube.X1, cube.X2) <= rect.X1 && rect.X0 <= std::max(cube.X1, cube.X2) &&
           std::min(cube.Y1, cube.Y2) <= rect.Y1 && rect.Y0 <= std::max(cube.Y1, cube.Y2);
}

std::vector<CubeRun> scanRunsOver(const std::vector<Cube>& cubes, const ColumnRect& rect) {
    std::vector<CubeRun> runs;
    for (const Cube& cube : cubes)
        if (overRect(cube, rect))
            runs.push_back(cubeRun(cube));
    return runs;
}

int32_t scanLastCubeAt(const std::vector<Cube>& cubes, int32_t x, int32_t y, int32_t z) {
    const auto within = [](int32_t v, int32_t a, int32_t b) {
        return std::min(a, b) <= v && v <= std::max(a, b);
    };
    for (int32_t n = int32_t(cubes.size()) - 1; n >= 0; --n) {
        const Cube& c = cubes[std::size_t(n)];
        if (within(x, c.X1, c.X2) && within(y, c.Y1, c.Y2) && within(z, c.Z1, c.Z2))
            return n;
    }
    return -1;
}

bool sameRuns(const std::vector<CubeRun>& a, const std::vector<CubeRun>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const CubeRun& p, const CubeRun& q) {
        return p.minX == q.minX && p.maxX == q.maxX && p.minY == q.minY && p.maxY == q.maxY &&
               p.minZ == q.minZ && p.maxZ == q.maxZ && p.packed == q.packed;
    });
}

ColumnRect randomRect(std::mt19937& random, int size) {
    int32_t a = int32_t(random() % unsigned(size)), b = int32_t(random() % unsigned(size));
    int32_t c = int32_t(random() % unsigned(size)), d = int32_t(random() % unsigned(size));
    if (random() % 2 == 0) // mostly the size of a box
        b = std::min(a + int32_t(random() % 16), size - 1), d = std::min(c + int32_t(random() % 16), size - 1);
    return ColumnRect{std::min(a, b), std::max(a, b), std::min(c, d), std::max(c, d)};
}

} // namespace

// Splices of every shape (insertions at the front, middle and end, removals,
// replacements, swaps, runs of many) on a list of up to a few thousand cubes:
// the index finds what a scan of the list finds, in the same order. Many
// insertions at one place use up the gaps between the order keys.
TEST(CubeIndex, findsWhatAPlainScanFindsAfterRandomSplices) {
    const uint32_t seed = 0x1DE8;
    std::mt19937 random(seed);
    std::vector<Cube> cubes;
    CubeIndex index;
    for (int round = 0; round < 600; ++round) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " round " << round);
        // Rounds 301..359 always insert one cube at place 7: the keys' gaps run out.
        const bool onePlace = round > 300 && round < 360;
        const std::size_t place = onePlace ? std::min<std::size_t>(7, cubes.size())
                                           : random() % (cubes.size() + 1);
        std::size_t removed = std::min<std::size_t>(random() % 3, cubes.size() - place);
        std::vector<Cube> inserted(random() % 4);
        if (round % 50 == 0) // a list at once
            inserted.resize(300 + random() % 300);
        if (round % 97 == 0)
            removed = cubes.size() - place;
        if (onePlace)
            removed = 0, inserted.resize(1);
        for (Cube& cube : inserted)
            cube = randomCube(random, 255, 255, 255);
        const auto from = cubes.begin() + std::ptrdiff_t(place);
        cubes.erase(from, from + std::ptrdiff_t(removed));
        cubes.insert(cubes.begin() + std::ptrdiff_t(place), inserted.begin(), inserted.end());
        index.splice(place, removed, inserted);
        ASSERT_EQ(index.size(), cubes.size());
        for (int query = 0; query < 8; ++query) {
            const ColumnRect rect = randomRect(random, 255);
            ASSERT_TRUE(sameRuns(index.runsOver(rect), scanRunsOver(cubes, rect)))
                << rect.X0 << ".." << rect.X1 << " x " << rect.Y0 << ".." << rect.Y1;
            const int32_t x = int32_t(random() % 255), y = int32_t(random() % 255),
                          z = int32_t(random() % 255);
            ASSERT_EQ(index.lastCubeAt(x, y, z), scanLastCubeAt(cubes, x, y, z));
        }
    }
    CubeIndex fresh;
    fresh.rebuild(CubeList{cubes});
    const ColumnRect all{0, 254, 0, 254};
    EXPECT_TRUE(sameRuns(fresh.runsOver(all), index.runsOver(all)));
    EXPECT_THROW(index.splice(cubes.size(), 1, {}), std::out_of_range);
    EXPECT_THROW(index.splice(cubes.size() + 1, 0, {}), std::out_of_range);
}

namespace {

std::string gridSizeText(const VoxelProject& project) {
    return std::to_string(project.sizeX()) + "x" + std::to_string(project.sizeY()) + "x" +
           std::to_string(project.sizeZ());
}

// The current grid against the list built cell by cell, and the cube that
// decides some cells against a scan.
void expectBuiltAsAWhole(const VoxelProject& project, std::mt19937& random) {
    const VoxelSection& grid = *project.section();
    ASSERT_TRUE(grid.Data == referenceCells(project.cubes(), project.sizeX(), project.sizeY(),
                                            project.sizeZ()))
        << "grid " << gridSizeText(project) << ", " << project.cubeCount() << " cubes";
    ASSERT_TRUE(grid.usedMasksMatchCells());
    for (int n = 0; n < 16; ++n) {
        const int32_t x = int32_t(random() % unsigned(project.sizeX()));
        const int32_t y = int32_t(random() % unsigned(project.sizeY()));
        const int32_t z = int32_t(random() % unsigned(project.sizeZ()));
        ASSERT_EQ(project.lastCubeAt(x, y, z), scanLastCubeAt(project.cubes().Cubes, x, y, z));
    }
}

// One random command on the project; whatever it refuses leaves it as it was.
void randomEdit(VoxelProject& project, std::mt19937& random) {
    const int32_t count = project.cubeCount();
    const int32_t any = count > 0 ? int32_t(random() % unsigned(count)) : 0;
    const Cube cube = randomCube(random, project.sizeX(), project.sizeY(), project.sizeZ());
    Cube ordered = cube;
    std::tie(ordered.X1, ordered.X2) = std::minmax(cube.X1, cube.X2);
    std::tie(ordered.Y1, ordered.Y2) = std::minmax(cube.Y1, cube.Y2);
    std::tie(ordered.Z1, ordered.Z2) = std::minmax(cube.Z1, cube.Z2);
    ProjectSections& sections = project.sections();
    try {
        switch (random() % 12) {
        case 0:
        case 1: project.edit().addCube(ordered); break;
        case 2: if (count > 0) project.edit().replaceCube(any, ordered); break;
        case 3: if (count > 0) project.edit().removeCube(any); break;
        case 4: if (count > 0) project.edit().duplicateCube(any); break;
        case 5: if (count > 0) project.edit().mirrorCopyCube(any, int(random() % 3)); break;
        case 6: if (count > 1) project.edit().moveCube(any, any == 0 ? 1 : -1); break;
        case 7: project.undo(); break;
        case 8: project.redo(); break;
        case 9:
            if (sections.sectionCount() == 1)
                sections.newSection("Part " + std::to_string(random() % 1000), 40 + int(random() % 216),
                                    1 + int(random() % 60), 1 + int(random() % 30));
            else
                sections.selectSection(int32_t(random() % unsigned(sections.sectionCount())));
            break;
        case 10:
            if (sections.sectionCount() < 4)
                sections.duplicateSection(sections.currentSection(),
                                          "Copy " + std::to_string(random() % 1000));
            else
                sections.deleteSection(int32_t(random() % unsigned(sections.sectionCount())));
            break;
        default:
            if (count > 1)
                project.edit().moveCube(any, any == count - 1 ? -1 : 1);
            break;
        }
    } catch (const CubeChangeRefused&) { // a refused mirror copy or section change
    }
}

} // namespace

// Random edits of a project of several sections of different sizes: after
// each, the current grid equals the whole list built cell by cell, and the
// cube under a cell is the one a scan finds; at the end every section does.
TEST(CubeIndex, everyEditLeavesTheGridsAsAWholeBuildWould) {
    const uint32_t seed = 0x1DE9;
    std::mt19937 random(seed);
    CubeList start;
    for (int n = 0; n < 60; ++n)
        start.Cubes.push_back(randomCube(random, 255, 48, 20));
    for (Cube& cube : start.Cubes) { // a file may hold corners in either order
        if (random() % 2 == 0)
            std::swap(cube.X1, cube.X2);
    }
    VoxelProject project = projectFromBytes(writeProjectFile(start, 255, 48, 20), "random.svxl");
    expectBuiltAsAWhole(project, random);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " round " << round);
        randomEdit(project, random);
        expectBuiltAsAWhole(project, random);
    }
    while (project.undo()) {
    }
    expectBuiltAsAWhole(project, random);
    for (int32_t n = 0; n < project.sections().sectionCount(); ++n) {
        project.sections().selectSection(n);
        expectBuiltAsAWhole(project, random);
    }
    EXPECT_EQ(project.sections().sectionCount(), 1);
    EXPECT_EQ(project.cubes(), start);
}
