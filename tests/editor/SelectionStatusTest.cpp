// The status bar's box size follows the selected cube, however it was
// selected (Go to Cube, Pick Cube, the cube list), and is emptied when Undo
// or Redo leaves no cube selected.

#include "CommandTable.h"
#include "FakeDialogs.h"
#include "RunCommand.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Width is the Y extent, Height the Z extent and Depth the X extent.
const std::vector<Cube> kCubes = {
    Cube{0, 0, 0, 38, 11, 68, 40, 1, {}}, // Width:12 Height:69 Depth:39
    Cube{4, 4, 4, 5, 12, 10, 50, 1, {}},  // Width:9 Height:7 Depth:2
    Cube{7, 7, 7, 7, 7, 7, 60, 1, {}},    // one cell: no size
};

struct StatusFixture : EditorFixture {
    NoWindow window;
    StatusFixture() {
        EXPECT_TRUE(openCubes(kCubes, 80, 80, 80));
        for (int view = 0; view < 3; ++view)
            core.views().setViewBoxSize(view, 300, 200);
    }
    std::string size() const { return core.controls().StatusPanels[0]; }
};

TEST(SelectionStatus, followsTheCubeGoToCubePickCubeAndTheListSelect) {
    StatusFixture f;
    // A drawn box first leaves its own size in the panel.
    dragCells(f.core, 2, 1, 1, 3, 3);
    ASSERT_EQ(f.size(), "Width:3 Height:80 Depth:3");

    f.dialogs.cubeNumberAnswers = {1};
    runTableCommand(f.core, "edit.goToCube");
    EXPECT_EQ(f.size(), "Width:12 Height:69 Depth:39");

    f.core.edit().selectCube(1); // the cube list
    EXPECT_EQ(f.size(), "Width:9 Height:7 Depth:2");

    f.core.edit().selectCube(2);
    EXPECT_EQ(f.size(), "") << "a one-cell box has no size, as a drawn one";

    // Pick Cube: the top view's image cell showing X 4, Y 12 (the second cube alone).
    const SliceViewport& viewport = f.core.views().viewport(2);
    CommandInput in{f.window};
    in.View = 2;
    in.X = viewport.OffsetX + (79 - 4) * viewport.Zoom + viewport.Zoom / 2;
    in.Y = viewport.OffsetY + (79 - 12) * viewport.Zoom + viewport.Zoom / 2;
    commandTable()[static_cast<std::size_t>(commandIndex("view.pickCube"))].Run(f.core, in);
    ASSERT_EQ(f.core.edit().selectedCube(), 1);
    EXPECT_EQ(f.size(), "Width:9 Height:7 Depth:2");
}

TEST(SelectionStatus, undoAndRedoLeaveNoCubeSelectedAndNoOldSize) {
    StatusFixture f;
    f.core.edit().enterEditMode();
    runTableCommand(f.core, "edit.duplicateCube");
    ASSERT_EQ(f.size(), "Width:12 Height:69 Depth:39");
    for (const char* id : {"edit.undo", "edit.redo"}) {
        SCOPED_TRACE(id);
        runTableCommand(f.core, id);
        EXPECT_EQ(f.core.edit().selectedCube(), kNoCube);
        EXPECT_EQ(f.size(), "");
    }
}

} // namespace
