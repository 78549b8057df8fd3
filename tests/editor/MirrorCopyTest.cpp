// Edit > "Mirror Copy across X/Y/Z": the selected cube's mirror image across
// the middle of the grid along an axis (Ctrl+M: Y), added right after it as
// one undo step.

#include "CommandTable.h"
#include "FakeDialogs.h"
#include "RunCommand.h"

#include <gtest/gtest.h>

namespace {

std::vector<Cube> listOf(const EditorCore& core) {
    return core.cubes().Cubes;
}

class MirrorCopy : public ::testing::Test, public EditorFixture {};

TEST_F(MirrorCopy, addsTheImageAcrossTheMiddleRightAfterTheCubeOnEvenAndOddWidths) {
    const Cube erase{1, 1, 2, 3, 3, 4, 0, 0, {9, 8}};
    const Cube red{0, 0, 0, 1, 1, 1, 40, 1, {}};
    struct Case {
        uint8_t sizeY;
        int32_t y1, y2; // the image's corners along Y
    } const cases[] = {{10, 6, 8}, {9, 5, 7}, {4, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.sizeY));
        ASSERT_TRUE(openCubes({erase, red}, 6, c.sizeY, 6));
        core.edit().enterEditMode(); // the first cube selected
        runTableCommand(core, "edit.mirrorCopy");
        Cube image = erase;
        image.Y1 = c.y1;
        image.Y2 = c.y2;
        EXPECT_EQ(listOf(core), (std::vector<Cube>{erase, image, red}));
        EXPECT_EQ(core.edit().selectedCube(), 1); // the copy
        EXPECT_FALSE(core.edit().drawing());
        EXPECT_EQ(core.box().box().MinY, c.y1);
        EXPECT_EQ(core.box().box().MaxY, c.y2);
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

TEST_F(MirrorCopy, eachAxisHasItsCommandMirroringOnlyAlongIt) {
    // A grid of a different size along each axis: 6 x 9 x 4.
    const Cube erase{1, 1, 2, 3, 3, 3, 0, 0, {7}};
    struct Case {
        const char* id;
        Cube image;
    } const cases[] = {
        {"edit.mirrorCopyAcrossX", Cube{2, 1, 2, 4, 3, 3, 0, 0, {7}}},
        {"edit.mirrorCopy", Cube{1, 5, 2, 3, 7, 3, 0, 0, {7}}},
        {"edit.mirrorCopyAcrossZ", Cube{1, 1, 0, 3, 3, 1, 0, 0, {7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(openCubes({erase}, 6, 9, 4));
        core.edit().enterEditMode();
        runTableCommand(core, c.id);
        EXPECT_EQ(listOf(core), (std::vector<Cube>{erase, c.image}));
        EXPECT_EQ(core.edit().selectedCube(), 1);
        // One step of its own: undo takes the copy back, redo puts it again.
        core.edit().undo();
        EXPECT_EQ(listOf(core), (std::vector<Cube>{erase}));
        EXPECT_FALSE(core.project().history().canUndo());
        core.edit().redo();
        EXPECT_EQ(listOf(core), (std::vector<Cube>{erase, c.image}));
    }
    // A cube across the middle along X only: refused there, copied along Y.
    const Cube middle{2, 0, 0, 3, 1, 1, 40, 1, {}};
    ASSERT_TRUE(openCubes({middle}, 6, 9, 4));
    core.edit().enterEditMode();
    runTableCommand(core, "edit.mirrorCopyAcrossX");
    EXPECT_EQ(listOf(core), (std::vector<Cube>{middle}));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    runTableCommand(core, "edit.mirrorCopy");
    EXPECT_EQ(listOf(core).size(), 2u);
}

TEST_F(MirrorCopy, isOneStepThatUndoAndRedoTakeBackAndPutAgain) {
    const Cube blue{2, 0, 2, 4, 2, 4, 50, 1, {}};
    ASSERT_TRUE(openCubes({blue}, 8, 8, 8));
    core.edit().enterEditMode();
    ASSERT_FALSE(core.currentSection().getVoxel(3, 6, 3).Used);
    runTableCommand(core, "edit.mirrorCopy");
    ASSERT_EQ(core.cubes().Cubes.size(), 2u);
    EXPECT_EQ(core.currentSection().getVoxel(3, 6, 3).Colour, 50);
    EXPECT_TRUE(core.currentSection().getVoxel(3, 5, 3).Used);
    EXPECT_FALSE(core.currentSection().getVoxel(3, 4, 3).Used);

    core.edit().undo();
    EXPECT_EQ(listOf(core), (std::vector<Cube>{blue}));
    EXPECT_FALSE(core.currentSection().getVoxel(3, 6, 3).Used);
    EXPECT_FALSE(core.project().history().canUndo());
    core.edit().redo();
    ASSERT_EQ(core.cubes().Cubes.size(), 2u);
    EXPECT_EQ(core.cubes().Cubes[1].Y1, 5);
    EXPECT_EQ(core.cubes().Cubes[1].Y2, 7);
    EXPECT_TRUE(core.currentSection().getVoxel(3, 6, 3).Used);
}

TEST_F(MirrorCopy, aCubeThatIsItsOwnImageIsRefusedWithAMessage) {
    // Y 3..6 on a width of 10 and Y 2..2 on a width of 5 lie across the middle.
    for (const auto& [cube, sizeY] : {std::pair{Cube{0, 3, 0, 2, 6, 2, 40, 1, {}}, 10},
                                      std::pair{Cube{0, 2, 0, 2, 2, 2, 40, 1, {}}, 5}}) {
        ASSERT_TRUE(openCubes({cube}, 6, static_cast<uint8_t>(sizeY), 6));
        core.edit().enterEditMode();
        dialogs.messages.clear();
        runTableCommand(core, "edit.mirrorCopy");
        EXPECT_EQ(listOf(core), (std::vector<Cube>{cube}));
        EXPECT_FALSE(core.project().history().canUndo());
        EXPECT_EQ(core.edit().selectedCube(), 0);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].Text, "Cube 1 is its own mirror image across the middle of "
                                            "the grid: Mirror Copy would add the same cube again.");
        EXPECT_EQ(dialogs.messages[0].Icon, MessageIcon::Warning);
    }
}

TEST_F(MirrorCopy, doesNothingWithoutASelectedCube) {
    const Cube red{0, 0, 0, 1, 1, 1, 40, 1, {}};
    ASSERT_TRUE(openCubes({red}));
    runTableCommand(core, "edit.mirrorCopy"); // Cube Mode
    EXPECT_EQ(core.cubes().Cubes.size(), 1u);
    EXPECT_TRUE(dialogs.messages.empty());
}

} // namespace
