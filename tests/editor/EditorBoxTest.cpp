// Drawing the box with the mouse and dragging its handles.

#include "FakeDialogs.h"

#include <gtest/gtest.h>

namespace {

class EditorBox : public ::testing::Test, public EditorFixture {
protected:
    void SetUp() override { newVoxel(); }
    void expectBox(int32_t minX, int32_t maxX, int32_t minY, int32_t maxY, int32_t minZ,
                   int32_t maxZ) {
        EXPECT_EQ(core.BoxMinX, minX);
        EXPECT_EQ(core.BoxMaxX, maxX);
        EXPECT_EQ(core.BoxMinY, minY);
        EXPECT_EQ(core.BoxMaxY, maxY);
        EXPECT_EQ(core.BoxMinZ, minZ);
        EXPECT_EQ(core.BoxMaxZ, maxZ);
    }
};

TEST_F(EditorBox, pixelsMapToVoxelsThroughFlippedColumns) {
    // 10 x 10 x 10, zoom 4, view numbers 1, 3, 5: column 0 shows the last
    // cell of U, row 0 the last cell of V.
    int32_t x = 0, y = 0, z = 0;
    core.TranslateClick(2, 1, 1, x, y, z);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 9);
    EXPECT_EQ(z, -1);
    core.TranslateClick3(0, 39, 5, x, y, z);
    EXPECT_EQ(x, 9); // the view's Depth, the last slice
    EXPECT_EQ(y, 0);
    EXPECT_EQ(z, 8);
    core.TranslateClick2(1, 41, -3, x, y, z); // one column right of the image
    EXPECT_EQ(x, -1);
    EXPECT_EQ(z, 9); // less than a cell above the image still gives row 0
    core.TranslateClick(1, 44, 500, x, y, z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(z, 0);
}

TEST_F(EditorBox, clickOnOneCellOfView1SpansTheWholeDepth) {
    // Pixel (5, 30): column 1 (Y 8), row 7 (Z 2).
    core.View1MouseDown(MouseButton::Left, 5, 30);
    EXPECT_TRUE(core.Dragging);
    EXPECT_TRUE(core.Controls.CreateCube1.Enabled);
    core.View1MouseUp(MouseButton::Left, 5, 30);
    EXPECT_TRUE(core.BoxDefined);
    EXPECT_FALSE(core.Dragging);
    expectBox(0, 9, 8, 8, 2, 2);
    EXPECT_EQ(core.Controls.StatusPanels[0], "Width:1 Height:1 Depth:10");
    EXPECT_EQ(core.Controls.StatusPanels[1], "X:5 Y:30");
}

TEST_F(EditorBox, statusTextFollowsTheWorkedExample) {
    dragCells(core, 0, 2, 5, 4, 5); // Y 2..4, Z 5
    expectBox(0, 9, 2, 4, 5, 5);
    EXPECT_EQ(core.Controls.StatusPanels[0], "Width:3 Height:1 Depth:10");
    core.ClearStatus();
    EXPECT_EQ(core.Controls.StatusPanels[0], "");
    EXPECT_EQ(core.Controls.StatusPanels[1], "");
}

TEST_F(EditorBox, eachViewDrawsAcrossItsOwnDepth) {
    dragCells(core, 2, 6, 1, 2, 3); // View3: X and Y, full Z
    expectBox(2, 6, 1, 3, 0, 9);
    // The other views show the box as rectangles from Z 0 to the last slice.
    EXPECT_EQ(core.Outlines[0].Count, 2 * 3 + 2 * 10 - 4); // Y 1..3 by Z 0..9
    EXPECT_EQ(core.Outlines[1].Count, 2 * 5 + 2 * 10 - 4); // X 2..6 by Z 0..9

    newVoxel();
    dragCells(core, 1, 0, 9, 3, 7); // View2: X and Z, full Y
    expectBox(0, 3, 0, 9, 7, 9);
}

TEST_F(EditorBox, onlyALeftPressInsideTheImageStartsABox) {
    core.View3MouseDown(MouseButton::Right, 5, 5);
    EXPECT_FALSE(core.Dragging);
    core.View3MouseDown(MouseButton::Left, 41, 5); // right of the 40-pixel image
    EXPECT_FALSE(core.Dragging);
    EXPECT_FALSE(core.Controls.CreateCube1.Enabled);

    EditorFixture idle; // not editable yet
    idle.core.View3MouseDown(MouseButton::Left, 5, 5);
    EXPECT_FALSE(idle.core.Dragging);
}

TEST_F(EditorBox, releaseOutsideClampsTheCornerButKeepsTheLastOutline) {
    const auto [x, y] = pixelOf(core, 2, 5, 5);
    core.View3MouseDown(MouseButton::Left, x, y);
    const auto [x2, y2] = pixelOf(core, 2, 7, 6);
    core.View3MouseMove(x2, y2);
    const uint16_t drawn = core.Outlines[2].Count;
    core.View3MouseMove(-30, -30); // outside: ignored
    core.View3MouseUp(MouseButton::Left, -30, -30);
    EXPECT_TRUE(core.BoxDefined);
    expectBox(5, 9, 5, 9, 0, 9); // clamped to the top-left cell: X 9, Y 9
    EXPECT_EQ(core.Outlines[2].Count, drawn);
}

class EditorBoxDefined : public EditorBox {
protected:
    void SetUp() override {
        EditorBox::SetUp();
        dragCells(core, 2, 2, 3, 5, 6); // X 2..5, Y 3..6, Z 0..9
    }
};

TEST_F(EditorBoxDefined, cornerUnderThePointerShowsItsShapeAndIsGrabbed) {
    // In View3 (view number 5) the box's minimum corner is at the bottom right.
    const auto [x, y] = pixelOf(core, 2, 2, 3);
    EXPECT_EQ(x, (9 - 2) * 4 + 1);
    core.View3MouseMove(x, y);
    EXPECT_EQ(core.Controls.Cursors[3], PointerShape::SizeNwse);
    const auto [xo, yo] = pixelOf(core, 2, 5, 3); // top-left on screen: code 8
    core.View3MouseMove(xo, yo);
    EXPECT_EQ(core.Controls.Cursors[3], PointerShape::SizeNesw);
    const auto [xn, yn] = pixelOf(core, 2, 0, 0);
    core.View3MouseMove(xn, yn);
    EXPECT_EQ(core.Controls.Cursors[3], PointerShape::Arrow);

    core.View3MouseDown(MouseButton::Left, x, y);
    EXPECT_EQ(core.GrabbedHandle, 9);
    EXPECT_TRUE(core.Dragging);
}

TEST_F(EditorBoxDefined, rightPressOnAHandleDoesNotDrag) {
    const auto [x, y] = pixelOf(core, 2, 2, 3);
    core.View3MouseDown(MouseButton::Right, x, y);
    EXPECT_EQ(core.GrabbedHandle, 9);
    EXPECT_FALSE(core.Dragging);
    const auto [x2, y2] = pixelOf(core, 2, 0, 0);
    core.View3MouseMove(x2, y2);
    expectBox(2, 5, 3, 6, 0, 9);
}

TEST_F(EditorBoxDefined, edgeDraggedPastTheOppositeFaceIsNormalisedOnRelease) {
    // Handle 3 is U = minU with V strictly inside: X 2 at Y 4.
    const auto [x, y] = pixelOf(core, 2, 2, 4);
    core.View3MouseDown(MouseButton::Left, x, y);
    ASSERT_EQ(core.GrabbedHandle, 3);
    const auto [x2, y2] = pixelOf(core, 2, 8, 4);
    core.View3MouseMove(x2, y2);
    EXPECT_EQ(core.BoxMinX, 8); // passed its maximum during the drag
    EXPECT_EQ(core.BoxMaxX, 5);
    core.View3MouseUp(MouseButton::Left, x2, y2);
    expectBox(5, 8, 3, 6, 0, 9);
    EXPECT_TRUE(core.BoxDefined);
    EXPECT_FALSE(core.Dragging);
}

TEST_F(EditorBoxDefined, moveHandleShrinksAnEvenExtent) {
    // 4 wide on X (2..5), 4 high on Y (3..6): both become 3.
    const auto [x, y] = pixelOf(core, 2, 3, 4);
    core.View3MouseDown(MouseButton::Left, x, y);
    ASSERT_EQ(core.GrabbedHandle, 1);
    core.View3MouseUp(MouseButton::Left, x, y);
    expectBox(2, 4, 3, 5, 0, 9);
}

TEST_F(EditorBoxDefined, handleInAnotherViewGivesTheThirdExtent) {
    // View1 shows Y (U) and Z (V); handle 4 is the face Z = 9.
    const auto [x, y] = pixelOf(core, 0, 4, 9);
    core.View1MouseDown(MouseButton::Left, x, y);
    ASSERT_EQ(core.GrabbedHandle, 4);
    const auto [x2, y2] = pixelOf(core, 0, 4, 4);
    core.View1MouseMove(x2, y2);
    EXPECT_EQ(core.Controls.StatusPanels[0], "Width:4 Height:5 Depth:4");
    core.View1MouseUp(MouseButton::Left, x2, y2);
    expectBox(2, 5, 3, 6, 0, 4);
    core.CreateCube1Click();
    EXPECT_EQ(core.Project.Cubes[1], (TCube{2, 3, 0, 5, 6, 4, 16, 1, {0, 0}}));
}

TEST_F(EditorBoxDefined, handleDragFollowsThePointerToTheBorder) {
    const auto [x, y] = pixelOf(core, 2, 5, 6); // maximum corner: code 6
    core.View3MouseDown(MouseButton::Left, x, y);
    ASSERT_EQ(core.GrabbedHandle, 6);
    core.View3MouseMove(-100, -100); // beyond the top-left: X 9, Y 9
    core.View3MouseUp(MouseButton::Left, -100, -100);
    expectBox(2, 9, 3, 9, 0, 9);
}

} // namespace
