#include "BoxOutline.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

TEST(BoxHandles, codesAndShapesAroundA5By4Box) {
    const BoxRanges box{2, 6, 1, 4};
    struct Case {
        int32_t u, v;
        uint8_t code;
        PointerShape shape;
    } cases[] = {
        {2, 1, 9, PointerShape::SizeNwse}, {6, 4, 6, PointerShape::SizeNwse},
        {6, 1, 8, PointerShape::SizeNesw}, {2, 4, 7, PointerShape::SizeNesw},
        {4, 2, 1, PointerShape::SizeAll},  {4, 4, 4, PointerShape::SizeNs},
        {4, 1, 5, PointerShape::SizeNs},   {2, 3, 3, PointerShape::SizeWe},
        {6, 2, 2, PointerShape::SizeWe},   {1, 2, 0, PointerShape::Arrow},
        {7, 4, 0, PointerShape::Arrow},    {4, 5, 0, PointerShape::Arrow},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HandleAt(c.u, c.v, box), c.code) << c.u << "," << c.v;
        EXPECT_EQ(HandleCursor(c.u, c.v, box), c.shape) << c.u << "," << c.v;
    }
}

TEST(BoxHandles, laterTestWinsOnABoxOneCellWide) {
    // minU = maxU: the U = maxU tests come after the U = minU ones.
    const BoxRanges column{3, 3, 0, 5};
    EXPECT_EQ(HandleAt(3, 2, column), 2);
    EXPECT_EQ(HandleCursor(3, 2, column), PointerShape::SizeWe);
    EXPECT_EQ(HandleAt(3, 0, column), 8); // 9 then 8 hold; 8 is tested later
    EXPECT_EQ(HandleAt(3, 5, column), 7);
    const BoxRanges cell{3, 3, 3, 3};
    EXPECT_EQ(HandleAt(3, 3, cell), 7);
}

TEST(BoxHandles, dragMovesTheFacesOfEachHandle) {
    struct Case {
        uint8_t handle;
        BoxRanges expected;
    } cases[] = {
        {9, {0, 6, 9, 4}}, {6, {2, 0, 1, 9}}, {8, {2, 0, 9, 4}},
        {7, {0, 6, 1, 9}}, {4, {2, 6, 1, 9}}, {5, {2, 6, 9, 4}},
        {3, {0, 6, 1, 4}}, {2, {2, 0, 1, 4}}, {0, {2, 6, 1, 4}},
    };
    for (const Case& c : cases) {
        BoxRanges box{2, 6, 1, 4};
        DragHandle(c.handle, 0, 9, box);
        EXPECT_EQ(box.MinU, c.expected.MinU) << int(c.handle);
        EXPECT_EQ(box.MaxU, c.expected.MaxU) << int(c.handle);
        EXPECT_EQ(box.MinV, c.expected.MinV) << int(c.handle);
        EXPECT_EQ(box.MaxV, c.expected.MaxV) << int(c.handle);
    }
}

TEST(BoxHandles, moveShrinksAnEvenWidthAndKeepsAnOddOne) {
    BoxRanges four{2, 5, 0, 4}; // 4 cells wide, 5 high
    DragHandle(1, 10, 10, four);
    EXPECT_EQ(four.MinU, 9);
    EXPECT_EQ(four.MaxU, 11); // 3 wide, centred on 10
    EXPECT_EQ(four.MinV, 8);
    EXPECT_EQ(four.MaxV, 12); // still 5 high
    BoxRanges edge{0, 3, 0, 0};
    DragHandle(1, 0, 0, edge); // the move may leave the grid
    EXPECT_EQ(edge.MinU, -1);
    EXPECT_EQ(edge.MaxU, 1);
}

std::set<std::pair<int32_t, int32_t>> cellsOf(const TTView& list) {
    std::set<std::pair<int32_t, int32_t>> cells;
    for (int i = 1; i <= list.Count; ++i)
        cells.insert({list.Cells[i].U, list.Cells[i].V});
    return cells;
}

TEST(BoxOutlineList, borderOfTheRectangleInEachView) {
    TTView list;
    Rectangle(0, 2, 5, 9, 4, 5, list, 0); // view 0: U = Y 2..4, V = Z 5..5
    EXPECT_EQ(list.Count, 3);
    ASSERT_EQ(list.Cells.size(), 4u);
    EXPECT_EQ(list.Cells[1], (TOutlineCell{2, 5}));
    EXPECT_EQ(list.Cells[3], (TOutlineCell{4, 5}));

    Rectangle(1, 7, 1, 4, 0, 3, list, 2); // view 2: U = X 1..4, V = Y 0..7
    // Border of a 4 x 8 rectangle: 2 * 4 + 2 * 8 - 4 cells.
    EXPECT_EQ(list.Count, 20);
    std::set<std::pair<int32_t, int32_t>> expected;
    for (int32_t x = 1; x <= 4; ++x)
        for (int32_t y = 0; y <= 7; ++y)
            if (x == 1 || x == 4 || y == 0 || y == 7)
                expected.insert({x, y});
    EXPECT_EQ(cellsOf(list), expected);
    // Ascending X, then Y: the first column comes first, bottom to top.
    EXPECT_EQ(list.Cells[1], (TOutlineCell{1, 0}));
    EXPECT_EQ(list.Cells[8], (TOutlineCell{1, 7}));
    EXPECT_EQ(list.Cells[9], (TOutlineCell{2, 0}));

    Rectangle(3, 3, 3, 3, 3, 3, list, 1);
    EXPECT_EQ(list.Count, 1);
    EXPECT_EQ(list.Cells[1], (TOutlineCell{3, 3}));
}

TEST(BoxOutlineList, fullGridBorderFitsTheCount) {
    TTView list;
    Rectangle(0, 0, 0, 254, 254, 254, list, 1);
    EXPECT_EQ(list.Count, 1016);
}

} // namespace
