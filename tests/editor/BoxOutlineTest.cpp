/*
 * Checks the box handle and outline functions on plain numbers, with no editor or section behind
 * them. The handle tests take a rectangle and a cell, ask which handle and pointer shape apply,
 * then drag a handle and read the rectangle back, since the drag edits it in place. The outline
 * tests project a box onto one view and compare the border cells, their count and their order.
 */
#include "BoxOutline.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

TEST(BoxHandles, handlesAndShapesAroundA5By4Box) {
    // The values are MinU, MaxU, MinV, MaxV with both ends included, so (7, 4) and (4, 5) lie just
    // one cell outside.
    const BoxRanges box{2, 6, 1, 4};
    struct Case {
        int32_t u, v;
        BoxHandle handle;
        PointerShape shape;
    } cases[] = {
        {2, 1, BoxHandle::MinUMinV, PointerShape::SizeNwse},
        {6, 4, BoxHandle::MaxUMaxV, PointerShape::SizeNwse},
        {6, 1, BoxHandle::MaxUMinV, PointerShape::SizeNesw},
        {2, 4, BoxHandle::MinUMaxV, PointerShape::SizeNesw},
        {4, 2, BoxHandle::Move, PointerShape::SizeAll},
        {4, 4, BoxHandle::MaxV, PointerShape::SizeNs},
        {4, 1, BoxHandle::MinV, PointerShape::SizeNs},
        {2, 3, BoxHandle::MinU, PointerShape::SizeWe},
        {6, 2, BoxHandle::MaxU, PointerShape::SizeWe},
        {1, 2, BoxHandle::None, PointerShape::Arrow},
        {7, 4, BoxHandle::None, PointerShape::Arrow},
        {4, 5, BoxHandle::None, PointerShape::Arrow},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(handleAt(c.u, c.v, box), c.handle) << c.u << "," << c.v;
        EXPECT_EQ(handleCursor(c.u, c.v, box), c.shape) << c.u << "," << c.v;
    }
}

TEST(BoxHandles, laterTestWinsOnABoxOneCellWide) {
    // minU = maxU: the U = maxU tests come after the U = minU ones.
    const BoxRanges column{3, 3, 0, 5};
    EXPECT_EQ(handleAt(3, 2, column), BoxHandle::MaxU);
    EXPECT_EQ(handleCursor(3, 2, column), PointerShape::SizeWe);
    EXPECT_EQ(handleAt(3, 0, column),
              BoxHandle::MaxUMinV); // MinUMinV then MaxUMinV hold; the later decides
    // Both maximum-V corners hold here, and MinUMaxV wins over MaxUMaxV.
    EXPECT_EQ(handleAt(3, 5, column), BoxHandle::MinUMaxV);
    const BoxRanges cell{3, 3, 3, 3};
    // A single cell meets all four corner tests at once, so this pins MinUMaxV as the last word
    // among them.
    EXPECT_EQ(handleAt(3, 3, cell), BoxHandle::MinUMaxV);
}

TEST(BoxHandles, dragMovesTheFacesOfEachHandle) {
    struct Case {
        BoxHandle handle;
        BoxRanges expected;
    } cases[] = {
        {BoxHandle::MinUMinV, {0, 6, 9, 4}}, {BoxHandle::MaxUMaxV, {2, 0, 1, 9}},
        {BoxHandle::MaxUMinV, {2, 0, 9, 4}}, {BoxHandle::MinUMaxV, {0, 6, 1, 9}},
        {BoxHandle::MaxV, {2, 6, 1, 9}},     {BoxHandle::MinV, {2, 6, 9, 4}},
        {BoxHandle::MinU, {0, 6, 1, 4}},     {BoxHandle::MaxU, {2, 0, 1, 4}},
        {BoxHandle::None, {2, 6, 1, 4}},
    };
    for (const Case& c : cases) {
        BoxRanges box{2, 6, 1, 4};
        // The pointer is at U 0, V 9, past the opposite face for some handles. The drag leaves the
        // ends crossed, as in MinU 2 with MaxU 0, so callers must be ready for a minimum above its
        // maximum.
        dragBoxHandle(c.handle, 0, 9, box);
        EXPECT_EQ(box.MinU, c.expected.MinU) << int(c.handle);
        EXPECT_EQ(box.MaxU, c.expected.MaxU) << int(c.handle);
        EXPECT_EQ(box.MinV, c.expected.MinV) << int(c.handle);
        EXPECT_EQ(box.MaxV, c.expected.MaxV) << int(c.handle);
    }
}

TEST(BoxHandles, moveShrinksAnEvenWidthAndKeepsAnOddOne) {
    BoxRanges four{2, 5, 0, 4}; // 4 cells wide, 5 high
    dragBoxHandle(BoxHandle::Move, 10, 10, four);
    // The reach on each side is half of max - min, rounded down: (5 - 2) / 2 = 1 gives 9..11,
    // while (4 - 0) / 2 = 2 gives 8..12.
    EXPECT_EQ(four.MinU, 9);
    EXPECT_EQ(four.MaxU, 11); // 3 wide, centred on 10
    EXPECT_EQ(four.MinV, 8);
    EXPECT_EQ(four.MaxV, 12); // still 5 high
    BoxRanges edge{0, 3, 0, 0};
    dragBoxHandle(BoxHandle::Move, 0, 0, edge); // the move may leave the grid
    EXPECT_EQ(edge.MinU, -1);
    EXPECT_EQ(edge.MaxU, 1);
}

// The set hides order and repeats, so the tests also check the list's size and single positions.
std::set<std::pair<int32_t, int32_t>> cellsOf(const ViewOutline& list) {
    std::set<std::pair<int32_t, int32_t>> cells;
    for (const OutlineCell& cell : list.Cells)
        cells.insert({cell.U, cell.V});
    return cells;
}

TEST(BoxOutlineList, borderOfTheRectangleInEachView) {
    ViewOutline list;
    outlineBox(0, 2, 5, 9, 4, 5, list, 0); // view 0: U = Y 2..4, V = Z 5..5
    ASSERT_EQ(list.Cells.size(), 3u);
    EXPECT_EQ(list.Cells[0], (OutlineCell{2, 5}));
    EXPECT_EQ(list.Cells[2], (OutlineCell{4, 5}));

    // Y is given as 7 then 0, so corners work in either order. The list is reused, and a count of
    // 20 shows the earlier three cells were replaced.
    outlineBox(1, 7, 1, 4, 0, 3, list, 2); // view 2: U = X 1..4, V = Y 0..7
    // Border of a 4 x 8 rectangle: 2 * 4 + 2 * 8 - 4 cells.
    EXPECT_EQ(list.Cells.size(), 20u);
    std::set<std::pair<int32_t, int32_t>> expected;
    for (int32_t x = 1; x <= 4; ++x)
        for (int32_t y = 0; y <= 7; ++y)
            if (x == 1 || x == 4 || y == 0 || y == 7)
                expected.insert({x, y});
    EXPECT_EQ(cellsOf(list), expected);
    // Ascending X, then Y: the first column comes first, bottom to top.
    EXPECT_EQ(list.Cells[0], (OutlineCell{1, 0}));
    EXPECT_EQ(list.Cells[7], (OutlineCell{1, 7}));
    EXPECT_EQ(list.Cells[8], (OutlineCell{2, 0}));

    // One cell must be listed once, though the border formula would give 2 + 2 - 4 = 0.
    outlineBox(3, 3, 3, 3, 3, 3, list, 1);
    ASSERT_EQ(list.Cells.size(), 1u);
    EXPECT_EQ(list.Cells[0], (OutlineCell{3, 3}));
}

TEST(BoxOutlineList, fullGridBorderHasEveryCell) {
    ViewOutline list;
    outlineBox(0, 0, 0, 254, 254, 254, list, 1);
    // Each side has 255 cells, and the corners count once: 4 * 255 - 4 = 1016.
    EXPECT_EQ(list.Cells.size(), 1016u);
}

} // namespace
