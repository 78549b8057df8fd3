/*
 * Checks coverCells, which turns a grid of packed cells into an ordered list of draw and erase
 * boxes. Grid holds the cells, painted by hand, drawn from a seeded generator or taken from
 * importmodels, and coverExactly paints the returned boxes back onto an empty grid and compares
 * the two. The order of the list matters, since a later box overwrites what an earlier one
 * painted. Other tests hold the number of boxes against fixed bounds and greedyPartitionCount, and
 * check the box limit and sizes that do not fit the cells.
 */
#include "SectionCover.h"

#include "GreedyPartition.h"
#include "ImportModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// The bit just above the colour: a cell holds its colour in bits 8 to 15 and its normal in bits 0
// to 7, so colour 40 is painted as 0x12800.
constexpr uint32_t kUsed = 0x10000;

struct Grid {
    int sx = 1, sy = 1, sz = 1;
    std::vector<uint32_t> cells;
    Grid(int x, int y, int z) : sx(x), sy(y), sz(z), cells(std::size_t(x) * y * z, 0) {}
    // z runs fastest, then y, then x: in a 12 x 9 x 7 grid (2, 1, 3) is cell (2 * 9 + 1) * 7 + 3 =
    // 136.
    uint32_t& at(int x, int y, int z) { return cells[(std::size_t(x) * sy + y) * sz + z]; }
    void paint(int x, int y, int z, int colour) { at(x, y, z) = kUsed | uint32_t(colour) << 8; }
};

// The boxes painted in order onto an empty grid, cell by cell; each cell as
// a used colour or empty, normals left out.
std::vector<uint32_t> painted(const std::vector<CoverBox>& boxes, int sx, int sy, int sz) {
    std::vector<uint32_t> cells(std::size_t(sx) * sy * sz, 0);
    // Both ends of a box are inclusive, and an erase box writes 0 over earlier colours, so the
    // boxes must be taken in list order.
    for (const CoverBox& b : boxes)
        for (int x = b.X1; x <= b.X2; ++x)
            for (int y = b.Y1; y <= b.Y2; ++y)
                for (int z = b.Z1; z <= b.Z2; ++z)
                    cells.at((std::size_t(x) * sy + y) * sz + z) =
                        b.Draw ? kUsed | uint32_t(b.Colour) << 8 : 0;
    return cells;
}

std::vector<uint32_t> withoutNormals(std::vector<uint32_t> cells) {
    // 0x1FF00 keeps the used bit and the colour. An unused cell becomes 0 even if it still holds a
    // colour, because painted leaves nothing there.
    for (uint32_t& c : cells)
        c = (c & kUsed) ? c & 0x1FF00u : 0;
    return cells;
}

// Covers the grid and checks that the boxes lie inside it and paint it back.
std::vector<CoverBox> coverExactly(const Grid& g) {
    const SectionCoverResult result = coverCells(g.cells, g.sx, g.sy, g.sz);
    EXPECT_FALSE(result.TooMany);
    for (const CoverBox& b : result.Boxes) {
        EXPECT_TRUE(0 <= b.X1 && b.X1 <= b.X2 && b.X2 < g.sx);
        EXPECT_TRUE(0 <= b.Y1 && b.Y1 <= b.Y2 && b.Y2 < g.sy);
        EXPECT_TRUE(0 <= b.Z1 && b.Z1 <= b.Z2 && b.Z2 < g.sz);
    }
    EXPECT_EQ(painted(result.Boxes, g.sx, g.sy, g.sz), withoutNormals(g.cells));
    return result.Boxes;
}

struct Shape {
    std::string name;
    std::function<Grid()> make;
    std::size_t mostBoxes; // a count the shape plainly allows
};

Grid solidBox() {
    Grid g(12, 9, 7);
    for (int x = 2; x < 10; ++x)
        for (int y = 1; y < 8; ++y)
            for (int z = 3; z < 7; ++z)
                g.paint(x, y, z, 40);
    return g;
}

Grid hollowBox() {
    Grid g(14, 14, 14);
    // A shell one cell thick around an empty inside of 2 to 11 on each axis: one full box and one
    // erase box rebuild it, hence the bound of 2.
    for (int x = 1; x < 13; ++x)
        for (int y = 1; y < 13; ++y)
            for (int z = 1; z < 13; ++z)
                if (x == 1 || x == 12 || y == 1 || y == 12 || z == 1 || z == 12)
                    g.paint(x, y, z, 70);
    return g;
}

Grid stripes() {
    Grid g(20, 6, 5);
    // Ten bands two cells wide alternate between 30 and 17. Painting the whole grid 30 and then
    // the five bands of 17 takes 6 boxes, where boxes that never overlap need 10.
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 6; ++y)
            for (int z = 0; z < 5; ++z)
                g.paint(x, y, z, (x / 2) % 2 ? 17 : 30);
    return g;
}

Grid singleCells() {
    Grid g(16, 16, 16);
    std::mt19937 random(7);
    // Even coordinates keep two painted cells from sharing a face. A position drawn twice is just
    // repainted, so 40 is the most boxes needed.
    for (int n = 0; n < 40; ++n)
        g.paint(int(random() % 8) * 2, int(random() % 8) * 2, int(random() % 8) * 2,
                int(random() % 256));
    return g;
}

Grid sphere() {
    const importmodels::Model m = importmodels::shadedSphere(8.0);
    Grid g(m.sizeX, m.sizeY, m.sizeZ);
    g.cells = m.cells;
    return g;
}

const std::vector<Shape>& shapes() {
    static const std::vector<Shape> table = {
        {"box", solidBox, 1},
        {"hollow box", hollowBox, 2},
        {"stripes", stripes, 6},
        {"single cells", singleCells, 40},
        {"shaded sphere", sphere, 2000},
        {"empty section", [] { return Grid(5, 6, 7); }, 0},
        {"one cell grid",
         [] {
             Grid g(1, 1, 1);
             g.paint(0, 0, 0, 255);
             return g;
         },
         1},
    };
    return table;
}

TEST(SectionCover, paintsEveryShapeBackExactlyWithFewBoxes) {
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        const Grid g = shape.make();
        const std::vector<CoverBox> boxes = coverExactly(g);
        EXPECT_LE(boxes.size(), shape.mostBoxes);
        EXPECT_LE(boxes.size(), greedyPartitionCount(g.cells, g.sx, g.sy, g.sz));
    }
}

TEST(SectionCover, hollowBoxIsOneBoxAndOneErase) {
    const std::vector<CoverBox> boxes = coverExactly(hollowBox());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].Draw);
    EXPECT_EQ(boxes[0], (CoverBox{1, 1, 1, 12, 12, 12, 70, true}));
    EXPECT_FALSE(boxes[1].Draw);
    EXPECT_EQ(boxes[1].X1, 2);
    EXPECT_EQ(boxes[1].X2, 11);
}

TEST(SectionCover, fullLargestGridOfOneColourIsOneBox) {
    const std::vector<uint32_t> cells(std::size_t(255) * 255 * 255, kUsed | 200u << 8 | 17u);
    const SectionCoverResult result = coverCells(cells, 255, 255, 255);
    // The single box settles all 16,581,375 cells, so they are not painted back here; the normal
    // 17 does not show in the box.
    ASSERT_EQ(result.Boxes.size(), 1u);
    EXPECT_EQ(result.Boxes[0], (CoverBox{0, 0, 0, 254, 254, 254, 200, true}));
}

// Random models: boxes of a few colours and erase boxes painted over each
// other, then some cells shaded one by one.
TEST(SectionCover, paintsGeneratedModelsBackExactly) {
    std::mt19937 random(2024);
    for (int model = 0; model < 60; ++model) {
        SCOPED_TRACE(model);
        Grid g(1 + int(random() % 24), 1 + int(random() % 24), 1 + int(random() % 24));
        // Gives 0 to size - 1 and needs a size of at least 1. The calls below keep to that: x0 is
        // at most sx - 1, so with sx 10 and x0 9 pick(1) gives 0 and x1 stays 9.
        const auto pick = [&](int size) { return int(random() % unsigned(size)); };
        for (int n = 0, boxes = 1 + pick(12); n < boxes; ++n) {
            const int x0 = pick(g.sx), y0 = pick(g.sy), z0 = pick(g.sz);
            const int x1 = x0 + pick(g.sx - x0), y1 = y0 + pick(g.sy - y0),
                      z1 = z0 + pick(g.sz - z0);
            const bool draw = pick(4) != 0;
            const int colour = 16 + pick(5);
            for (int x = x0; x <= x1; ++x)
                for (int y = y0; y <= y1; ++y)
                    for (int z = z0; z <= z1; ++z)
                        g.at(x, y, z) = draw ? kUsed | uint32_t(colour) << 8 : 0;
        }
        // About one used cell in six gets a new colour from 16 to 23, which breaks up the boxes;
        // erased cells stay empty.
        for (uint32_t& cell : g.cells)
            if ((cell & kUsed) && pick(6) == 0)
                cell = kUsed | uint32_t(16 + pick(8)) << 8;
        coverExactly(g);
    }
}

TEST(SectionCover, sameCellsGiveTheSameList) {
    const importmodels::Model m = importmodels::walkerLeg();
    const SectionCoverResult first = coverCells(m.cells, m.sizeX, m.sizeY, m.sizeZ);
    const SectionCoverResult second = coverCells(m.cells, m.sizeX, m.sizeY, m.sizeZ);
    EXPECT_EQ(first.Boxes, second.Boxes);
}

TEST(SectionCover, needsAtMostThreeQuartersOfTheGreedyPartition) {
    for (const importmodels::Model& m : importmodels::measuredModels()) {
        SCOPED_TRACE(m.name);
        Grid g(m.sizeX, m.sizeY, m.sizeZ);
        g.cells = m.cells;
        const std::size_t boxes = coverExactly(g).size();
        const std::size_t greedy = greedyPartitionCount(m.cells, m.sizeX, m.sizeY, m.sizeZ);
        // Compared as doubles so that the three quarters are not rounded first: a greedy count of
        // 10 allows 7 boxes, not 8.
        EXPECT_LE(double(boxes), 0.75 * double(greedy)) << boxes << " against " << greedy;
    }
}

TEST(SectionCover, refusesWhenMoreBoxesThanTheLimitAreNeeded) {
    Grid g(12, 12, 12);
    std::mt19937 random(5);
    for (uint32_t& cell : g.cells)
        cell = random() % 2 ? kUsed | uint32_t(random() % 200) << 8 : 0;
    const SectionCoverResult refused = coverCells(g.cells, g.sx, g.sy, g.sz, 100);
    EXPECT_TRUE(refused.TooMany);
    EXPECT_TRUE(refused.Boxes.empty());
    EXPECT_FALSE(coverCells(g.cells, g.sx, g.sy, g.sz).TooMany);
}

TEST(SectionCover, aLimitTheCountKeepsToImportsThoughTheCellsPassIt) {
    // Scattered grids with more used cells than the limit: the count is
    // bounded before any cover is grown, and the bound must refuse nothing
    // the count accepts (the starting count, before the search lowers it,
    // is a few percent above the cover's).
    struct Case {
        int size;
        unsigned colours;
        unsigned emptyInEight;
    };
    const std::vector<Case> table = {{10, 2, 0}, {12, 7, 1}, {14, 40, 1}, {12, 30, 0}, {16, 3, 6}};
    std::mt19937 random(8);
    for (const Case& c : table) {
        Grid g(c.size, c.size + 1, c.size - 1);
        for (uint32_t& cell : g.cells)
            cell = random() % 8 < c.emptyInEight ? 0 : kUsed | uint32_t(random() % c.colours) << 8;
        const std::vector<CoverBox> boxes = coverExactly(g);
        const std::size_t limit = boxes.size() + boxes.size() / 8;
        // Without more used cells than the limit, the case would say nothing about a bound that is
        // lower than the cell count.
        ASSERT_GT(std::count_if(g.cells.begin(), g.cells.end(),
                                [](uint32_t cell) { return (cell & kUsed) != 0; }),
                  std::ptrdiff_t(limit));
        const SectionCoverResult atLimit = coverCells(g.cells, g.sx, g.sy, g.sz, limit);
        EXPECT_FALSE(atLimit.TooMany) << c.size << " " << c.colours;
        EXPECT_EQ(atLimit.Boxes, boxes);
        EXPECT_TRUE(coverCells(g.cells, g.sx, g.sy, g.sz, boxes.size() / 4).TooMany);
    }
}

TEST(SectionCover, refusesCellsThatDoNotMatchTheSize) {
    const std::vector<uint32_t> cells(10, 0);
    EXPECT_THROW(coverCells(cells, 2, 2, 2), std::invalid_argument);
    // No cells do fit 0 * 1 * 1, so here it is the size of 0 itself that is refused.
    EXPECT_THROW(coverCells({}, 0, 1, 1), std::invalid_argument);
}

} // namespace
