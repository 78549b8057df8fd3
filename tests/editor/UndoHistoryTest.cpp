// The history of cube lists behind Undo and Redo.

#include "UndoHistory.h"

#include <gtest/gtest.h>

namespace {

TSVXL listOf(std::initializer_list<int32_t> firstCorners) {
    TSVXL list;
    for (int32_t x : firstCorners)
        list.Cubes.push_back(TCube{x, 0, 0, x, 0, 0, 16, 1, {0, 0}});
    return list;
}

TEST(UndoHistory, listsAreEqualWithTheSameCubesInTheSameOrder) {
    EXPECT_TRUE(TSVXL{} == listOf({}));
    TSVXL a = listOf({1, 2});
    TSVXL b = listOf({1, 2});
    EXPECT_TRUE(a == b);
    b.Cubes[1].Reserved[1] = 1;
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(listOf({1, 2}) == listOf({2, 1}));
}

TEST(UndoHistory, recordsOnlyChanges) {
    UndoHistory history;
    EXPECT_FALSE(history.record(listOf({1}), listOf({1})));
    EXPECT_FALSE(history.canUndo());
    EXPECT_TRUE(history.record(listOf({1}), listOf({1, 2})));
    EXPECT_TRUE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
}

TEST(UndoHistory, undoThenRedoSwapsThroughTheSteps) {
    UndoHistory history;
    history.record(listOf({}), listOf({1}));
    history.record(listOf({1}), listOf({1, 2}));
    const auto back = history.undo(listOf({1, 2}));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, listOf({1}));
    const auto start = history.undo(*back);
    ASSERT_TRUE(start);
    EXPECT_TRUE(start->Cubes.empty());
    EXPECT_FALSE(history.undo(*start));
    const auto again = history.redo(*start);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, listOf({1}));
    // A new change drops what could still be redone.
    history.record(*again, listOf({1, 7}));
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.redo(listOf({1, 7})));
}

TEST(UndoHistory, keepsTheNewestStepsUpToItsDepth) {
    UndoHistory history;
    for (int32_t i = 0; i < static_cast<int32_t>(kUndoDepth) + 5; ++i)
        history.record(listOf({i}), listOf({i + 1}));
    std::size_t steps = 0;
    TSVXL current = listOf({static_cast<int32_t>(kUndoDepth) + 5});
    while (auto previous = history.undo(current)) {
        current = *previous;
        ++steps;
    }
    EXPECT_EQ(steps, kUndoDepth);
    EXPECT_EQ(current, listOf({5}));
    history.clear();
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
}

} // namespace
