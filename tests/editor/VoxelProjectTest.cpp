// The project library on its own: opening project bytes without slice views,
// checked changes of the cube list as undo steps, and exports that equal the
// editor's.

#include "VoxelProject.h"
#include "BuildGrid.h"
#include "FakeDialogs.h"
#include "ProjectFile.h"

#include <Errors.h>
#include <SliceView.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <random>

namespace {

Cube cube(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2, uint8_t colour,
          uint8_t draw = 1) {
    return Cube{x1, y1, z1, x2, y2, z2, colour, draw, {0, 0}};
}

std::vector<uint8_t> projectOf(const std::vector<Cube>& cubes, uint8_t x, uint8_t y, uint8_t z) {
    return writeProjectFile(CubeList{cubes}, x, y, z);
}

int usedCells(const VoxelSection& section) {
    int used = 0;
    for (uint32_t cell : section.Data)
        used += (cell & kUsedBit) != 0;
    return used;
}

TEST(VoxelProject, opensProjectBytesBuiltWithoutSliceViews) {
    const auto bytes = projectOf({cube(0, 0, 0, 3, 1, 0, 20)}, 7, 5, 12);
    const VoxelProject project = projectFromBytes(bytes, "p.svxl");
    ASSERT_NE(project.section(), nullptr);
    EXPECT_EQ(project.sizeX(), 7);
    EXPECT_EQ(project.sizeY(), 5);
    EXPECT_EQ(project.sizeZ(), 12);
    EXPECT_EQ(usedCells(*project.section()), 8);
    for (const auto& view : project.section()->Views)
        EXPECT_EQ(view, nullptr);
    EXPECT_FALSE(project.history().canUndo());
    EXPECT_EQ(projectBytes(project), bytes);
}

TEST(VoxelProject, refusedBytesSayWhichFileAndWhy) {
    const std::vector<uint8_t> cut = {1, 0, 0, 0, 9};
    try {
        (void)projectFromBytes(cut, "cut.svxl");
        FAIL() << "a cut file opened";
    } catch (const IoError& error) {
        EXPECT_STREQ(error.what(), "cut.svxl is not a Kvadrel project (the file holds fewer "
                                   "cubes than the 1 it announces)");
    }
}

TEST(VoxelProject, everyChangeIsCheckedRecordedAndBuilt) {
    VoxelProject project = projectFromBytes(projectOf({}, 10, 10, 10), "p.svxl");
    const Cube a = cube(0, 0, 0, 1, 1, 1, 20);
    const Cube b = cube(5, 5, 5, 9, 9, 9, 30);
    project.edit().addCube(a);
    project.edit().addCube(b);
    EXPECT_EQ(usedCells(*project.section()), 8 + 125);

    // Outside the grid or with a minimum above its maximum: refused, unchanged.
    for (const Cube& bad :
         {cube(5, 5, 5, 10, 9, 9, 1), cube(-1, 0, 0, 2, 2, 2, 1), cube(4, 0, 0, 2, 2, 2, 1)}) {
        EXPECT_THROW(project.edit().addCube(bad), CubeOutsideGrid);
        EXPECT_THROW(project.edit().replaceCube(0, bad), CubeOutsideGrid);
    }
    EXPECT_EQ(project.cubeCount(), 2);
    EXPECT_THROW(project.edit().removeCube(2), std::out_of_range);

    project.edit().replaceCube(0, cube(0, 0, 0, 0, 0, 0, 40, 0)); // an erase cube of one cell
    project.edit().removeCube(1);
    EXPECT_EQ(project.cubeCount(), 1);
    EXPECT_EQ(usedCells(*project.section()), 0);

    // Four steps back to the empty list, each rebuilt; and forward again.
    for (int expected : {125, 8 + 125, 8, 0}) {
        ASSERT_TRUE(project.undo());
        EXPECT_EQ(usedCells(*project.section()), expected);
    }
    EXPECT_FALSE(project.undo());
    for (int step = 0; step < 4; ++step)
        ASSERT_TRUE(project.redo());
    EXPECT_EQ(project.cubeCount(), 1);
    EXPECT_EQ(project.cube(0), cube(0, 0, 0, 0, 0, 0, 40, 0));
}

TEST(VoxelProject, exportsTheBytesTheEditorWrites) {
    const std::vector<Cube> cubes = {cube(0, 0, 0, 6, 4, 2, 20), cube(2, 1, 0, 3, 3, 11, 99, 0),
                                     cube(6, 4, 11, 6, 4, 11, 250)};
    EditorFixture editor;
    ASSERT_TRUE(editor.openCubes(cubes, 7, 5, 12));
    VoxelProject project = projectFromBytes(projectOf(cubes, 7, 5, 12), "p.svxl");
    for (Game game : {Game::TiberianSun, Game::RedAlert2}) {
        const std::string path = editor.path("editor.vxl");
        ASSERT_TRUE(editor.core.files().exportFor(game, path));
        EXPECT_EQ(exportBytes(project, game), readBytes(path));
    }
}

// Changes rebuild only the columns under the cubes that changed; after every
// step of a seeded sequence of edits, undos and redos the grid equals a full
// build of the list and the used masks agree with the cells.
TEST(VoxelProject, partialRebuildsLeaveTheGridOfAFullBuild) {
    std::mt19937 random(0xC0B5);
    VoxelProject project = projectFromBytes(projectOf({}, 40, 30, 50), "p.svxl");
    VoxelSection reference;
    reference.resizeCells(40, 30, 50);
    // As the editor stores them: minimum corner first.
    const auto randomCube = [&] {
        const auto span = [&](int size, int32_t& low, int32_t& high) {
            low = int32_t(random() % uint32_t(size));
            high = low + int32_t(random() % uint32_t(size - low));
        };
        Cube c = cube(0, 0, 0, 0, 0, 0, uint8_t(random()), uint8_t(random() % 4 == 0 ? 0 : 1));
        span(40, c.X1, c.X2);
        span(30, c.Y1, c.Y2);
        span(50, c.Z1, c.Z2);
        return c;
    };
    for (int step = 0; step < 300; ++step) {
        const int32_t count = project.cubeCount();
        const uint32_t action = random() % 6;
        const auto index = [&] { return int32_t(random() % uint32_t(count)); };
        if (action == 0 || count == 0)
            project.edit().addCube(randomCube());
        else if (action == 1)
            project.edit().replaceCube(index(), randomCube());
        else if (action == 2)
            project.edit().removeCube(index());
        else if (action == 3)
            project.undo();
        else if (action == 4)
            project.redo();
        else
            project.edit().replaceCube(index(), project.cube(index())); // no change at all
        buildGrid(project.cubes(), reference);
        ASSERT_TRUE(project.section()->Data == reference.Data) << "step " << step;
        ASSERT_TRUE(project.section()->usedMasksMatchCells()) << "step " << step;
    }
}

// The export of a project opened for export only composes each column from
// the cube list while it writes; the file equals the one written from the
// built grid, on seeded random lists with overlaps and erase cubes.
TEST(VoxelProject, exportWithoutAGridWritesTheBuiltGridsBytes) {
    std::mt19937 random(0x5EED);
    const int sizes[][3] = {{10, 10, 10}, {1, 1, 1}, {37, 5, 255}, {255, 3, 2}};
    QTemporaryDir folder;
    const std::string path = QDir(folder.path()).filePath("streamed.vxl").toStdString();
    for (const auto& size : sizes) {
        for (int round = 0; round < 6; ++round) {
            std::vector<Cube> cubes;
            const int count = int(random() % 9);
            for (int n = 0; n < count; ++n) {
                const auto corner = [&](int s) { return int32_t(random() % uint32_t(s)); };
                cubes.push_back(cube(corner(size[0]), corner(size[1]), corner(size[2]),
                                     corner(size[0]), corner(size[1]), corner(size[2]),
                                     uint8_t(random()), uint8_t(random() % 3 == 0 ? 0 : 1)));
            }
            SCOPED_TRACE(testing::Message()
                         << size[0] << "x" << size[1] << "x" << size[2] << " round " << round);
            const auto bytes =
                projectOf(cubes, uint8_t(size[0]), uint8_t(size[1]), uint8_t(size[2]));
            VoxelProject built = projectFromBytes(bytes, "p.svxl");
            VoxelProject streamed = projectForExport(bytes, "p.svxl");
            EXPECT_EQ(streamed.section()->gridX(), 0); // no cells held
            writeVxl(streamed, path, Game::TiberianSun);
            EXPECT_EQ(readBytes(path), exportBytes(built, Game::TiberianSun));
        }
    }
}

} // namespace
