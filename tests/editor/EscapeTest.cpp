// Escape, Undo and Redo against a gesture in progress and the user's Draw or
// Erase: Escape ends a drag as its release would and leaves a box that can
// become a cube; none of them puts Draw down where the user chose Erase.

#include "CommandTable.h"
#include "FakeDialogs.h"
#include "RunCommand.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

class Escape : public ::testing::Test, public EditorFixture {
protected:
    bool enabled(const char* id) const { return core.controls().command(id).Enabled; }
    std::array<int32_t, 6> box() const {
        const VoxelBox& b = core.box().box();
        return {b.MinX, b.MinY, b.MinZ, b.MaxX, b.MaxY, b.MaxZ};
    }
    void press(int view, int32_t u, int32_t v) {
        const auto [x, y] = pixelOf(core, view, u, v);
        core.pointer().pointerPressed(view, MouseButton::Left, x, y);
    }
    void move(int view, int32_t u, int32_t v) {
        const auto [x, y] = pixelOf(core, view, u, v);
        core.pointer().pointerMoved(view, x, y);
    }
    void release(int view, int32_t u, int32_t v) {
        const auto [x, y] = pixelOf(core, view, u, v);
        core.pointer().pointerReleased(view, MouseButton::Left, x, y);
    }
};

TEST_F(Escape, whileDrawingEndsTheDragAndTheBoxBecomesACube) {
    newVoxel();
    press(2, 1, 2); // SliceAlongZ: X and Y, the box across the whole Z
    move(2, 4, 6);
    runTableCommand(core, "edit.escape");
    EXPECT_FALSE(core.box().dragging());
    EXPECT_TRUE(core.box().defined());
    EXPECT_EQ(box(), (std::array<int32_t, 6>{1, 2, 0, 4, 6, 9}));
    EXPECT_EQ(core.controls().StatusPanels[0], "Width:5 Height:10 Depth:4");
    // The button still held: its moves and its release change nothing.
    move(2, 8, 8);
    release(2, 8, 8);
    EXPECT_EQ(box(), (std::array<int32_t, 6>{1, 2, 0, 4, 6, 9}));
    ASSERT_TRUE(enabled("edit.createCube"));
    runTableCommand(core, "edit.createCube");
    ASSERT_EQ(core.cubes().Cubes.size(), 1u);
    const Cube& cube = core.cubes().Cubes[0];
    EXPECT_EQ((std::array{cube.X1, cube.Y1, cube.Z1, cube.X2, cube.Y2, cube.Z2}),
              (std::array<int32_t, 6>{1, 2, 0, 4, 6, 9}));

    // Without a drag Escape drops the box, as it did.
    dragCells(core, 2, 1, 1, 2, 2);
    runTableCommand(core, "edit.escape");
    EXPECT_FALSE(core.box().defined());
    EXPECT_FALSE(enabled("edit.createCube"));
}

TEST_F(Escape, whileDraggingAHandleEndsTheDragInOrderAndKeepsEditMode) {
    ASSERT_TRUE(openCubes({Cube{2, 2, 0, 5, 5, 9, 40, 1, {}}}));
    core.edit().enterEditMode();
    press(2, 2, 3); // the edge at X 2 (handle 3), dragged past X 5
    move(2, 7, 3);
    runTableCommand(core, "edit.escape");
    EXPECT_FALSE(core.box().dragging());
    EXPECT_EQ(core.edit().mode(), EditorMode::Edit);
    EXPECT_EQ(box(), (std::array<int32_t, 6>{5, 2, 0, 7, 5, 9}));
    runTableCommand(core, "edit.editCube");
    EXPECT_EQ(core.cubes().Cubes[0].X1, 5);
    EXPECT_EQ(core.cubes().Cubes[0].X2, 7);
}

TEST_F(Escape, escapeUndoAndRedoKeepEraseAsTheUserSetIt) {
    const struct {
        const char* name;
        bool editMode; // from Edit Mode, where a Draw cube is shown
        const char* command;
    } cases[] = {
        {"Escape from Cube Mode with a box", false, "edit.escape"},
        {"Escape from Edit Mode", true, "edit.escape"},
        {"Undo", false, "edit.undo"},
        {"Undo from Edit Mode", true, "edit.undo"},
        {"Redo", false, "edit.redo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        newVoxel(); // keeps the last case's Erase
        runTableCommand(core, "tools.draw");
        dragCells(core, 2, 1, 1, 3, 3);
        runTableCommand(core, "edit.createCube"); // a Draw cube
        runTableCommand(core, "tools.erase");     // Erase
        if (std::string(c.command) == "edit.redo")
            runTableCommand(core, "edit.undo");
        dragCells(core, 2, 1, 1, 2, 2);
        if (c.editMode) {
            runTableCommand(core, "tools.editMode");
            ASSERT_TRUE(core.edit().drawing()) << "the selected Draw cube shows Draw";
        }
        runTableCommand(core, c.command);
        EXPECT_EQ(core.edit().mode(), EditorMode::Cube);
        EXPECT_FALSE(core.edit().drawing());
        EXPECT_TRUE(core.controls().command("tools.erase").Checked);
    }
    // The Cube Mode button still puts Draw down.
    runTableCommand(core, "tools.cubeMode");
    EXPECT_TRUE(core.edit().drawing());
}

} // namespace
