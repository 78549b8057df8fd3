// Duplicating and reordering cubes: one undo step each, rebuilt, checked.

#include "FakeDialogs.h"
#include "OverlappingCubes.h"

#include <gtest/gtest.h>

namespace {

// Checks how the order of the cube list shapes the grid, the selection and the controls. The
// fixture opens three overlapping cubes and enters Edit Mode; a test then sends commands through
// core and reads the results back from the same core. listOf returns a copy of the list and
// colourAt reads one cell of the built grid, so list and grid are checked separately. Selection
// and undo history carry over from command to command, so the order of calls within a test
// matters.
std::vector<Cube> listOf(const EditorCore& core) {
    return core.cubes().Cubes;
}

uint8_t colourAt(const EditorCore& core, int x, int y, int z) {
    return core.currentSection().getVoxel(x, y, z).Colour;
}

class CubeOrder : public ::testing::Test, public EditorFixture {
protected:
    void SetUp() override {
        // The list is red at 0, blue at 1 and the erasing cube at 2; the indices in the tests
        // count on this order.
        ASSERT_TRUE(openCubes({kRed, kBlue, kHole}));
        core.edit().enterEditMode();
    }
};

TEST_F(CubeOrder, movingACubeChangesWhichWinsTheOverlapAndUndoesInOneStep) {
    EXPECT_EQ(colourAt(core, 5, 5, 5), 50); // blue, later, wins
    core.edit().selectCube(1);              // blue
    // Blue goes from place 1 to 0, which leaves red as the later cube, so the shared cell turns
    // from 50 to 40.
    core.edit().moveSelectedCube(-1);
    EXPECT_EQ(listOf(core), (std::vector<Cube>{kBlue, kRed, kHole}));
    EXPECT_EQ(core.edit().selectedCube(), 0); // the moved cube stays selected
    EXPECT_EQ(colourAt(core, 5, 5, 5), 40);
    EXPECT_TRUE(core.files().hasUnsavedChanges());

    core.edit().undo();
    EXPECT_EQ(listOf(core), (std::vector<Cube>{kRed, kBlue, kHole}));
    EXPECT_EQ(colourAt(core, 5, 5, 5), 50);
    // Nothing is left to undo after one undo, which shows that the move was recorded as a single
    // step.
    EXPECT_FALSE(core.project().history().canUndo());
    EXPECT_FALSE(core.files().hasUnsavedChanges());
    core.edit().redo();
    EXPECT_EQ(listOf(core), (std::vector<Cube>{kBlue, kRed, kHole}));
    EXPECT_EQ(colourAt(core, 5, 5, 5), 40);

    // The erasing cube moved first no longer erases: blue fills the cell again.
    core.edit().enterEditMode();
    core.edit().selectCube(2);
    // The selection follows the cube, so the second call moves the same one: {blue, red, hole}
    // becomes {blue, hole, red}, then {hole, blue, red}.
    core.edit().moveSelectedCube(-1);
    core.edit().moveSelectedCube(-1);
    EXPECT_EQ(listOf(core), (std::vector<Cube>{kHole, kBlue, kRed}));
    EXPECT_EQ(core.edit().selectedCube(), 0);
    EXPECT_TRUE(core.currentSection().getVoxel(4, 4, 4).Used);
}

TEST_F(CubeOrder, movesPastEitherEndAreRefusedWithoutAStep) {
    core.edit().selectCube(0);
    core.edit().moveSelectedCube(-1);
    core.edit().selectCube(2);
    core.edit().moveSelectedCube(1);
    EXPECT_EQ(listOf(core), (std::vector<Cube>{kRed, kBlue, kHole}));
    EXPECT_FALSE(core.project().history().canUndo());
    // The editor ignores a move past the end without telling the user.
    EXPECT_TRUE(dialogs.messages.empty());
    // This is a copy taken while the last cube is selected; the checks after the next selectCube
    // need a fresh one.
    const ControlState c = core.controls();
    EXPECT_TRUE(c.command("edit.moveCubeUp").Enabled);
    EXPECT_FALSE(c.command("edit.moveCubeDown").Enabled);
    core.edit().selectCube(0);
    EXPECT_FALSE(core.controls().command("edit.moveCubeUp").Enabled);
    EXPECT_TRUE(core.controls().command("edit.moveCubeDown").Enabled);

    // core.project() gives read-only access, hence the cast. Called directly, the project's
    // commands throw for a bad index or target, where the editor's command does nothing.
    VoxelProject& project = const_cast<VoxelProject&>(core.project());
    EXPECT_THROW(project.edit().moveCube(0, -1), std::out_of_range);
    EXPECT_THROW(project.edit().moveCube(2, 1), std::out_of_range);
    EXPECT_THROW(project.edit().moveCube(-1, 1), std::out_of_range);
    EXPECT_THROW(project.edit().duplicateCube(3), std::out_of_range);
}

TEST_F(CubeOrder, duplicateInsertsACopyAfterTheSelectedCube) {
    core.edit().selectCube(0);
    core.edit().duplicateSelectedCube();
    EXPECT_EQ(listOf(core), (std::vector<Cube>{kRed, kRed, kBlue, kHole}));
    // The copy went in at place 1, and the selection moves from the original to it.
    EXPECT_EQ(core.edit().selectedCube(), 1);
    EXPECT_EQ(core.controls().CubeListBox.Count, 4);
    EXPECT_EQ(colourAt(core, 5, 5, 5), 50); // blue still wins
    core.edit().undo();
    EXPECT_EQ(listOf(core), (std::vector<Cube>{kRed, kBlue, kHole}));
    core.edit().redo();
    EXPECT_EQ(listOf(core), (std::vector<Cube>{kRed, kRed, kBlue, kHole}));
}

TEST_F(CubeOrder, menuItemsFollowTheModeAndTheToolButtons) {
    struct Expect {
        bool create, edit, del, duplicate;
    };
    const auto check = [&](Expect e) {
        const ControlState c = core.controls();
        EXPECT_EQ(c.command("edit.createCube").Enabled, e.create);
        // The menu item must agree with the button, which counts as available only when it is both
        // visible and enabled.
        EXPECT_EQ(c.command("edit.createCube").Enabled,
                  c.command("sliceView.createCube").Visible &&
                      c.command("sliceView.createCube").Enabled);
        EXPECT_EQ(c.command("edit.editCube").Enabled, e.edit);
        EXPECT_EQ(c.command("edit.deleteCube").Enabled, e.del);
        EXPECT_EQ(c.command("edit.deleteCube").Enabled,
                  c.command("tools.deleteCube").Visible && c.command("tools.deleteCube").Enabled);
        EXPECT_EQ(c.command("edit.duplicateCube").Enabled, e.duplicate);
    };
    check({false, true, true, true}); // Edit Mode, cube 1 selected
    core.edit().enterCubeMode();
    check({false, false, false, false});
    // Create needs a box: the drag supplies one, and creating the cube uses it up, so the item is
    // disabled again afterwards.
    dragCells(core, 2, 0, 0, 2, 2);
    check({true, false, false, false});
    core.edit().createCubeFromBox();
    check({false, false, false, false});
    // The swatches: one per cube, crossed out for the erasing one.
    ASSERT_EQ(core.controls().CubeListBox.Count, 4);
    EXPECT_EQ(core.edit().cubeSwatch(0).Colour, core.palette()[40]);
    EXPECT_FALSE(core.edit().cubeSwatch(0).Erase);
    EXPECT_TRUE(core.edit().cubeSwatch(2).Erase);
    EXPECT_EQ(core.edit().cubeSwatch(3).Colour, core.palette()[16]);
}

} // namespace

namespace {

// The cube list's revision moves whenever an entry's swatch or the count may
// have changed, and only then: a pointer move or a mode change leaves the
// window's list as it is, however long it is.
TEST_F(CubeOrder, theListsRevisionMovesWithTheCubesAndThePaletteOnly) {
    const auto revision = [this] { return core.controls().CubeListBox.Revision; };
    uint64_t seen = revision();
    // Each call also stores the revision it saw, so it reports only changes since the previous
    // call.
    const auto moved = [&] {
        const uint64_t now = revision();
        const bool changed = now != seen;
        seen = now;
        return changed;
    };
    core.pointer().pointerMoved(2, 10, 10);
    core.edit().enterCubeMode();
    core.edit().enterEditMode();
    EXPECT_FALSE(moved());
    core.edit().selectCube(1);
    EXPECT_FALSE(moved());
    core.edit().changeSelectedCube([](VoxelProject& project, int32_t cube) {
        Cube recoloured = project.cube(cube);
        recoloured.Colour = 60;
        project.edit().replaceCube(cube, recoloured);
        return cube;
    });
    EXPECT_TRUE(moved());
    EXPECT_EQ(core.edit().cubeSwatch(1).Colour, core.palette()[60]);
    core.edit().undo();
    EXPECT_TRUE(moved());
    core.edit().redo();
    EXPECT_TRUE(moved());
    // No cube changes here, but the swatches take their colours from the palette, so the revision
    // has to move too.
    core.colours().useDefaultPalette();
    EXPECT_TRUE(moved());
}

} // namespace
