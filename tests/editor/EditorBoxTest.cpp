// Drawing the box with the mouse and dragging its handles.

#include "FakeDialogs.h"

#include <gtest/gtest.h>

namespace {

class EditorBox : public ::testing::Test, public EditorFixture {
protected:
    void SetUp() override { newVoxel(); }
    void expectBox(int32_t minX, int32_t maxX, int32_t minY, int32_t maxY, int32_t minZ,
                   int32_t maxZ) {
        EXPECT_EQ(core.box().box().MinX, minX);
        EXPECT_EQ(core.box().box().MaxX, maxX);
        EXPECT_EQ(core.box().box().MinY, minY);
        EXPECT_EQ(core.box().box().MaxY, maxY);
        EXPECT_EQ(core.box().box().MinZ, minZ);
        EXPECT_EQ(core.box().box().MaxZ, maxZ);
    }
};

TEST_F(EditorBox, pixelsMapToCellsThroughTheViewportAndClamp) {
    // 10 x 10 x 10 at zoom 4, view numbers 1, 3, 5: column 0 shows the last
    // cell of U, row 0 the last cell of V.
    core.pointer().pointerPressed(1, MouseButton::Left, 41, 5); // one column right of the image
    EXPECT_FALSE(core.box().dragging());
    // Less than a cell above the image is outside it too, as the status bar's
    // cell says: one mapping, rounded down.
    core.pointer().pointerPressed(1, MouseButton::Left, 39, -3);
    EXPECT_FALSE(core.box().dragging());
    // Row 0: Z 9; column 9: X 0.
    core.pointer().pointerPressed(1, MouseButton::Left, 39, 0);
    EXPECT_TRUE(core.box().dragging());
    core.pointer().pointerReleased(1, MouseButton::Left, 44, 500); // clamped: X 0, Z 0
    expectBox(0, 0, 0, 9, 0, 9);
    EXPECT_EQ(core.controls().StatusPanels[1], "X:39 Y:0"); // the release leaves it
}

TEST_F(EditorBox, clickOnOneCellOfView1SpansTheWholeDepth) {
    // Pixel (5, 30): column 1 (Y 8), row 7 (Z 2).
    core.pointer().pointerPressed(0, MouseButton::Left, 5, 30);
    EXPECT_TRUE(core.box().dragging());
    EXPECT_TRUE(core.controls().command("sliceView.createCube").Enabled);
    core.pointer().pointerReleased(0, MouseButton::Left, 5, 30);
    EXPECT_TRUE(core.box().defined());
    EXPECT_FALSE(core.box().dragging());
    expectBox(0, 9, 8, 8, 2, 2);
    EXPECT_EQ(core.controls().StatusPanels[0], "Width:1 Height:1 Depth:10");
    EXPECT_EQ(core.controls().StatusPanels[1], "X:5 Y:30");
}

TEST_F(EditorBox, statusGivesTheBoxSizeAndThePointer) {
    dragCells(core, 0, 2, 5, 4, 5); // Y 2..4, Z 5
    expectBox(0, 9, 2, 4, 5, 5);
    EXPECT_EQ(core.controls().StatusPanels[0], "Width:3 Height:1 Depth:10");
    core.pointer().clearStatus();
    EXPECT_EQ(core.controls().StatusPanels[0], "");
    EXPECT_EQ(core.controls().StatusPanels[1], "");
}

TEST_F(EditorBox, eachViewDrawsAcrossItsOwnDepth) {
    dragCells(core, 2, 6, 1, 2, 3); // SliceAlongZ: X and Y, full Z
    expectBox(2, 6, 1, 3, 0, 9);
    // The other views show the box as rectangles from Z 0 to the last slice.
    EXPECT_EQ(core.box().outlines()[0].Cells.size(),
              std::size_t{2 * 3 + 2 * 10 - 4}); // Y 1..3 by Z 0..9
    EXPECT_EQ(core.box().outlines()[1].Cells.size(),
              std::size_t{2 * 5 + 2 * 10 - 4}); // X 2..6 by Z 0..9

    newVoxel();
    dragCells(core, 1, 0, 9, 3, 7); // SliceAlongY: X and Z, full Y
    expectBox(0, 3, 0, 9, 7, 9);
}

TEST_F(EditorBox, onlyALeftPressInsideTheImageStartsABox) {
    core.pointer().pointerPressed(2, MouseButton::Right, 5, 5);
    EXPECT_FALSE(core.box().dragging());
    core.pointer().pointerPressed(2, MouseButton::Left, 41, 5); // right of the 40-pixel image
    EXPECT_FALSE(core.box().dragging());
    EXPECT_FALSE(core.controls().command("sliceView.createCube").Enabled);

    EditorFixture idle; // not editable yet
    idle.core.pointer().pointerPressed(2, MouseButton::Left, 5, 5);
    EXPECT_FALSE(idle.core.box().dragging());
}

TEST_F(EditorBox, releaseOutsideClampsTheCornerButKeepsTheLastOutline) {
    const auto [x, y] = pixelOf(core, 2, 5, 5);
    core.pointer().pointerPressed(2, MouseButton::Left, x, y);
    const auto [x2, y2] = pixelOf(core, 2, 7, 6);
    core.pointer().pointerMoved(2, x2, y2);
    const std::size_t drawn = core.box().outlines()[2].Cells.size();
    core.pointer().pointerMoved(2, -30, -30); // outside: ignored
    core.pointer().pointerReleased(2, MouseButton::Left, -30, -30);
    EXPECT_TRUE(core.box().defined());
    expectBox(5, 9, 5, 9, 0, 9); // clamped to the top-left cell: X 9, Y 9
    EXPECT_EQ(core.box().outlines()[2].Cells.size(), drawn);
}

class EditorBoxDefined : public EditorBox {
protected:
    void SetUp() override {
        EditorBox::SetUp();
        dragCells(core, 2, 2, 3, 5, 6); // X 2..5, Y 3..6, Z 0..9
    }
};

TEST_F(EditorBoxDefined, cornerUnderThePointerShowsItsShapeAndIsGrabbed) {
    // In SliceAlongZ (view number 5) the box's minimum corner is at the bottom right.
    const auto [x, y] = pixelOf(core, 2, 2, 3);
    EXPECT_EQ(x, (9 - 2) * 4 + 1);
    core.pointer().pointerMoved(2, x, y);
    EXPECT_EQ(core.controls().Cursors[2], PointerShape::SizeNwse);
    const auto [xo, yo] = pixelOf(core, 2, 5, 3); // top-left on screen: MaxUMinV
    core.pointer().pointerMoved(2, xo, yo);
    EXPECT_EQ(core.controls().Cursors[2], PointerShape::SizeNesw);
    const auto [xn, yn] = pixelOf(core, 2, 0, 0);
    core.pointer().pointerMoved(2, xn, yn);
    EXPECT_EQ(core.controls().Cursors[2], PointerShape::Arrow);

    core.pointer().pointerPressed(2, MouseButton::Left, x, y);
    EXPECT_EQ(core.box().grabbedHandle(), BoxHandle::MinUMinV);
    EXPECT_TRUE(core.box().dragging());
}

TEST_F(EditorBoxDefined, handleInAnotherViewGivesTheThirdExtent) {
    // SliceAlongX shows Y (U) and Z (V); the MaxV handle is the face Z = 9.
    const auto [x, y] = pixelOf(core, 0, 4, 9);
    core.pointer().pointerPressed(0, MouseButton::Left, x, y);
    ASSERT_EQ(core.box().grabbedHandle(), BoxHandle::MaxV);
    const auto [x2, y2] = pixelOf(core, 0, 4, 4);
    core.pointer().pointerMoved(0, x2, y2);
    EXPECT_EQ(core.controls().StatusPanels[0], "Width:4 Height:5 Depth:4");
    core.pointer().pointerReleased(0, MouseButton::Left, x2, y2);
    expectBox(2, 5, 3, 6, 0, 4);
    core.edit().createCubeFromBox();
    EXPECT_EQ(core.cubes().Cubes[0], (Cube{2, 3, 0, 5, 6, 4, 16, 1, {0, 0}}));
}

TEST_F(EditorBoxDefined, releasingAHandleDraggedPastItsOppositeFaceKeepsTheDragsStatus) {
    // SliceAlongZ shows X (U) and Y (V); the face X = 2 (MinU) is dragged to X 8
    // past the face X = 5: the drag's box runs X 8..5.
    const auto [x, y] = pixelOf(core, 2, 2, 4);
    core.pointer().pointerPressed(2, MouseButton::Left, x, y);
    ASSERT_EQ(core.box().grabbedHandle(), BoxHandle::MinU);
    const auto [x2, y2] = pixelOf(core, 2, 8, 4);
    core.pointer().pointerMoved(2, x2, y2);
    const std::string duringDrag = "Width:4 Height:10 Depth:-2";
    EXPECT_EQ(core.controls().StatusPanels[0], duringDrag);
    core.pointer().pointerReleased(2, MouseButton::Left, x2, y2);
    expectBox(5, 8, 3, 6, 0, 9); // in order again
    EXPECT_EQ(core.controls().StatusPanels[0], duringDrag);
    EXPECT_EQ(core.controls().StatusPanels[1],
              "X:" + std::to_string(x2) + " Y:" + std::to_string(y2));
}

} // namespace
