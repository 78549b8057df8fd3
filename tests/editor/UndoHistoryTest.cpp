// The history of cube lists behind Undo and Redo.

#include "UndoHistory.h"

#include <gtest/gtest.h>

namespace {

// One cube for each number, a single cell at (x, 0, 0), so these lists differ just by their
// numbers and order.
CubeList listOf(std::initializer_list<int32_t> firstCorners) {
    CubeList list;
    for (int32_t x : firstCorners)
        list.Cubes.push_back(Cube{x, 0, 0, x, 0, 0, 16, 1, {0, 0}});
    return list;
}

TEST(UndoHistory, listsAreEqualWithTheSameCubesInTheSameOrder) {
    EXPECT_TRUE(CubeList{} == listOf({}));
    CubeList a = listOf({1, 2});
    CubeList b = listOf({1, 2});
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
    // walk takes the list as it stands and gives back its neighbour, so each result is passed to
    // the next call; past the oldest step the result is empty.
    const auto back = history.walk(HistoryWalk::Back, listOf({1, 2}));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, listOf({1}));
    const auto start = history.walk(HistoryWalk::Back, *back);
    ASSERT_TRUE(start);
    EXPECT_TRUE(start->Cubes.empty());
    EXPECT_FALSE(history.walk(HistoryWalk::Back, *start));
    const auto again = history.walk(HistoryWalk::Forward, *start);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, listOf({1}));
    // A new change drops what could still be redone.
    history.record(*again, listOf({1, 7}));
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.walk(HistoryWalk::Forward, listOf({1, 7})));
}

TEST(UndoHistory, keepsTheNewestStepsUpToItsDepth) {
    UndoHistory history;
    // Records kUndoDepth + 5 steps, from 0 to 1, 1 to 2 and so on. The oldest five are dropped, so
    // walking back from kUndoDepth + 5 stops at 5, the list the oldest kept step started from.
    for (int32_t i = 0; i < static_cast<int32_t>(kUndoDepth) + 5; ++i)
        history.record(listOf({i}), listOf({i + 1}));
    std::size_t steps = 0;
    CubeList current = listOf({static_cast<int32_t>(kUndoDepth) + 5});
    while (auto previous = history.walk(HistoryWalk::Back, current)) {
        current = *previous;
        ++steps;
    }
    EXPECT_EQ(steps, kUndoDepth);
    EXPECT_EQ(current, listOf({5}));
    // The walk above has left the kept steps waiting for redo, so clear has to empty that
    // direction as well.
    history.clear();
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
}

// A fingerprint of a list: every field of every cube, in order.
uint64_t fingerprint(const CubeList& list) {
    uint64_t h = 1469598103934665603u;
    const auto mix = [&h](int64_t v) { h = (h ^ uint64_t(v)) * 1099511628211u; };
    for (const Cube& c : list.Cubes)
        for (int64_t v : {int64_t(c.X1), int64_t(c.Y1), int64_t(c.Z1), int64_t(c.X2), int64_t(c.Y2),
                          int64_t(c.Z2), int64_t(c.Colour), int64_t(c.Draw)})
            mix(v);
    mix(int64_t(list.Cubes.size()));
    return h;
}

// Every kind of change a command makes, on a large list: undoing them all
// gives back each list in turn, redoing them all the last one, and the
// history holds the changes only.
TEST(UndoHistory, keepsOnlyTheChangesOfManyStepsOnALargeList) {
    CubeList first;
    // Each cube gets its own place: number 300 lies at X 45, Y 1, with colour 44, as the cast to
    // uint8_t takes off 256.
    for (int32_t i = 0; i < 20000; ++i)
        first.Cubes.push_back(Cube{i % 255, i / 255, 3, i % 255, i / 255, 9, uint8_t(i), 1, {}});
    UndoHistory history;
    std::vector<uint64_t> seen = {fingerprint(first)};
    CubeList list = first;
    for (int step = 0; step < int(kUndoDepth); ++step) {
        CubeList next = list;
        // Stays below the last index, so at + 1 exists for the swap. In step 4 the list has 20001
        // cubes and at is 31676 % 20000 = 11676.
        const std::size_t at = std::size_t(step * 7919) % (next.Cubes.size() - 1);
        switch (step % 5) {
        case 0:
            next.Cubes.push_back(Cube{1, 2, 3, 4, 5, 6, uint8_t(step), 1, {}});
            break;
        case 1:
            // A colour of 255 wraps to 0, which is still a change, so record must accept it.
            next.Cubes[at].Colour = uint8_t(next.Cubes[at].Colour + 1);
            break;
        case 2:
            next.Cubes.erase(next.Cubes.begin() + std::ptrdiff_t(at));
            break;
        case 3:
            next.Cubes.insert(next.Cubes.begin() + std::ptrdiff_t(at), next.Cubes[at]);
            break;
        case 4:
            std::swap(next.Cubes[at], next.Cubes[at + 1]);
            break;
        }
        ASSERT_TRUE(history.record(list, next));
        list = std::move(next);
        seen.push_back(fingerprint(list));
    }
    const CubeList last = list;
    EXPECT_LE(history.byteCount(), std::size_t(32) << 20);
    // Keeping a whole copy of the list for each step would mean some 20000 cubes a step, far above
    // this bound.
    EXPECT_LE(history.byteCount(), std::size_t(200) * kUndoDepth); // a few cubes a step
    // seen holds one entry more than there are steps. The list starts at the last entry, so the
    // first comparison is with the one before it and the last with seen[0]. Exactly kUndoDepth
    // steps were recorded, so none was dropped and each walk has a result to dereference.
    for (std::size_t n = seen.size() - 1; n-- > 0;) {
        list = *history.walk(HistoryWalk::Back, list);
        ASSERT_EQ(fingerprint(list), seen[n]) << n;
    }
    EXPECT_EQ(list, first);
    EXPECT_FALSE(history.canUndo());
    while (auto next = history.walk(HistoryWalk::Forward, list))
        list = *next;
    EXPECT_EQ(list, last);
}

} // namespace
