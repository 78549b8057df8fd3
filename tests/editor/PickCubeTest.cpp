// Finding a cube in the list: "Pick Cube" (Ctrl+click in a slice view, Edit
// Mode) and "Go to Cube..." (Ctrl+G), run through their command table entries.

#include "CommandTable.h"
#include "FakeDialogs.h"
#include "RunCommand.h"

#include <gtest/gtest.h>

namespace {

// A slab, a block standing on it, a post inside the block (later, so it wins
// where they overlap), an erase cube boring through everything and one
// carving a dent into the slab's top. Seen from the top (view 2).
const std::vector<Cube> kCubes = {
    Cube{0, 0, 0, 9, 9, 4, 40, 1, {}}, Cube{2, 2, 0, 5, 5, 6, 50, 1, {}},
    Cube{4, 4, 0, 4, 4, 6, 60, 1, {}}, Cube{3, 3, 0, 3, 3, 9, 0, 0, {}},
    Cube{7, 7, 3, 7, 7, 4, 0, 0, {}},
};

struct PickFixture : EditorFixture {
    NoWindow window;
    PickFixture() {
        EXPECT_TRUE(openCubes(kCubes));
        for (int view = 0; view < 3; ++view)
            core.views().setViewBoxSize(view, 300, 200);
    }
    // Ctrl+click on the middle of the top view's image cell showing column
    // (x, y): view 2 shows X = 9 - column and Y = 9 - row after Open.
    void pickFromTop(int32_t x, int32_t y) {
        const SliceViewport& viewport = core.views().viewport(2);
        CommandInput in{window};
        in.View = 2;
        in.X = viewport.OffsetX + (9 - x) * viewport.Zoom + viewport.Zoom / 2;
        in.Y = viewport.OffsetY + (9 - y) * viewport.Zoom + viewport.Zoom / 2;
        commandTable()[static_cast<std::size_t>(commandIndex("view.pickCube"))].Run(core, in);
    }
    void run(const char* id) {
        commandTable()[static_cast<std::size_t>(commandIndex(id))].Run(core, CommandInput{window});
    }
};

TEST(PickCube, selectsTheLastCubeThatPaintsOrErasesTheClickedCell) {
    PickFixture f;
    f.core.edit().enterEditMode();
    const struct {
        const char* name;
        int32_t x, y;
        int32_t cube;
    } cases[] = {
        {"the slab", 0, 9, 0},
        {"the block over the slab", 2, 5, 1},
        {"the post, later than the block", 4, 4, 2},
        {"the bore shows nothing: the erase cube", 3, 3, 3},
        {"the dent's floor: the slab that paints it", 7, 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.pickFromTop(c.x, c.y);
        EXPECT_EQ(f.core.edit().selectedCube(), c.cube);
        const Cube& cube = kCubes[static_cast<std::size_t>(c.cube)];
        const VoxelBox& box = f.core.box().box();
        EXPECT_EQ((std::array{box.MinX, box.MinY, box.MinZ, box.MaxX, box.MaxY, box.MaxZ}),
                  (std::array{cube.X1, cube.Y1, cube.Z1, cube.X2, cube.Y2, cube.Z2}));
        EXPECT_EQ(f.core.colours().activeColour(), cube.Colour);
        EXPECT_EQ(f.core.edit().drawing(), cube.Draw != 0);
    }
    EXPECT_FALSE(f.core.project().history().canUndo()); // picking changes no cube
}

TEST(PickCube, offTheImageAndInCubeModeNothingChanges) {
    PickFixture f;
    f.core.edit().enterEditMode();
    f.core.edit().selectCube(4);
    f.pickFromTop(-3, 4); // right of the image
    EXPECT_EQ(f.core.edit().selectedCube(), 4);

    PickFixture cubeMode;
    EXPECT_FALSE(cubeMode.core.controls().command("view.pickCube").Enabled);
    cubeMode.pickFromTop(4, 4);
    EXPECT_EQ(cubeMode.core.edit().mode(), EditorMode::Cube);
    EXPECT_EQ(cubeMode.core.edit().selectedCube(), kNoCube);
    EXPECT_FALSE(cubeMode.core.box().started());
}

TEST(GoToCube, selectsTheNumberedCubeInEditModeAndIgnoresCancelAndStrayNumbers) {
    PickFixture f;
    f.dialogs.cubeNumberAnswers = {4, std::nullopt, 6, 0, 5};
    f.run("edit.goToCube"); // from Cube Mode
    EXPECT_EQ(f.core.edit().mode(), EditorMode::Edit);
    EXPECT_EQ(f.core.edit().selectedCube(), 3); // the list labels count from 1
    EXPECT_EQ(f.core.colours().activeColour(), 0);
    EXPECT_FALSE(f.core.edit().drawing());
    for (int n = 0; n < 3; ++n) { // cancelled, past the end, 0
        f.run("edit.goToCube");
        EXPECT_EQ(f.core.edit().selectedCube(), 3);
    }
    f.run("edit.goToCube");
    EXPECT_EQ(f.core.edit().selectedCube(), 4);
    EXPECT_EQ(f.dialogs.cubeNumberAsked,
              (std::vector<std::pair<int, int>>{{5, 1}, {5, 4}, {5, 4}, {5, 4}, {5, 4}}));
}

} // namespace
