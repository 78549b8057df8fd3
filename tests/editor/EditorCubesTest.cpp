// Cubes: building the grid from the list, and the Create / Edit / Delete
// commands with the two modes.

#include "BuildGrid.h"
#include "CubeListEntries.h"
#include "FakeDialogs.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the grid that buildGrid makes from a cube list, and then the editor commands that change
// such a list. The Building tests use no editor: built fills a bare section and the test inspects
// its cells. The other tests drive one core with simulated drags and commands, starting from a new
// project or from the three cubes of EditorCubesABC. Box, selected cube, active colour, Draw or
// Erase and the mode are all state of that core, so a test depends on the order of its calls.
Cube cube(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2, uint8_t colour,
          uint8_t draw = 1) {
    // The trailing pair is zero here; a test that needs other values writes out the whole Cube.
    return Cube{x1, y1, z1, x2, y2, z2, colour, draw, {0, 0}};
}

// The grid a cube list builds on a bare 10 x 10 x 10 section.
std::unique_ptr<VoxelSection> built(const std::vector<Cube>& cubes) {
    CubeList list{cubes};
    auto section = std::make_unique<VoxelSection>();
    // The section needs its size before the build, since the cubes are written into its existing
    // cells.
    section->resizeCells(10, 10, 10);
    buildGrid(list, *section);
    return section;
}

// Number of used cells in the grid, and the colour of one.
int usedCells(const VoxelSection& s) {
    int used = 0;
    // Every cell is one packed value; comparing the masked bit with zero adds 0 or 1, whatever the
    // bit's position.
    for (uint32_t cell : s.Data)
        used += (cell & kUsedBit) != 0;
    return used;
}

class EditorCubes : public ::testing::Test, public EditorFixture {
protected:
    void SetUp() override { newVoxel(); }
    const VoxelSection& grid() const { return core.currentSection(); }
    // Draws a box over X x1..x2, Y y1..y2 (full Z) in SliceAlongZ and creates a cube.
    void createCube(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        // View 2 shows X and Y, so the cube gets the full depth, Z 0..9. Its colour and Draw or
        // Erase are whatever the editor holds at the time of the call.
        dragCells(core, 2, x1, y1, x2, y2);
        core.edit().createCubeFromBox();
    }
};

TEST(Building, laterCubeWinsOverlap) {
    const auto grid = built({cube(0, 0, 0, 4, 4, 4, 20), cube(3, 3, 3, 6, 6, 6, 30)});
    EXPECT_EQ(grid->getVoxel(4, 4, 4).Colour, 30);
    EXPECT_EQ(grid->getVoxel(2, 2, 2).Colour, 20);
    // Corners are inclusive: 5 x 5 x 5 = 125 and 4 x 4 x 4 = 64 cells, with the shared 3..4 on
    // each axis, 2 x 2 x 2 = 8, counted once.
    EXPECT_EQ(usedCells(*grid), 125 + 64 - 8);
}

TEST(Building, eraseCubeEmptiesOnlyWhatCameBefore) {
    const auto grid = built({cube(0, 0, 0, 9, 0, 0, 20), cube(2, 0, 0, 3, 0, 0, 99, 0)});
    EXPECT_EQ(grid->getVoxel(2, 0, 0).Used, 0);
    EXPECT_EQ(grid->getVoxel(1, 0, 0).Used, 1);
    // The row has 10 cells and the erasing cube empties X 2 and 3.
    EXPECT_EQ(usedCells(*grid), 8);

    // With the order reversed the erasing cube finds nothing to empty, and the row drawn after it
    // fills all 10 cells.
    EXPECT_EQ(usedCells(*built({cube(2, 0, 0, 3, 0, 0, 99, 0), cube(0, 0, 0, 9, 0, 0, 20)})), 10);
}

TEST(Building, cornersInEitherOrderAndEqualCorners) {
    // X runs 7 down to 2, which must give the same 6 cells as 2 up to 7.
    const auto grid = built({cube(7, 0, 0, 2, 0, 0, 5)});
    EXPECT_EQ(usedCells(*grid), 6);
    EXPECT_EQ(grid->getVoxel(2, 0, 0).Used, 1);
    EXPECT_EQ(grid->getVoxel(7, 0, 0).Used, 1);
    const auto point = built({cube(4, 5, 6, 4, 5, 6, 5, 7)}); // any non-zero Draw draws
    EXPECT_EQ(usedCells(*point), 1);
    EXPECT_EQ(point->getVoxel(4, 5, 6).Used, 1);
}

TEST(Building, everyBuiltVoxelHasNormalZero) {
    const auto grid = built({cube(0, 0, 0, 9, 9, 9, 200)});
    // Colour 200 is 0xC8 and sits in bits 8 to 15, giving 0xC800; the used bit adds 0x10000, and
    // the normal in the low byte stays 0.
    for (uint32_t cell : grid->Data)
        ASSERT_EQ(cell, 0x1C800u); // used, colour 200, normal 0
}

TEST_F(EditorCubes, createCubeStoresTheBoxColourAndDrawState) {
    core.colours().pickPaletteColour(25, 2, 158, 153); // colour 32
    core.edit().setDrawing(false);                     // Erase
    dragCells(core, 2, 6, 1, 2, 3);
    EXPECT_TRUE(core.controls().command("sliceView.createCube").Enabled);
    core.edit().createCubeFromBox();
    ASSERT_EQ(core.cubes().Cubes.size(), 1u);
    // The drag went from X 6 to X 2, yet the smaller corner is stored first. Z 0..9 comes from the
    // depth of the view, and the final 0 is Erase.
    EXPECT_EQ(core.cubes().Cubes[0], cube(2, 1, 0, 6, 3, 9, 32, 0));
    EXPECT_FALSE(core.box().defined());
    EXPECT_FALSE(core.controls().command("sliceView.createCube").Enabled);
    EXPECT_EQ(core.box().outlines()[0].Cells.size(), 0u);
    for (PointerShape shape : core.controls().Cursors)
        EXPECT_EQ(shape, PointerShape::Arrow);

    // The chosen colour stays 32 for the next cube; only the draw state is changed.
    core.edit().setDrawing(true);
    createCube(0, 0, 0, 0);
    EXPECT_EQ(core.cubes().Cubes[1], cube(0, 0, 0, 0, 0, 9, 32, 1));
    // Only the second cube fills cells: one column at X 0, Y 0, ten deep. The first one erases in
    // an empty grid.
    EXPECT_EQ(usedCells(grid()), 10);
}

TEST_F(EditorCubes, editModeWithoutCubesFallsBackToCubeMode) {
    core.edit().enterEditMode();
    const ControlState& c = core.controls();
    // There is no cube to select, so the request ends in Cube Mode with its own set of controls.
    EXPECT_TRUE(c.command("tools.cubeMode").Checked);
    EXPECT_FALSE(c.command("tools.editMode").Checked);
    EXPECT_FALSE(c.CubeListBox.Visible || c.command("tools.deleteCube").Visible ||
                 c.command("sliceView.editCube").Visible);
    EXPECT_TRUE(c.command("sliceView.createCube").Visible);
    EXPECT_FALSE(c.command("sliceView.createCube").Enabled);
    EXPECT_FALSE(core.box().defined());
}

// Opens three cubes that share no cell. Cube b erases and has its X and Z corners in descending
// order; c has all its corners descending and a non-zero trailing pair, so tests can see whether
// corners are put in order and those bytes are kept.
class EditorCubesABC : public EditorCubes {
protected:
    void SetUp() override {
        EditorCubes::SetUp();
        ASSERT_TRUE(openCubes({a, b, c}));
    }
    std::vector<Cube> remaining() const { return core.cubes().Cubes; }
    Cube a = cube(0, 0, 0, 1, 1, 1, 40, 1);
    Cube b = cube(5, 2, 3, 2, 4, 1, 50, 0);
    Cube c = Cube{9, 9, 9, 8, 8, 8, 60, 1, {7, 8}};
};

TEST_F(EditorCubesABC, editModeListsCubesAndSelectsTheFirst) {
    core.edit().enterEditMode();
    const ControlState& ctl = core.controls();
    EXPECT_TRUE(ctl.command("tools.editMode").Checked);
    // The texts count from 1, while ItemIndex and selectedCube count from 0.
    EXPECT_EQ(cubeListEntries(ctl), (std::vector<std::string>{"Cube 1", "Cube 2", "Cube 3"}));
    EXPECT_EQ(ctl.CubeListBox.ItemIndex, 0);
    EXPECT_TRUE(ctl.CubeListBox.Visible && ctl.command("tools.deleteCube").Visible &&
                ctl.command("sliceView.editCube").Visible &&
                ctl.command("sliceView.editCube").Enabled);
    EXPECT_FALSE(ctl.command("sliceView.createCube").Visible);
    EXPECT_TRUE(core.box().defined());
    EXPECT_EQ(core.edit().selectedCube(), 0);
    EXPECT_EQ(core.box().box().MaxX, 1);
}

TEST_F(EditorCubesABC, selectingACubeShowsItAsTheBox) {
    core.edit().enterEditMode();
    core.edit().selectCube(1);
    EXPECT_EQ(core.edit().selectedCube(), 1);
    // Cube b is stored with X 5..2 and Z 3..1; the box shows the same extents with the minimum
    // first.
    EXPECT_EQ(core.box().box().MinX, 2);
    EXPECT_EQ(core.box().box().MaxX, 5);
    EXPECT_EQ(core.box().box().MinZ, 1);
    EXPECT_EQ(core.box().box().MaxZ, 3);
    EXPECT_TRUE(core.controls().command("tools.erase").Checked); // an erase cube
    EXPECT_FALSE(core.controls().command("tools.draw").Checked);
    // Selecting a cube also makes its colour the active one, so an edit that changes only the box
    // keeps the colour.
    EXPECT_EQ(core.colours().activeColour(), 50);
    // View 2 (X, Y): border of X 2..5 by Y 2..4.
    EXPECT_EQ(core.box().outlines()[2].Cells.size(), std::size_t{2 * 4 + 2 * 3 - 4});
}

TEST_F(EditorCubesABC, editCubeWritesTheReshapedBoxBack) {
    core.edit().enterEditMode();
    core.edit().selectCube(2); // cube C, reserved bytes 7, 8
    // In SliceAlongY (X, Z) the minimum corner's handle dragged to X 3.
    const auto [x, y] = pixelOf(core, 1, 8, 8);
    core.pointer().pointerPressed(1, MouseButton::Left, x, y);
    ASSERT_EQ(core.box().grabbedHandle(), BoxHandle::MinUMinV);
    const auto [x2, y2] = pixelOf(core, 1, 3, 8);
    // Only X changes, from 8 to 3; the pointer stays on Z 8, so the other extents of the box are
    // kept.
    core.pointer().pointerMoved(1, x2, y2);
    core.pointer().pointerReleased(1, MouseButton::Left, x2, y2);
    core.edit().setDrawing(true);
    core.colours().pickPaletteColour(150, 152, 158, 153); // colour 255
    core.edit().editSelectedCube();
    // The edit takes the box, the active colour and the draw state, and keeps the trailing pair 7,
    // 8 of the cube it replaces. The corners are now in ascending order.
    EXPECT_EQ(core.cubes().Cubes[2], (Cube{3, 8, 8, 9, 9, 9, 255, 1, {7, 8}}));
    EXPECT_EQ(core.cubes().Cubes[0], a);
    // Unlike Create, Edit leaves the box and the selection in place, so the cube can be edited
    // again at once.
    EXPECT_EQ(core.edit().selectedCube(), 2);
    EXPECT_TRUE(core.box().defined());
    EXPECT_TRUE(core.controls().command("sliceView.editCube").Enabled);
    EXPECT_EQ(grid().getVoxel(3, 8, 8).Colour, 255);
}

TEST_F(EditorCubesABC, deleteKeepsTheOrderOfTheOthers) {
    struct Case {
        int entry;
        std::vector<Cube> left;
    };
    for (const Case& cs : {Case{0, {b, c}}, Case{1, {a, c}}, Case{2, {a, b}}}) {
        // The previous case deleted a cube, so the list is opened afresh for each one.
        ASSERT_TRUE(openCubes({a, b, c}));
        core.edit().enterEditMode();
        core.edit().selectCube(cs.entry);
        core.edit().deleteSelectedCube();
        EXPECT_EQ(core.cubes().Cubes.size(), 2u) << cs.entry;
        EXPECT_EQ(remaining(), cs.left) << cs.entry;
        // The texts depend only on the position and look alike in all three cases; the comparison
        // of the cubes themselves shows which ones are left.
        EXPECT_EQ(cubeListEntries(core.controls()), (std::vector<std::string>{"Cube 1", "Cube 2"}));
        // The selection returns to the first cube whichever one was deleted.
        EXPECT_EQ(core.edit().selectedCube(), 0);
    }
}

TEST_F(EditorCubesABC, deletingTheOnlyCubeReturnsToCubeMode) {
    ASSERT_TRUE(openCubes({a}));
    core.edit().enterEditMode();
    core.edit().deleteSelectedCube();
    EXPECT_EQ(core.cubes().Cubes.size(), 0u);
    const ControlState& ctl = core.controls();
    EXPECT_FALSE(ctl.CubeListBox.Visible || ctl.command("tools.deleteCube").Visible ||
                 ctl.command("sliceView.editCube").Visible);
    EXPECT_TRUE(ctl.command("sliceView.createCube").Visible);
    EXPECT_FALSE(ctl.command("sliceView.createCube").Enabled);
    EXPECT_TRUE(ctl.command("tools.cubeMode").Checked);
    EXPECT_EQ(usedCells(grid()), 0);
    // A further Delete has nothing to delete.
    core.edit().deleteSelectedCube();
    EXPECT_EQ(core.cubes().Cubes.size(), 0u);
}

TEST_F(EditorCubesABC, cubeModeHidesTheListAndPutsDrawDown) {
    core.edit().enterEditMode();
    core.edit().selectCube(1); // erase cube: Erase down
    core.edit().enterCubeMode();
    const ControlState& ctl = core.controls();
    EXPECT_FALSE(core.box().defined());
    EXPECT_FALSE(ctl.CubeListBox.Visible);
    EXPECT_EQ(ctl.CubeListBox.Count, 3); // the entries stay
    EXPECT_FALSE(ctl.command("sliceView.editCube").Visible ||
                 ctl.command("tools.deleteCube").Visible);
    EXPECT_TRUE(ctl.command("sliceView.createCube").Visible);
    EXPECT_FALSE(ctl.command("sliceView.createCube").Enabled);
    // Cube b had put Erase down; entering Cube Mode by command goes back to Draw.
    EXPECT_TRUE(ctl.command("tools.draw").Checked);
    EXPECT_EQ(core.box().outlines()[1].Cells.size(), 0u);
}

TEST_F(EditorCubesABC, newAndOpenReturnToCubeMode) {
    core.edit().enterEditMode();
    core.edit().selectCube(2);
    newVoxel();
    EXPECT_TRUE(core.controls().command("tools.cubeMode").Checked);
    EXPECT_FALSE(core.controls().CubeListBox.Visible);
    EXPECT_EQ(core.cubes().Cubes.size(), 0u);
    // Edit Cube and Delete Cube have no cube to act on.
    core.edit().editSelectedCube();
    core.edit().deleteSelectedCube();
    EXPECT_EQ(core.cubes().Cubes.size(), 0u);
    // With no cube selected, both commands do nothing and show no message.
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(EditorCubesABC, newAndOpenKeepDrawOrErase) {
    // Replaces the project in one of two ways: 0 makes a new one, any other value opens a list
    // with one cube.
    const auto replaceProject = [this](int how) {
        if (how == 0)
            newVoxel();
        else
            ASSERT_TRUE(openCubes({a}));
    };
    for (int how = 0; how < 2; ++how) {
        // Erase chosen in Cube Mode.
        core.edit().enterCubeMode();
        // This has to follow enterCubeMode, which would put Draw down again.
        core.edit().setDrawing(false);
        replaceProject(how);
        EXPECT_TRUE(core.controls().command("tools.erase").Checked) << how;
        EXPECT_FALSE(core.controls().command("tools.draw").Checked) << how;
        // Erase from the erase cube selected in Edit Mode.
        ASSERT_TRUE(openCubes({a, b, c}));
        core.edit().enterEditMode();
        core.edit().selectCube(1);
        // The project is replaced while still in Edit Mode. That also leads to Cube Mode, but
        // unlike enterCubeMode it keeps the Erase taken over from cube b.
        replaceProject(how);
        EXPECT_TRUE(core.controls().command("tools.cubeMode").Checked) << how;
        EXPECT_TRUE(core.controls().command("tools.erase").Checked) << how;
        // Draw stays Draw.
        core.edit().setDrawing(true);
        replaceProject(how);
        EXPECT_TRUE(core.controls().command("tools.draw").Checked) << how;
    }
}

TEST_F(EditorCubes, boxPushedOutsideTheGridIsNotStored) {
    // A box 3 cells wide along X at the left edge, then moved past it.
    dragCells(core, 2, 0, 4, 2, 6);
    auto [x, y] = pixelOf(core, 2, 1, 5);
    core.pointer().pointerPressed(2, MouseButton::Left, x, y); // the middle: the Move handle
    EXPECT_EQ(core.box().grabbedHandle(), BoxHandle::Move);
    auto [x0, y0] = pixelOf(core, 2, 0, 5);
    // The box covers X 0..2 and is held at X 1; moving the pointer one cell to X 0 shifts it to X
    // -1..1, partly outside the grid.
    core.pointer().pointerMoved(2, x0, y0);
    core.pointer().pointerReleased(2, MouseButton::Left, x0, y0);
    EXPECT_EQ(core.box().box().MinX, -1);
    core.edit().createCubeFromBox();
    EXPECT_EQ(core.cubes().Cubes.size(), 0u);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].Text.find("outside"), std::string::npos);
    EXPECT_TRUE(core.box().defined()); // the box stays for the user to move back

    // The same for Edit Cube.
    ASSERT_TRUE(openCubes({cube(0, 0, 0, 2, 2, 2, 9)}));
    core.edit().enterEditMode();
    // The middle handle in SliceAlongZ moves the box one cell past X 0.
    const auto [xm, ym] = pixelOf(core, 2, 1, 1);
    core.pointer().pointerPressed(2, MouseButton::Left, xm, ym);
    ASSERT_EQ(core.box().grabbedHandle(), BoxHandle::Move);
    const auto [xl, yl] = pixelOf(core, 2, 0, 1);
    core.pointer().pointerMoved(2, xl, yl);
    core.pointer().pointerReleased(2, MouseButton::Left, xl, yl);
    ASSERT_EQ(core.box().box().MinX, -1);
    core.edit().editSelectedCube();
    // The refused edit leaves the stored cube as it was, although the box on screen has moved.
    EXPECT_EQ(core.cubes().Cubes[0], cube(0, 0, 0, 2, 2, 2, 9));
    // The messages add up over the test: one from the refused Create and one from the refused
    // Edit.
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

} // namespace
