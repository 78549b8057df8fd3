// Edit > Undo and Edit > Redo over Create Cube, Edit Cube and Delete Cube.

#include "CubeListEntries.h"
#include "FakeDialogs.h"
#include "RunCommand.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Grid = std::vector<uint32_t>;

// Checks that a command which changes the project is undone and redone as one step, by comparing
// grids, cube lists and command states. The fixture starts its tests from a fresh New, so core is
// editable and its history empty. Its helpers go the way a user would: choose the mode, draw or
// select, then run the command, and only that last call adds a step. The caption test instead
// builds its own EditorFixture for each case and runs the commands by id.
class EditorUndo : public ::testing::Test, public EditorFixture {
protected:
    void SetUp() override { newVoxel(); }
    // Returns a copy, so a stored grid stays as it was while later commands change the section.
    Grid grid() const { return core.currentSection().Data; }
    // A box over X x1..x2, Y y1..y2 (all of Z) drawn in SliceAlongZ, made a cube.
    void createCube(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        dragCells(core, 2, x1, y1, x2, y2);
        core.edit().createCubeFromBox();
    }
    // Edit Mode, cube number entry + 1 gets box minimum X minX, the colour
    // picked at panel point (px, py) and Draw or Erase.
    void editCube(int entry, int32_t minX, int32_t px, int32_t py, bool draw) {
        // The mode comes first and the selection next: selecting puts the cube's bounds into the
        // box, whose MinX is where the drag below begins.
        core.edit().enterEditMode();
        core.edit().selectCube(entry);
        // The face X = minimum dragged in SliceAlongY (X, Z), where boxes span all of Z.
        dragHandle(core, 1, core.box().box().MinX, 5, minX, 5);
        core.edit().setDrawing(draw);
        core.colours().pickPaletteColour(px, py, 158, 153);
        // Box, Draw or Erase and colour are only pending until this call writes them to the cube
        // together, as a single undo step.
        core.edit().editSelectedCube();
    }
    void deleteCube(int entry) {
        core.edit().enterEditMode();
        core.edit().selectCube(entry);
        core.edit().deleteSelectedCube();
    }
    bool undoEnabled() const { return core.controls().command("edit.undo").Enabled; }
    bool redoEnabled() const { return core.controls().command("edit.redo").Enabled; }
};

TEST_F(EditorUndo, undoAndRedoWalkThroughEveryIntermediateGrid) {
    // Entry 0 is the state before any command, so grids[i] is the state after step i. The counts
    // run 0, 1, 2, 3, 3, 3, 2, 3.
    std::vector<Grid> grids{grid()};
    std::vector<std::size_t> counts{0};
    const auto step = [&] {
        grids.push_back(grid());
        counts.push_back(core.cubes().Cubes.size());
    };
    createCube(0, 0, 4, 4);
    step();
    createCube(3, 3, 8, 6);
    step();
    core.edit().setDrawing(false);
    createCube(1, 1, 2, 9); // an erase cube
    step();
    editCube(0, 2, 25, 2, true); // cube 1 moves and takes colour 32
    step();
    editCube(2, 0, 150, 152, false);
    step();
    deleteCube(1);
    step();
    core.edit().enterCubeMode(); // back to Cube Mode: no change of the list
    createCube(9, 9, 9, 9);
    step();
    // Two equal neighbours would let an undo or redo that does nothing pass the comparisons below.
    for (std::size_t i = 1; i < grids.size(); ++i)
        ASSERT_NE(grids[i], grids[i - 1]) << "step " << i << " changed nothing";

    // Walks back from the newest state: with 8 grids i goes from 7 to 1, and each undo must land
    // on grids[i - 1]. Stopping at i > 0 keeps the unsigned index from wrapping.
    for (std::size_t i = grids.size() - 1; i > 0; --i) {
        ASSERT_TRUE(undoEnabled());
        core.edit().undo();
        EXPECT_EQ(grid(), grids[i - 1]) << "undo to step " << i - 1;
        EXPECT_EQ(core.cubes().Cubes.size(), counts[i - 1]);
        EXPECT_TRUE(redoEnabled());
    }
    EXPECT_FALSE(undoEnabled());
    core.edit().undo(); // nothing left: changes nothing
    EXPECT_EQ(grid(), grids.front());

    for (std::size_t i = 1; i < grids.size(); ++i) {
        ASSERT_TRUE(redoEnabled());
        core.edit().redo();
        EXPECT_EQ(grid(), grids[i]) << "redo to step " << i;
        EXPECT_EQ(core.cubes().Cubes.size(), counts[i]);
    }
    EXPECT_FALSE(redoEnabled());
    EXPECT_TRUE(undoEnabled());
}

TEST_F(EditorUndo, aCommandAfterUndoDropsTheRedoBranch) {
    createCube(0, 0, 1, 1);
    createCube(2, 2, 3, 3);
    core.edit().undo();
    ASSERT_TRUE(redoEnabled());
    createCube(5, 5, 6, 6);
    EXPECT_FALSE(redoEnabled());
    // With the branch gone this does nothing. Had it survived, the cube starting at X 2 would come
    // back.
    core.edit().redo();
    ASSERT_EQ(core.cubes().Cubes.size(), 2u);
    EXPECT_EQ(core.cubes().Cubes[1].X1, 5);
    core.edit().undo();
    core.edit().undo();
    EXPECT_EQ(core.cubes().Cubes.size(), 0u);
    EXPECT_FALSE(undoEnabled());
}

TEST_F(EditorUndo, undoReturnsToCubeModeWithNoBoxAndRepaints) {
    createCube(0, 0, 4, 4);
    createCube(5, 5, 6, 6);
    core.edit().enterEditMode();
    // Selects the very cube that the undo will remove, to show that the box is not left on it.
    core.edit().selectCube(1);
    ASSERT_TRUE(core.box().defined());
    const RepaintCounters before = core.repaints();
    core.edit().undo();
    EXPECT_EQ(core.cubes().Cubes.size(), 1u);
    EXPECT_FALSE(core.box().defined());
    EXPECT_TRUE(core.controls().command("tools.cubeMode").Checked);
    EXPECT_FALSE(core.controls().command("tools.editMode").Checked);
    EXPECT_FALSE(core.controls().CubeListBox.Visible);
    EXPECT_FALSE(core.controls().command("tools.deleteCube").Visible);
    EXPECT_TRUE(core.controls().command("sliceView.createCube").Visible);
    EXPECT_FALSE(core.controls().command("sliceView.createCube").Enabled);
    EXPECT_FALSE(core.controls().command("sliceView.editCube").Visible);
    for (int view = 0; view < kSliceViews; ++view)
        EXPECT_TRUE(core.box().outlines()[view].Cells.empty());
    EXPECT_GT(core.repaints().Views, before.Views);
    EXPECT_GT(core.repaints().Preview, before.Preview);
    // Edit Mode lists the restored cubes.
    core.edit().enterEditMode();
    EXPECT_EQ(cubeListEntries(core.controls()), std::vector<std::string>{"Cube 1"});
}

TEST_F(EditorUndo, onlyCommandsThatChangeTheListRecord) {
    EXPECT_FALSE(undoEnabled());
    EXPECT_FALSE(redoEnabled());
    core.edit().createCubeFromBox(); // disabled: no box drawn
    EXPECT_FALSE(undoEnabled());

    createCube(0, 0, 4, 4);
    core.edit().undo();
    ASSERT_FALSE(undoEnabled());
    // Repeated redo and undo only move along the history; if either recorded a step, the single
    // undo below would not empty the list.
    core.edit().redo();
    core.edit().undo();
    core.edit().redo(); // one cube, one step to undo
    // Edit Cube that stores the cube as it was changes nothing.
    core.edit().enterEditMode();
    core.edit().selectCube(0);
    // If this recorded a step, the undo after it would only take that back and one cube would
    // remain.
    core.edit().editSelectedCube();
    core.edit().undo();
    EXPECT_EQ(core.cubes().Cubes.size(), 0u);
    EXPECT_FALSE(undoEnabled());

    // A box pushed outside the grid is refused with a message: no step.
    core.edit().redo();
    core.edit().enterEditMode();
    core.edit().selectCube(0);
    // The middle handle in SliceAlongY re-centres the 5-wide box on X 8: X 6..10.
    dragHandle(core, 1, 2, 4, 8, 4);
    // Cells run from 0 to 9, so MaxX 10 is one past the edge. Moving the centre from 2 to 8
    // shifted the old X 0..4 by 6.
    ASSERT_EQ(core.box().box().MaxX, 10);
    const std::size_t messages = dialogs.messages.size();
    core.edit().editSelectedCube();
    EXPECT_EQ(dialogs.messages.size(), messages + 1);
    // Goes straight back to before the cube was created, since the refused edit left nothing to
    // undo.
    core.edit().undo();
    EXPECT_EQ(core.cubes().Cubes.size(), 0u);
    EXPECT_FALSE(undoEnabled());
}

TEST_F(EditorUndo, newAndOpenClearTheHistory) {
    createCube(0, 0, 4, 4);
    createCube(1, 1, 2, 2);
    core.edit().undo();
    // Both directions must hold a step first, or the checks after New would prove nothing.
    ASSERT_TRUE(undoEnabled() && redoEnabled());
    newVoxel();
    EXPECT_FALSE(undoEnabled());
    EXPECT_FALSE(redoEnabled());
    core.edit().undo();
    EXPECT_EQ(core.cubes().Cubes.size(), 0u);

    createCube(0, 0, 4, 4);
    // The answer is queued before saveAs asks for it. The file then holds one cube, and the second
    // is added only to the open project.
    dialogs.saveAnswers.push_back(path("one.svxl"));
    core.files().saveAs();
    createCube(1, 1, 2, 2);
    ASSERT_TRUE(open(path("one.svxl")));
    EXPECT_FALSE(undoEnabled());
    // Must do nothing: the one cube now in the list came from the file, not from a command.
    core.edit().undo();
    EXPECT_EQ(core.cubes().Cubes.size(), 1u);

    // A project that cannot be read leaves the current one and its history.
    createCube(1, 1, 2, 2);
    EXPECT_FALSE(open(path("missing.svxl")));
    EXPECT_TRUE(undoEnabled());
}

TEST_F(EditorUndo, undoIsDisabledWhileNotEditable) {
    // A separate core is needed because SetUp has already made the fixture's own one editable.
    FakeDialogs freshDialogs;
    EditorCore fresh(freshDialogs);
    EXPECT_FALSE(fresh.controls().command("edit.undo").Enabled);
    EXPECT_FALSE(fresh.controls().command("edit.redo").Enabled);
    fresh.edit().undo();
    fresh.edit().redo();
    EXPECT_EQ(fresh.cubes().Cubes.size(), 0u);
    EXPECT_FALSE(fresh.isEditable());
}

// Every command that makes an undo step names it as its menu item does, and
// Edit shows the name in its Undo caption, then in Redo once undone.
TEST(EditorUndoCaptions, everyStepIsNamedAfterItsCommand) {
    const Cube red{0, 0, 0, 5, 5, 5, 40, 1, {}};
    const Cube blue{2, 2, 2, 3, 3, 8, 50, 1, {}};
    struct Case {
        const char* id;
        const char* name;
        // Gets the editor to where the command runs and scripts its dialog.
        std::function<void(EditorFixture&)> reach;
    };
    // Opens a project with red as entry 0 and blue as entry 1 and selects one of them. Move Cube
    // Up takes entry 1 and Move Cube Down entry 0, so that there is a neighbour to pass. A failing
    // ASSERT_TRUE returns from this lambda alone, not from the test.
    const auto cubeSelected = [&](EditorFixture& f, int32_t cube) {
        ASSERT_TRUE(f.openCubes({red, blue}));
        f.core.edit().enterEditMode();
        f.core.edit().selectCube(cube);
    };
    const auto sectionAnswer = [](EditorFixture& f, const char* name) {
        // 6, 7 and 8 differ from the ten cells New gives, so Resize Section has a real change to
        // make.
        f.dialogs.sectionDialogAnswers.push_back(SectionDialogAnswer{name, 6, 7, 8});
    };
    const Case cases[] = {
        {"edit.createCube", "Create Cube",
         [](EditorFixture& f) {
             f.newVoxel();
             dragCells(f.core, 2, 1, 1, 3, 4);
         }},
        {"edit.editCube", "Edit Cube",
         [&](EditorFixture& f) {
             cubeSelected(f, 0);
             // Cube 0 has colour 40. Without a different colour the edit would store the cube
             // unchanged, and that records no step.
             f.core.colours().setActiveColour(77);
         }},
        {"edit.deleteCube", "Delete Cube", [&](EditorFixture& f) { cubeSelected(f, 0); }},
        {"edit.duplicateCube", "Duplicate Cube", [&](EditorFixture& f) { cubeSelected(f, 0); }},
        {"edit.mirrorCopyAcrossZ", "Mirror Copy", [&](EditorFixture& f) { cubeSelected(f, 1); }},
        {"edit.moveCubeUp", "Move Cube Up", [&](EditorFixture& f) { cubeSelected(f, 1); }},
        {"edit.moveCubeDown", "Move Cube Down", [&](EditorFixture& f) { cubeSelected(f, 0); }},
        {"sections.new", "New Section",
         [&](EditorFixture& f) {
             f.newVoxel();
             sectionAnswer(f, "arm");
         }},
        {"sections.duplicate", "Duplicate Section",
         [&](EditorFixture& f) {
             f.newVoxel();
             sectionAnswer(f, "twin");
         }},
        {"sections.rename", "Rename Section",
         [&](EditorFixture& f) {
             f.newVoxel();
             sectionAnswer(f, "body");
         }},
        {"sections.resize", "Resize Section",
         [&](EditorFixture& f) {
             f.newVoxel();
             sectionAnswer(f, "");
         }},
        {"sections.delete", "Delete Section",
         [&](EditorFixture& f) {
             f.newVoxel();
             sectionAnswer(f, "arm");
             // Adds a second section for Delete Section to work on; this also leaves an earlier
             // step in the history.
             f.core.sections().newSection();
         }},
        {"sections.moveUp", "Move Section Up",
         [&](EditorFixture& f) {
             f.newVoxel();
             sectionAnswer(f, "arm");
             f.core.sections().newSection();
         }},
        {"sections.moveDown", "Move Section Down",
         [&](EditorFixture& f) {
             f.newVoxel();
             sectionAnswer(f, "arm");
             f.core.sections().newSection();
             f.core.sections().selectSection(0);
         }},
        {"motion.addFrame", "Add Frame", [](EditorFixture& f) { f.newVoxel(); }},
        {"sections.sitOnGround", "Sit on the Ground", [](EditorFixture& f) { f.newVoxel(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EditorFixture f;
        c.reach(f);
        // A copy of the caption before the command. For sections.delete it already reads Undo New
        // Section, changes to Undo Delete Section and must read Undo New Section again once
        // undone.
        const std::string undoBefore = f.core.controls().command("edit.undo").Text;
        runTableCommand(f.core, c.id);
        EXPECT_EQ(f.core.controls().command("edit.undo").Text, std::string("Undo ") + c.name);
        EXPECT_NE(undoBefore, f.core.controls().command("edit.undo").Text);
        f.core.edit().undo();
        EXPECT_EQ(f.core.controls().command("edit.redo").Text, std::string("Redo ") + c.name);
        EXPECT_EQ(f.core.controls().command("edit.undo").Text, undoBefore);
    }
}

} // namespace
