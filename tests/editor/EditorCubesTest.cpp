// Cubes: building the grid from the list, and the Create / Edit / Delete
// commands with the two modes.

#include "FakeDialogs.h"

#include <gtest/gtest.h>

namespace {

TCube cube(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2, uint8_t colour,
           uint8_t draw = 1) {
    return TCube{x1, y1, z1, x2, y2, z2, colour, draw, {0, 0}};
}

void setCubes(EditorCore& core, const std::vector<TCube>& cubes) {
    core.Project.Count = static_cast<int32_t>(cubes.size());
    core.Project.Cubes.assign(1, TCube{});
    core.Project.Cubes.insert(core.Project.Cubes.end(), cubes.begin(), cubes.end());
}

// Number of used cells in the grid, and the colour of one.
int usedCells(const TVoxelSection& s) {
    int used = 0;
    for (uint32_t cell : s.Data)
        used += (cell & kUsedBit) != 0;
    return used;
}

class EditorCubes : public ::testing::Test, public EditorFixture {
protected:
    void SetUp() override { newVoxel(); }
    const TVoxelSection& grid() const { return *core.CurrentSection; }
    // Draws a box over X x1..x2, Y y1..y2 (full Z) in View3 and creates a cube.
    void createCube(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        dragCells(core, 2, x1, y1, x2, y2);
        core.CreateCube1Click();
    }
};

TEST_F(EditorCubes, laterCubeWinsOverlap) {
    setCubes(core, {cube(0, 0, 0, 4, 4, 4, 20), cube(3, 3, 3, 6, 6, 6, 30)});
    core.buildvxl();
    EXPECT_EQ(grid().GetVoxel(4, 4, 4).Colour, 30);
    EXPECT_EQ(grid().GetVoxel(2, 2, 2).Colour, 20);
    EXPECT_EQ(usedCells(grid()), 125 + 64 - 8);
}

TEST_F(EditorCubes, eraseCubeEmptiesOnlyWhatCameBefore) {
    setCubes(core, {cube(0, 0, 0, 9, 0, 0, 20), cube(2, 0, 0, 3, 0, 0, 99, 0)});
    core.buildvxl();
    EXPECT_EQ(grid().GetVoxel(2, 0, 0).Used, 0);
    EXPECT_EQ(grid().GetVoxel(1, 0, 0).Used, 1);
    EXPECT_EQ(usedCells(grid()), 8);

    setCubes(core, {cube(2, 0, 0, 3, 0, 0, 99, 0), cube(0, 0, 0, 9, 0, 0, 20)});
    core.buildvxl();
    EXPECT_EQ(usedCells(grid()), 10);
}

TEST_F(EditorCubes, cornersInEitherOrderAndEqualCorners) {
    setCubes(core, {cube(7, 0, 0, 2, 0, 0, 5)});
    core.buildvxl();
    EXPECT_EQ(usedCells(grid()), 6);
    EXPECT_EQ(grid().GetVoxel(2, 0, 0).Used, 1);
    EXPECT_EQ(grid().GetVoxel(7, 0, 0).Used, 1);
    setCubes(core, {cube(4, 5, 6, 4, 5, 6, 5, 7)}); // any non-zero Draw draws
    core.buildvxl();
    EXPECT_EQ(usedCells(grid()), 1);
    EXPECT_EQ(grid().GetVoxel(4, 5, 6).Used, 1);
}

TEST_F(EditorCubes, everyBuiltVoxelHasNormalZero) {
    setCubes(core, {cube(0, 0, 0, 9, 9, 9, 200)});
    core.buildvxl();
    for (uint32_t cell : grid().Data)
        ASSERT_EQ(cell, 0x1C800u); // used, colour 200, normal 0
}

TEST_F(EditorCubes, createCubeStoresTheBoxColourAndDrawState) {
    core.cnvPaletteMouseUp(25, 2, 158, 153); // colour 32
    core.setDrawDown(false);                 // Erase
    dragCells(core, 2, 6, 1, 2, 3);
    EXPECT_TRUE(core.Controls.CreateCube1.Enabled);
    core.CreateCube1Click();
    ASSERT_EQ(core.Project.Count, 1);
    ASSERT_EQ(core.Project.Cubes.size(), 2u);
    EXPECT_EQ(core.Project.Cubes[1], cube(2, 1, 0, 6, 3, 9, 32, 0));
    EXPECT_FALSE(core.BoxDefined);
    EXPECT_FALSE(core.Controls.CreateCube1.Enabled);
    EXPECT_EQ(core.Outlines[0].Count, 0);
    for (PointerShape shape : core.Controls.Cursors)
        EXPECT_EQ(shape, PointerShape::Arrow);

    core.setDrawDown(true);
    createCube(0, 0, 0, 0);
    EXPECT_EQ(core.Project.Cubes[2], cube(0, 0, 0, 0, 0, 9, 32, 1));
    EXPECT_EQ(usedCells(grid()), 10);
}

TEST_F(EditorCubes, editModeWithoutCubesFallsBackToCubeMode) {
    core.SpeedButton3Click();
    const ControlState& c = core.Controls;
    EXPECT_TRUE(c.SpeedButton2.Down);
    EXPECT_FALSE(c.SpeedButton3.Down);
    EXPECT_FALSE(c.ComboBox1.Visible || c.SpeedButton6.Visible || c.EditCube1.Visible);
    EXPECT_TRUE(c.CreateCube1.Visible);
    EXPECT_FALSE(c.CreateCube1.Enabled);
    EXPECT_FALSE(core.BoxDefined);
}

class EditorCubesABC : public EditorCubes {
protected:
    void SetUp() override {
        EditorCubes::SetUp();
        setCubes(core, {a, b, c});
        core.buildvxl();
    }
    std::vector<TCube> remaining() const {
        return std::vector<TCube>(core.Project.Cubes.begin() + 1, core.Project.Cubes.end());
    }
    TCube a = cube(0, 0, 0, 1, 1, 1, 40, 1);
    TCube b = cube(5, 2, 3, 2, 4, 1, 50, 0);
    TCube c = TCube{9, 9, 9, 8, 8, 8, 60, 1, {7, 8}};
};

TEST_F(EditorCubesABC, editModeListsCubesAndSelectsTheFirst) {
    core.SpeedButton3Click();
    const ControlState& ctl = core.Controls;
    EXPECT_TRUE(ctl.SpeedButton3.Down);
    EXPECT_EQ(ctl.ComboBox1.Items, (std::vector<std::string>{"Cube 1", "Cube 2", "Cube 3"}));
    EXPECT_EQ(ctl.ComboBox1.ItemIndex, 0);
    EXPECT_TRUE(ctl.ComboBox1.Visible && ctl.SpeedButton6.Visible && ctl.EditCube1.Visible &&
                ctl.EditCube1.Enabled);
    EXPECT_FALSE(ctl.CreateCube1.Visible);
    EXPECT_TRUE(core.BoxDefined);
    EXPECT_EQ(core.SelectedCube, 1);
    EXPECT_EQ(core.BoxMaxX, 1);
}

TEST_F(EditorCubesABC, selectingACubeShowsItAsTheBox) {
    core.SpeedButton3Click();
    core.selectCubeListEntry(1);
    EXPECT_EQ(core.SelectedCube, 2);
    // Corner2 is the cube's first corner, Corner1 its second.
    EXPECT_EQ(core.Corner2X, 5);
    EXPECT_EQ(core.Corner1X, 2);
    EXPECT_EQ(core.BoxMinX, 2);
    EXPECT_EQ(core.BoxMaxX, 5);
    EXPECT_EQ(core.BoxMinZ, 1);
    EXPECT_EQ(core.BoxMaxZ, 3);
    EXPECT_TRUE(core.Controls.SpeedButton5.Down); // an erase cube
    EXPECT_FALSE(core.Controls.SpeedButton4.Down);
    EXPECT_EQ(core.ActiveColour, 50);
    // View 2 (X, Y): border of X 2..5 by Y 2..4.
    EXPECT_EQ(core.Outlines[2].Count, 2 * 4 + 2 * 3 - 4);
}

TEST_F(EditorCubesABC, editCubeWritesTheReshapedBoxBack) {
    core.SpeedButton3Click();
    core.selectCubeListEntry(2); // cube C, reserved bytes 7, 8
    core.BoxMinX = 3;            // as a handle drag would
    core.setDrawDown(true);
    core.cnvPaletteMouseUp(150, 152, 158, 153); // colour 255
    core.EditCube1Click();
    EXPECT_EQ(core.Project.Cubes[3], (TCube{3, 8, 8, 9, 9, 9, 255, 1, {7, 8}}));
    EXPECT_EQ(core.Project.Cubes[1], a);
    EXPECT_EQ(core.SelectedCube, 3);
    EXPECT_TRUE(core.BoxDefined);
    EXPECT_TRUE(core.Controls.EditCube1.Enabled);
    EXPECT_EQ(grid().GetVoxel(3, 8, 8).Colour, 255);
}

TEST_F(EditorCubesABC, deleteKeepsTheOrderOfTheOthers) {
    struct Case {
        int entry;
        std::vector<TCube> left;
    };
    for (const Case& cs : {Case{0, {b, c}}, Case{1, {a, c}}, Case{2, {a, b}}}) {
        setCubes(core, {a, b, c});
        core.SpeedButton3Click();
        core.selectCubeListEntry(cs.entry);
        core.SpeedButton6Click();
        EXPECT_EQ(core.Project.Count, 2) << cs.entry;
        EXPECT_EQ(remaining(), cs.left) << cs.entry;
        EXPECT_EQ(core.Controls.ComboBox1.Items, (std::vector<std::string>{"Cube 1", "Cube 2"}));
        EXPECT_EQ(core.SelectedCube, 1);
        EXPECT_EQ(core.Project.Cubes.size(), 3u);
    }
}

TEST_F(EditorCubesABC, deletingTheOnlyCubeReturnsToCubeMode) {
    setCubes(core, {a});
    core.SpeedButton3Click();
    core.SpeedButton6Click();
    EXPECT_EQ(core.Project.Count, 0);
    const ControlState& ctl = core.Controls;
    EXPECT_FALSE(ctl.ComboBox1.Visible || ctl.SpeedButton6.Visible || ctl.EditCube1.Visible);
    EXPECT_TRUE(ctl.CreateCube1.Visible);
    EXPECT_FALSE(ctl.CreateCube1.Enabled);
    EXPECT_TRUE(ctl.SpeedButton2.Down);
    EXPECT_EQ(usedCells(grid()), 0);
    // A further Delete has nothing to delete.
    core.SpeedButton6Click();
    EXPECT_EQ(core.Project.Count, 0);
}

TEST_F(EditorCubesABC, cubeModeHidesTheListAndPutsDrawDown) {
    core.SpeedButton3Click();
    core.selectCubeListEntry(1); // erase cube: Erase down
    core.SpeedButton2Click();
    const ControlState& ctl = core.Controls;
    EXPECT_FALSE(core.BoxDefined);
    EXPECT_FALSE(ctl.ComboBox1.Visible);
    EXPECT_EQ(ctl.ComboBox1.Items.size(), 3u); // the entries stay
    EXPECT_FALSE(ctl.EditCube1.Visible || ctl.SpeedButton6.Visible);
    EXPECT_TRUE(ctl.CreateCube1.Visible);
    EXPECT_FALSE(ctl.CreateCube1.Enabled);
    EXPECT_TRUE(ctl.SpeedButton4.Down);
    EXPECT_EQ(core.Outlines[1].Count, 0);
}

TEST_F(EditorCubesABC, newAndOpenReturnToCubeMode) {
    core.SpeedButton3Click();
    core.selectCubeListEntry(2);
    newVoxel();
    EXPECT_TRUE(core.Controls.SpeedButton2.Down);
    EXPECT_FALSE(core.Controls.ComboBox1.Visible);
    EXPECT_EQ(core.Project.Count, 0);
    // Edit Cube and Delete Cube have no cube to act on.
    core.EditCube1Click();
    core.SpeedButton6Click();
    EXPECT_EQ(core.Project.Count, 0);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(EditorCubes, boxPushedOutsideTheGridIsNotStored) {
    // A box 3 cells wide along X at the left edge, then moved past it.
    dragCells(core, 2, 0, 4, 2, 6);
    auto [x, y] = pixelOf(core, 2, 1, 5);
    core.viewMouseDown(2, MouseButton::Left, x, y); // the middle: handle 1
    EXPECT_EQ(core.GrabbedHandle, 1);
    auto [x0, y0] = pixelOf(core, 2, 0, 5);
    core.viewMouseMove(2, x0, y0);
    core.viewMouseUp(2, MouseButton::Left, x0, y0);
    EXPECT_EQ(core.BoxMinX, -1);
    core.CreateCube1Click();
    EXPECT_EQ(core.Project.Count, 0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].Text.find("outside"), std::string::npos);
    EXPECT_TRUE(core.BoxDefined); // the box stays for the user to move back

    // The same for Edit Cube.
    setCubes(core, {cube(0, 0, 0, 2, 2, 2, 9)});
    core.buildvxl();
    core.SpeedButton3Click();
    core.BoxMaxZ = 10;
    core.EditCube1Click();
    EXPECT_EQ(core.Project.Cubes[1], cube(0, 0, 0, 2, 2, 2, 9));
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

} // namespace
