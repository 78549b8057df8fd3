#include "BrickCulling.h"
#include "ImageMatch.h"
#include "PlaneRotation.h"
#include "PointSplatRenderer.h"
#include "ReferenceRenderer.h"
#include "VoxelSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>

namespace {

// 256 colours that differ from each other, the background and the cross, so
// that a wrong point shown anywhere changes a pixel.
ColourTable distinctPalette() {
    ColourTable palette{};
    for (std::size_t i = 0; i < 256; ++i)
        palette[i] = Rgb{uint8_t(i), uint8_t(255 - i), uint8_t(i * 37 + 11)};
    palette[kBackgroundEntry] = Rgb{3, 3, 3};
    return palette;
}

const ColourTable kPalette = distinctPalette();

// Neighbouring cells, and cells behind one another, differ in colour.
uint8_t cellColour(int x, int y, int z) {
    return uint8_t((x * 7 + y * 13 + z * 29 + 1) % 256);
}

enum class Shape {
    Full,        // every cell used
    Shell,       // the outer layer only
    CubeInShell, // the outer layer and a solid cube in the middle, never seen
    Sparse,      // 3 % of the cells, seeded
    Dense,       // 70 % of the cells, seeded
};

struct Scene {
    const char* Name;
    int X, Y, Z;
    Shape Kind;
};

void fillScene(VoxelSection& section, const Scene& scene) {
    section.resizeGrid(scene.X, scene.Y, scene.Z);
    section.clearCells();
    std::mt19937 random(scene.X * 65536 + scene.Y * 256 + scene.Z);
    auto inside = [](int v, int size) { return v >= size / 4 && v < size - size / 4; };
    for (int x = 0; x < scene.X; ++x)
        for (int y = 0; y < scene.Y; ++y)
            for (int z = 0; z < scene.Z; ++z) {
                const bool outer = x == 0 || y == 0 || z == 0 || x == scene.X - 1 ||
                                   y == scene.Y - 1 || z == scene.Z - 1;
                bool used = true;
                if (scene.Kind == Shape::Shell)
                    used = outer;
                else if (scene.Kind == Shape::CubeInShell)
                    used =
                        outer || (inside(x, scene.X) && inside(y, scene.Y) && inside(z, scene.Z));
                else if (scene.Kind == Shape::Sparse)
                    used = random() % 100 < 3;
                else if (scene.Kind == Shape::Dense)
                    used = random() % 100 < 70;
                if (used)
                    section.setVoxel(x, y, z, UnpackedCell{cellColour(x, y, z), 0, 0, 1});
            }
}

// Straight views, exact halves, angles past a full turn and near the 32-bit
// limit, and angles whose later plane steps take negative inputs (the folds
// of |A|, checked below).
const std::array<int, 3> kAngles[] = {
    {180, 90, 0},
    {30, 40, 50},
    {-45, 135, 200},
    {10, 200, 100},
    {270, 45, 315},
    {123, -77, 301},
    {0, 0, 0},
    {90, 90, 90},
    {45, 45, 45},
    {359, 181, 179},
    {150, -30, 210},
    {INT32_MAX, -1000, 7},
    {149, 631, INT32_MIN + 248},
};

struct Frame {
    int Width, Height;
    double Magnification;
    bool HoleFix;
};

PreviewImage renderFast(PointSplatRenderer& view, const VoxelSection& section,
                        const std::array<int, 3>& angles, const Frame& frame) {
    PreviewImage image;
    view.Magnification = frame.Magnification;
    view.buildPoints(section);
    view.render(image, frame.Width, frame.Height, &section, angles[0], angles[1], angles[2],
                kPalette, frame.HoleFix);
    return image;
}

} // namespace

// A monotone table's outputs over any rectangle of inputs, on either side of
// A = 0 or across it, have their extremes where rangeOver reads them.
TEST(BrickCulling, rangeOverGivesTheExactRangesOfMonotoneTables) {
    std::mt19937 random(77);
    for (int angle : {0, 30, 45, 90, 150, 181, 269, -300, 1000, INT32_MIN, INT32_MAX}) {
        PairTable table;
        fillTable(table, -40, 37, -25, 31, angle);
        ASSERT_TRUE(isMonotone(table)) << angle;
        for (int round = 0; round < 200; ++round) {
            int a0 = int(random() % 78) - 40, a1 = int(random() % 78) - 40;
            int b0 = int(random() % 57) - 25, b1 = int(random() % 57) - 25;
            if (a0 > a1)
                std::swap(a0, a1);
            if (b0 > b1)
                std::swap(b0, b1);
            PairRange brute{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
            for (int a = a0; a <= a1; ++a)
                for (int b = b0; b <= b1; ++b) {
                    const auto& entry = table.row(a)[b - table.MinB];
                    brute.Min1 = std::min<int32_t>(brute.Min1, entry[0]);
                    brute.Max1 = std::max<int32_t>(brute.Max1, entry[0]);
                    brute.Min2 = std::min<int32_t>(brute.Min2, entry[1]);
                    brute.Max2 = std::max<int32_t>(brute.Max2, entry[1]);
                }
            const PairRange range = rangeOver(table, a0, a1, b0, b1);
            EXPECT_EQ(range.Min1, brute.Min1) << angle << ": " << a0 << ".." << a1;
            EXPECT_EQ(range.Max1, brute.Max1) << angle << ": " << a0 << ".." << a1;
            EXPECT_EQ(range.Min2, brute.Min2) << angle << ": " << a0 << ".." << a1;
            EXPECT_EQ(range.Max2, brute.Max2) << angle << ": " << a0 << ".." << a1;
        }
    }
}

TEST(BrickCulling, tablesThatTurnBackAreNotMonotone) {
    PairTable table;
    fillTable(table, -3, 5, 0, 6, 30);
    ASSERT_TRUE(isMonotone(table));
    for (auto [a, b] : {std::pair{2, 3}, std::pair{-2, 0}, std::pair{4, 6}}) {
        PairTable bent = table;
        auto& entry = bent.Entries[std::size_t(a - bent.MinA) * std::size_t(bent.SizeB) +
                                   std::size_t(b - bent.MinB)];
        entry[a % 2 == 0 ? 0 : 1] += 50; // a peak along B and along A
        EXPECT_FALSE(isMonotone(bent)) << a << "," << b;
    }
}

// A brick is hidden only by keys strictly deeper than all its points, in every
// cell of its rectangle; an empty cell never hides anything. The lower bound
// kept per tile follows the writes reported through drawn().
TEST(BrickCulling, coverTestNeedsStrictlyDeeperKeysInEveryCell) {
    // Depth 5 in columns 0..17 and rows 0..15 (four whole tiles and parts of
    // two more) but for cell (9, 9).
    DepthGrid grid(DepthLayout(30, 20), {});
    for (int column = 0; column <= 17; ++column)
        for (int row = 0; row <= 15; ++row)
            grid.Keys[grid.index(column, row)] = makeDepthKey(5, pointSequence(1, 2, 3));
    grid.Keys[grid.index(9, 9)] = 0;
    CoverTest cover(grid);
    auto brick = [](int left, int top, int right, int bottom, int depth) {
        return Brick{0, 0, 0, Brick::kSize, left, top, right, bottom, depth};
    };
    EXPECT_TRUE(cover.hidden(brick(0, 0, 8, 15, 4)));
    EXPECT_TRUE(cover.hidden(brick(10, 3, 17, 12, -300)));
    EXPECT_FALSE(cover.hidden(brick(0, 0, 8, 15, 5)));  // equal depth: the later point wins
    EXPECT_FALSE(cover.hidden(brick(0, 0, 8, 16, 4)));  // row 16 is empty
    EXPECT_FALSE(cover.hidden(brick(8, 8, 10, 10, 4))); // so is cell (9, 9)
    EXPECT_FALSE(cover.hidden(brick(16, 4, 18, 4, 4))); // and column 18

    grid.Keys[grid.index(9, 9)] = makeDepthKey(6, pointSequence(0, 0, 0));
    cover.drawn(brick(9, 9, 9, 9, 6));
    EXPECT_TRUE(cover.hidden(brick(8, 8, 10, 10, 4)));
    EXPECT_TRUE(cover.hidden(brick(0, 0, 17, 15, 4)));
    EXPECT_FALSE(cover.hidden(brick(0, 0, 17, 15, 5)));
    EXPECT_FALSE(cover.hidden(brick(9, 9, 9, 9, 6)));
    EXPECT_TRUE(cover.hidden(brick(9, 9, 9, 9, 5)));
}

// Over full grids (most bricks hidden), hollow shells, a cube hidden inside a
// shell, sparse scenes, sizes that are no multiple of a brick, images small
// enough or magnified enough to leave most points outside, and angles
// through every fold of the tables: the same pixels as the reference renderer.
TEST(BrickCulling, skippingHiddenBricksKeepsThePicturesOfTheReferenceRenderer) {
    struct Case {
        Scene Of;
        Frame In;
    };
    const Case cases[] = {
        {{"full", 40, 40, 40, Shape::Full}, {121, 97, 1, true}},
        {{"full", 40, 40, 40, Shape::Full}, {61, 45, 4, false}},
        {{"full", 40, 40, 40, Shape::Full}, {80, 81, 2.5, true}},
        {{"full", 40, 40, 40, Shape::Full}, {80, 80, 0.4, true}},
        {{"full", 1, 255, 2, Shape::Full}, {300, 290, 1, true}},
        {{"full", 9, 17, 33, Shape::Full}, {50, 50, 2, false}},
        // The first column right of the picture starts a brick in the front
        // view; its "Hole fix" copies land in the picture's last column.
        {{"full", 9, 17, 33, Shape::Full}, {32, 30, 1, true}},
        {{"full", 33, 20, 47, Shape::Full}, {17, 9, 3, true}},
        {{"shell", 48, 48, 48, Shape::Shell}, {131, 120, 1, false}},
        {{"cube in shell", 40, 40, 40, Shape::CubeInShell}, {101, 100, 1, true}},
        {{"sparse", 56, 56, 56, Shape::Sparse}, {140, 133, 1, true}},
        {{"dense", 50, 29, 27, Shape::Dense}, {101, 140, 4, false}},
        {{"dense", 50, 29, 27, Shape::Dense}, {90, 81, 1, true}},
    };
    // The angles give both later steps negative inputs on a 40^3 grid.
    bool foldsSecond = false, foldsThird = false;
    for (const auto& [ax, ay, az] : kAngles) {
        PairTable first;
        fillTable(first, 0, 39, 0, 39, az);
        foldsSecond |= first.Min2 < 0 && first.Max2 > 0;
        foldsThird |= first.Min1 < 0 && first.Max1 > 0;
    }
    ASSERT_TRUE(foldsSecond && foldsThird);

    int64_t drawn = 0, points = 0;
    for (const Case& c : cases) {
        VoxelSection section;
        fillScene(section, c.Of);
        for (const std::array<int, 3>& angles : kAngles) {
            PointSplatRenderer view;
            const PreviewImage fast = renderFast(view, section, angles, c.In);
            ReferencePointSplatRenderer reference;
            reference.Magnification = c.In.Magnification;
            PreviewImage slow;
            reference.buildPoints(section);
            reference.render(slow, c.In.Width, c.In.Height, &section, angles[0], angles[1],
                             angles[2], kPalette, c.In.HoleFix);
            ASSERT_TRUE(sameImage(fast, slow))
                << c.Of.Name << " " << c.Of.X << "x" << c.Of.Y << "x" << c.Of.Z << " angles "
                << angles[0] << "," << angles[1] << "," << angles[2] << " image " << c.In.Width
                << "x" << c.In.Height << " magnification " << c.In.Magnification << " hole fix "
                << c.In.HoleFix;
            drawn += view.PointsDrawn;
            points += view.PointCount;
        }
    }
    EXPECT_LT(drawn, points / 2); // the comparisons did go through skipped bricks
}

// How much is skipped: a full grid seen from the front draws only the front
// halves of its front layer of bricks, a cube inside a shell is not drawn,
// and in a slanted view of a full grid most points are left out still.
TEST(BrickCulling, skipsTheBricksBehindTheFrontSurface) {
    struct Case {
        Scene Of;
        std::array<int, 3> Angles;
        int64_t AtMost; // points drawn
    };
    const Case cases[] = {
        {{"full", 64, 64, 64, Shape::Full}, {180, 90, 0}, 4 * 64 * 64},
        // The front face and 3 layers of the four walls beside it.
        {{"cube in shell", 64, 64, 64, Shape::CubeInShell}, {180, 90, 0}, 64 * 64 + 3 * 252},
        {{"full", 128, 128, 128, Shape::Full}, {30, 40, 50}, 128 * 128 * 128 / 4},
    };
    for (const Case& c : cases) {
        VoxelSection section;
        fillScene(section, c.Of);
        PointSplatRenderer view;
        const PreviewImage culled = renderFast(view, section, c.Angles, {400, 400, 1, true});
        EXPECT_LE(view.PointsDrawn, c.AtMost) << c.Of.Name;
        view.SkipHidden = false;
        EXPECT_EQ(renderFast(view, section, c.Angles, {400, 400, 1, true}), culled) << c.Of.Name;
        EXPECT_EQ(view.PointsDrawn, view.PointCount) << c.Of.Name;
    }
}

// Lit pictures read the winning point's normal, and "Centre on Model" turns
// the points about the grid's centre by true rotations (no folds): skipping
// changes no picture of either, measured against drawing every point.
TEST(BrickCulling, litAndCentredPicturesAreTheSameWithAndWithoutSkipping) {
    const Scene scenes[] = {{"full", 40, 40, 40, Shape::Full},
                            {"cube in shell", 40, 40, 40, Shape::CubeInShell},
                            {"sparse", 56, 56, 56, Shape::Sparse},
                            {"full", 9, 17, 33, Shape::Full}};
    int64_t drawnSkipping[2] = {0, 0}, drawnAll[2] = {0, 0}; // not centred, centred
    for (const Scene& scene : scenes) {
        VoxelSection section;
        fillScene(section, scene);
        for (bool centred : {false, true})
            for (PreviewLighting lighting :
                 {PreviewLighting::Off, PreviewLighting::TiberianSun, PreviewLighting::RedAlert2}) {
                if (!centred && lighting == PreviewLighting::Off)
                    continue; // compared with the reference renderer above
                for (const std::array<int, 3>& angles : kAngles)
                    for (bool holeFix : {false, true}) {
                        PointSplatRenderer skipping, drawingAll;
                        skipping.Lighting = drawingAll.Lighting = lighting;
                        skipping.CentreOnModel = drawingAll.CentreOnModel = centred;
                        drawingAll.SkipHidden = false;
                        const Frame frame{97, 90, 1, holeFix};
                        EXPECT_TRUE(sameImage(renderFast(skipping, section, angles, frame),
                                              renderFast(drawingAll, section, angles, frame)))
                            << scene.Name << " angles " << angles[0] << "," << angles[1] << ","
                            << angles[2] << " hole fix " << holeFix << " centred " << centred;
                        drawnSkipping[centred] += skipping.PointsDrawn;
                        drawnAll[centred] += drawingAll.PointsDrawn;
                    }
            }
    }
    EXPECT_LT(drawnSkipping[0], drawnAll[0] / 2);
    EXPECT_LT(drawnSkipping[1], drawnAll[1] / 2);
}
