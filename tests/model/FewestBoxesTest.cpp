// LayeredVolume::fewestBoxes: a lower bound on a layer's box count that is
// never above what a cover needs (a section that can be covered within the
// limit is never refused on it) and counts every cell that can share no box.

#include "LayeredVolume.h"

#include <gtest/gtest.h>

#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max() / 4;

struct Labels {
    std::array<int, 3> sizes;
    std::vector<uint16_t> cells;
    explicit Labels(std::array<int, 3> s, uint16_t fill = kNoLayer)
        : sizes(s), cells(std::size_t(s[0]) * s[1] * s[2], fill) {}
    uint16_t& at(int x, int y, int z) {
        return cells[(std::size_t(x) * sizes[1] + y) * sizes[2] + z];
    }
};

std::size_t boundOf(Labels& l, int layers, int layer) {
    LayeredVolume volume(l.sizes, l.cells, layers);
    return volume.fewestBoxes(layer, kNoLimit);
}

TEST(FewestBoxes, isNeverAboveACoversCountInAnyOrder) {
    struct Case {
        std::array<int, 3> sizes;
        int layers;
        int emptyPercent; // cells of no layer
    };
    // Sparse blocking lets the search's staircases reach past its reach.
    const std::vector<Case> table = {{{6, 7, 5}, 2, 30},    {{12, 12, 12}, 3, 5},
                                     {{20, 20, 20}, 6, 0},  {{16, 9, 30}, 12, 10},
                                     {{24, 3, 24}, 40, 20}, {{10, 10, 70}, 4, 50}};
    std::mt19937 random(11);
    for (const Case& c : table) {
        Labels l(c.sizes);
        for (uint16_t& cell : l.cells)
            cell = int(random() % 100) < c.emptyPercent ? kNoLayer
                                                        : uint16_t(random() % unsigned(c.layers));
        LayeredVolume volume(l.sizes, l.cells, c.layers);
        std::vector<uint16_t> order(std::size_t(c.layers));
        std::iota(order.begin(), order.end(), uint16_t{0});
        for (int shuffle = 0; shuffle < 3; ++shuffle) {
            std::shuffle(order.begin(), order.end(), random);
            volume.setOrder(order);
            for (int layer = 0; layer < c.layers; ++layer) {
                const std::size_t bound = volume.fewestBoxes(layer, kNoLimit);
                const auto counted =
                    volume.cover(layer, kNoLimit, {}, LayeredVolume::CoverUse::Count);
                const auto emitted = volume.cover(layer, kNoLimit);
                ASSERT_TRUE(counted && emitted);
                EXPECT_LE(bound, emitted->size()) << "layer " << layer;
                EXPECT_LE(emitted->size(), counted->size());
                EXPECT_EQ(bound == 0, volume.cellsOf(layer).empty());
            }
        }
    }
}

TEST(FewestBoxes, countsEveryCellThatCanShareNoBox) {
    // A 3-D checkerboard: no cell of layer 0 touches another, and every box
    // of two or more cells holds a cell of no layer.
    Labels board({9, 8, 7});
    std::size_t cells = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 8; ++y)
            for (int z = 0; z < 7; ++z)
                if ((x + y + z) % 2 == 0) {
                    board.at(x, y, z) = 0;
                    ++cells;
                }
    EXPECT_EQ(boundOf(board, 1, 0), cells);
    LayeredVolume volume(board.sizes, board.cells, 1);
    const std::size_t stopped = volume.fewestBoxes(0, 5);
    EXPECT_GT(stopped, 5u);
    EXPECT_LT(stopped, cells);

    // Layer 0 painted after layer 1 may not run over it: the cells of 0
    // between the cells of 1 each need a box.
    Labels rows({2, 1, 9}, 1);
    for (int z = 0; z < 9; z += 2)
        rows.at(0, 0, z) = 0;
    LayeredVolume painted(rows.sizes, rows.cells, 2);
    painted.setOrder(std::vector<uint16_t>{1, 0});
    EXPECT_EQ(painted.fewestBoxes(0, kNoLimit), 5u);
    painted.setOrder(std::vector<uint16_t>{0, 1});
    EXPECT_EQ(painted.fewestBoxes(0, kNoLimit), 1u);
}

TEST(FewestBoxes, cellsThatOneBoxCanHoldCountOnce) {
    // Two cells of layer 0 at 0,0,0 and far, the cells between them of layer
    // 1, painted later, or of no layer where a case blocks one: one box holds
    // both wherever their span is free, past the search's reach too.
    struct Case {
        std::string name;
        std::array<int, 3> sizes;
        std::array<int, 3> other;
        std::vector<std::array<int, 3>> blocked;
        std::size_t boxes;
    };
    const std::vector<Case> table = {
        {"along x", {30, 1, 1}, {29, 0, 0}, {}, 1},
        {"along y", {1, 30, 1}, {0, 29, 0}, {}, 1},
        {"along z", {1, 1, 30}, {0, 0, 29}, {}, 1},
        {"diagonal", {4, 4, 4}, {3, 3, 3}, {}, 1},
        {"far diagonal", {20, 12, 16}, {19, 11, 15}, {}, 1},
        {"diagonal, a corner of the span blocked", {4, 4, 4}, {3, 3, 3}, {{3, 0, 0}}, 2},
        {"across a plane, its middle blocked", {5, 5, 1}, {4, 4, 0}, {{2, 2, 0}}, 2},
        {"along z, a cell beside the span blocked", {2, 1, 12}, {0, 0, 11}, {{1, 0, 5}}, 1}};
    for (const Case& c : table) {
        Labels l(c.sizes, 1);
        l.at(0, 0, 0) = 0;
        l.at(c.other[0], c.other[1], c.other[2]) = 0;
        for (const auto& b : c.blocked)
            l.at(b[0], b[1], b[2]) = kNoLayer;
        EXPECT_EQ(boundOf(l, 2, 0), c.boxes) << c.name;
    }
}

} // namespace
