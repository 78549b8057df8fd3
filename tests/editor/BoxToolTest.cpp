// The box tool on a bare 10 x 10 x 10 section with no editor: drawing a box
// across a view's depth, clamping, the handles' pointer shapes and drags.

#include "BoxTool.h"

#include <SliceView.h>
#include <VoxelSection.h>

#include <gtest/gtest.h>

namespace {

class BoxToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        section.resizeGrid(10, 10, 10);
        // As every loaded project shows it: the cursor on the last slice, view
        // numbers 1, 3, 5 (column 0 holds the last cell of U, row 0 the last
        // cell of V).
        section.setX(10);
        section.setY(10);
        section.setZ(10);
        for (auto& view : section.Views)
            view->setDir(1);
    }

    // The image cell showing in-plane voxel (u, v) of view.
    ViewCell cellOf(int view, int32_t u, int32_t v) const {
        const SliceView& image = *section.Views[static_cast<std::size_t>(view)];
        return ViewCell{image.Width - 1 - u, image.Height - 1 - v};
    }

    void drag(int view, int32_t u1, int32_t v1, int32_t u2, int32_t v2) {
        tool.press(section, view, cellOf(view, u1, v1), MouseButton::Left);
        tool.move(section, view, cellOf(view, u2, v2));
        tool.release(section, view, cellOf(view, u2, v2));
    }

    VoxelSection section;
    BoxTool tool;
};

TEST_F(BoxToolTest, leftPressOnOneCellSpansTheWholeDepth) {
    const BoxToolEffect pressed = tool.press(section, 0, cellOf(0, 8, 2), MouseButton::Left);
    EXPECT_TRUE(pressed.OutlinesChanged);
    EXPECT_TRUE(pressed.StatusChanged);
    EXPECT_TRUE(tool.dragging());
    EXPECT_TRUE(tool.started());
    tool.release(section, 0, cellOf(0, 8, 2));
    EXPECT_TRUE(tool.defined());
    EXPECT_FALSE(tool.dragging());
    EXPECT_EQ(tool.box(), (VoxelBox{0, 8, 2, 9, 8, 2}));
}

TEST_F(BoxToolTest, eachViewDrawsAcrossItsOwnDepthAndOutlinesTheOthers) {
    drag(2, 2, 1, 6, 3); // X and Y, full Z
    EXPECT_EQ(tool.box(), (VoxelBox{2, 1, 0, 6, 3, 9}));
    EXPECT_EQ(tool.outlines()[0].Cells.size(), std::size_t{2 * 3 + 2 * 10 - 4}); // Y 1..3 by Z 0..9
    EXPECT_EQ(tool.outlines()[1].Cells.size(), std::size_t{2 * 5 + 2 * 10 - 4}); // X 2..6 by Z 0..9

    BoxTool other;
    other.press(section, 1, cellOf(1, 0, 9), MouseButton::Left); // X and Z, full Y
    other.release(section, 1, cellOf(1, 3, 7));
    EXPECT_EQ(other.box(), (VoxelBox{0, 0, 7, 3, 9, 9}));
}

TEST_F(BoxToolTest, onlyALeftPressOverTheGridStartsABox) {
    const struct {
        const char* name;
        ViewCell cell;
        MouseButton button;
    } cases[] = {
        {"right button", ViewCell{5, 5}, MouseButton::Right},
        {"middle button", ViewCell{5, 5}, MouseButton::Middle},
        {"right of the image", ViewCell{10, 5}, MouseButton::Left},
        {"below the image", ViewCell{5, 10}, MouseButton::Left},
    };
    for (const auto& c : cases) {
        BoxTool fresh;
        fresh.press(section, 2, c.cell, c.button);
        EXPECT_FALSE(fresh.dragging()) << c.name;
        EXPECT_FALSE(fresh.started()) << c.name;
        EXPECT_FALSE(fresh.defined()) << c.name;
    }
    // A view without an image is passed over.
    VoxelSection bare;
    bare.resizeCells(10, 10, 10);
    EXPECT_FALSE(tool.press(bare, 0, ViewCell{1, 1}, MouseButton::Left).Handled);
    EXPECT_FALSE(tool.press(section, 3, ViewCell{1, 1}, MouseButton::Left).Handled);
}

TEST_F(BoxToolTest, releaseOutsideClampsTheCornerButKeepsTheLastOutline) {
    tool.press(section, 2, cellOf(2, 5, 5), MouseButton::Left);
    tool.move(section, 2, cellOf(2, 7, 6));
    const ViewOutline drawn = tool.outlines()[2];
    // Outside the image a move is ignored; the release clamps to the cell at
    // the top left: X 9, Y 9.
    EXPECT_FALSE(tool.move(section, 2, ViewCell{-8, -8}).Handled);
    tool.release(section, 2, ViewCell{-8, -8});
    EXPECT_TRUE(tool.defined());
    EXPECT_EQ(tool.box(), (VoxelBox{5, 5, 0, 9, 9, 9}));
    EXPECT_EQ(tool.outlines()[2].Cells, drawn.Cells);
}

class BoxToolDefined : public BoxToolTest {
protected:
    void SetUp() override {
        BoxToolTest::SetUp();
        drag(2, 2, 3, 5, 6); // X 2..5, Y 3..6, Z 0..9
    }
};

TEST_F(BoxToolDefined, handleUnderThePointerShowsItsShapeAndIsGrabbed) {
    const struct {
        int32_t u, v;
        PointerShape shape;
    } hovers[] = {
        {2, 3, PointerShape::SizeNwse}, // minimum corner, bottom right on screen
        {5, 3, PointerShape::SizeNesw}, // top left on screen
        {2, 4, PointerShape::SizeWe},   // the face X = 2
        {3, 3, PointerShape::SizeNs},   // the face Y = 3
        {0, 0, PointerShape::Arrow},    // away from the box
    };
    for (const auto& h : hovers) {
        tool.move(section, 2, cellOf(2, h.u, h.v));
        EXPECT_EQ(tool.pointer(2), h.shape) << h.u << "," << h.v;
        EXPECT_EQ(tool.pointer(0), PointerShape::Arrow);
    }
    tool.press(section, 2, cellOf(2, 2, 3), MouseButton::Left);
    EXPECT_EQ(tool.grabbedHandle(), BoxHandle::MinUMinV);
    EXPECT_TRUE(tool.dragging());
}

TEST_F(BoxToolDefined, rightPressOnAHandleDoesNotDrag) {
    tool.press(section, 2, cellOf(2, 2, 3), MouseButton::Right);
    EXPECT_EQ(tool.grabbedHandle(), BoxHandle::MinUMinV);
    EXPECT_FALSE(tool.dragging());
    tool.move(section, 2, cellOf(2, 0, 0));
    EXPECT_EQ(tool.box(), (VoxelBox{2, 3, 0, 5, 6, 9}));
}

TEST_F(BoxToolDefined, edgeDraggedPastTheOppositeFaceIsNormalisedOnRelease) {
    tool.press(section, 2, cellOf(2, 2, 4), MouseButton::Left); // the MinU handle: X = minimum
    ASSERT_EQ(tool.grabbedHandle(), BoxHandle::MinU);
    tool.move(section, 2, cellOf(2, 8, 4));
    EXPECT_EQ(tool.box().MinX, 8); // passed its maximum during the drag
    EXPECT_EQ(tool.box().MaxX, 5);
    tool.release(section, 2, cellOf(2, 8, 4));
    EXPECT_EQ(tool.box(), (VoxelBox{5, 3, 0, 8, 6, 9}));
    EXPECT_TRUE(tool.defined());
    EXPECT_FALSE(tool.dragging());
}

TEST_F(BoxToolDefined, moveHandleShrinksAnEvenExtent) {
    // 4 wide on X (2..5), 4 high on Y (3..6): both become 3.
    tool.press(section, 2, cellOf(2, 3, 4), MouseButton::Left);
    ASSERT_EQ(tool.grabbedHandle(), BoxHandle::Move);
    tool.release(section, 2, cellOf(2, 3, 4));
    EXPECT_EQ(tool.box(), (VoxelBox{2, 3, 0, 4, 5, 9}));
}

TEST_F(BoxToolDefined, handleDragFollowsThePointerToTheBorder) {
    tool.press(section, 2, cellOf(2, 5, 6), MouseButton::Left); // maximum corner
    ASSERT_EQ(tool.grabbedHandle(), BoxHandle::MaxUMaxV);
    tool.move(section, 2, ViewCell{-25, -25}); // beyond the top left: X 9, Y 9
    tool.release(section, 2, ViewCell{-25, -25});
    EXPECT_EQ(tool.box(), (VoxelBox{2, 3, 0, 9, 9, 9}));
}

TEST_F(BoxToolDefined, setBoxSelectsAndDropOrResetForgets) {
    BoxTool selecting;
    selecting.setBox(7, 1, 2, 3, 4, 5); // corners in either order
    EXPECT_TRUE(selecting.defined());
    EXPECT_EQ(selecting.box(), (VoxelBox{3, 1, 2, 7, 4, 5}));
    EXPECT_FALSE(selecting.outlines()[2].Cells.empty());

    tool.dropBox();
    EXPECT_FALSE(tool.defined());
    EXPECT_EQ(tool.outlines()[0].Cells.size(), 0u);
    EXPECT_EQ(tool.box(), (VoxelBox{2, 3, 0, 5, 6, 9})); // the last box stays
    EXPECT_TRUE(tool.started());
    tool.reset();
    EXPECT_FALSE(tool.started());
    EXPECT_EQ(tool.box(), VoxelBox{});
}

} // namespace
