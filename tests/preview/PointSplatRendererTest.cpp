/*
 * Pins down how a voxel section becomes an image: first the angle helpers, then small scenes whose
 * pixels are worked out by hand, then whole images compared with those of a reference renderer.
 * The usual path is to fill a section, call buildPoints() to collect its used cells, and call
 * render() with a size, three angles and the palette. One test calls rotatePoints() and
 * drawPoints() directly to see turns add up. Random scenes start from fixed seeds, so a failure
 * can be repeated.
 */
#include "PointSplatRenderer.h"
#include "Errors.h"
#include "ImageMatch.h"
#include "ReferenceRenderer.h"
#include "VoxelSection.h"

#include <gtest/gtest.h>

#include <new>
#include <random>
#include <string>

namespace {

ColourTable testPalette() {
    ColourTable palette{};
    // Each channel is cut to its low byte, so entry 40 becomes red 25 (281 - 256), green 215 and
    // blue 13 (525 - 512). The background entry is set after the loop, which would otherwise
    // overwrite it.
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = Rgb{uint8_t(i * 7 + 1), uint8_t(255 - i), uint8_t(i * 13 + 5)};
    palette[kBackgroundEntry] = Rgb{10, 20, 30};
    return palette;
}

const ColourTable kPalette = testPalette();
const uint32_t kBackground = packPixel(Rgb{10, 20, 30});
const uint32_t kCross = packPixel(Rgb{98, 137, 224});

uint32_t colourOf(int index) {
    return packPixel(kPalette[index]);
}

void setUsed(VoxelSection& section, int x, int y, int z, uint8_t colour) {
    section.setVoxel(x, y, z, UnpackedCell{colour, 0, 0, 1});
}

// The pixel sets of an image that are not background or cross, as
// "x,y=colour" lines, for readable failures.
std::string describeLit(const PreviewImage& image) {
    // Positions come out row by row, each followed by a space, so expected strings must keep that
    // order and end in a space.
    std::string text;
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) {
            const uint32_t p = image.pixel(x, y);
            if (p != kBackground && p != kCross)
                text += std::to_string(x) + "," + std::to_string(y) + " ";
        }
    return text;
}

struct RotatePairCase {
    long double A, B, C, P1, P2;
};

} // namespace

TEST(RotatePair, turnsAxisPointsByTheGivenAngles) {
    // With no turn the pair comes back swapped: 3 and 4 give 4 and 3, and so do -3 and 4. Results
    // are rounded to whole numbers: 10 and 0 turned by 30 degrees give 5 and 8.66, expected as 9.
    const RotatePairCase cases[] = {
        {3, 4, 0, 4, 3},
        {-3, 4, 0, 4, 3},
        {0, 5, 0, 5, 0},
        {0, 0, 45, 0, 0},
        {1, 0, 90, 1, 0},
        {1, 0, 45, 1, 1},
        {10, 0, 30, 5, 9},
        {2, 0, 180, 0, -2},
        {0, 3, -90, 0, 3},
        {4, 4, 360, 4, 4},
        // An exact half in extended precision narrows to 1.5 and goes to 2;
        // plain double arithmetic would give 1.
        {3, 0, 30, 2, 3},
    };
    for (const RotatePairCase& c : cases) {
        // No row expects -99, so an output left unwritten fails.
        long double p1 = -99, p2 = -99;
        rotatePair(p1, p2, c.A, c.B, c.C);
        EXPECT_EQ(p1, c.P1) << double(c.A) << ", " << double(c.B) << ", " << double(c.C);
        EXPECT_EQ(p2, c.P2) << double(c.A) << ", " << double(c.B) << ", " << double(c.C);
    }
}

TEST(RotatePair, readsInputsBeforeWritingOutputs) {
    long double x = 3, y = 4;
    // The same variables serve as inputs and outputs. If x were overwritten with 4 before the
    // second result was computed, that result would come from 4 and 4 and be 4 instead of 3.
    rotatePair(x, y, x, y, 0);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 3);
}

TEST(DegreeFunctions, workInDegrees) {
    EXPECT_NEAR(double(sinDeg(30)), 0.5, 1e-15);
    EXPECT_NEAR(double(cosDeg(60)), 0.5, 1e-15);
    // Doubles near 90 lie about 1.4e-14 apart, so the angles need a wider tolerance than the
    // values near 0.5.
    EXPECT_NEAR(double(arcSinDeg(1)), 90.0, 1e-13);
    EXPECT_NEAR(double(arcSinDeg(-0.5)), -30.0, 1e-13);
}

// Rotations of known points, checked on the point list of the reference renderer and
// on where the production renderer puts a single voxel (magnification 1, no
// "Hole fix": one pixel at the centre plus the rotated X and Y).
TEST(RotatePoints, turnsKnownPointsToTheirComputedPlaces) {
    struct Case {
        int ax, ay, az;
        int x, y, z;
        int X, Y, Z;
    };
    const Case cases[] = {
        {180, 90, 0, 5, 3, 7, 3, -7, 5},    {160, 70, 0, 10, 10, 10, 5, -6, 16},
        {160, 70, 0, 10, 0, 0, -3, 3, 8},   {270, 270, 0, 5, 3, 7, -3, -5, 7},
        {180, -180, 0, 5, 3, 7, 5, -7, -3},
    };
    for (const Case& c : cases) {
        VoxelSection section;
        section.resizeGrid(11, 11, 11);
        section.clearCells();
        setUsed(section, c.x, c.y, c.z, 40);

        ReferencePointSplatRenderer reference;
        reference.buildPoints(section);
        reference.rotatePoints(c.ax, c.ay, c.az);
        ASSERT_EQ(reference.PointCount, 1);
        EXPECT_EQ(reference.Points[0].X, c.X);
        EXPECT_EQ(reference.Points[0].Y, c.Y);
        EXPECT_EQ(reference.Points[0].Z, c.Z);

        PointSplatRenderer view;
        view.Magnification = 1;
        PreviewImage image;
        view.buildPoints(section);
        // Halving 41 and 40 as whole numbers gives 20 both times, so the centre is pixel 20,20. In
        // the first case X 3 and Y -7 land on pixel 23,13.
        view.render(image, 41, 40, &section, c.ax, c.ay, c.az, kPalette, false);
        EXPECT_EQ(image.pixel(20 + c.X, 20 + c.Y), colourOf(40));
        EXPECT_EQ(describeLit(image),
                  std::to_string(20 + c.X) + "," + std::to_string(20 + c.Y) + " ");
    }
}

TEST(PointSplatRenderer, originStaysOnTheCentreUnderAnyAngles) {
    VoxelSection section;
    section.resizeGrid(3, 3, 3);
    section.clearCells();
    setUsed(section, 0, 0, 0, 9);
    PointSplatRenderer view;
    view.Magnification = 1;
    // The cell at 0,0,0 is the point everything turns about, so negative angles and angles past a
    // full turn must leave it at 30 / 2, 21 / 2. The cross lines meet there too, so the voxel has
    // to be painted over them.
    for (int angles : {0, 37, -451, 1000}) {
        PreviewImage image;
        view.buildPoints(section);
        view.render(image, 30, 21, &section, angles, angles * 3, -angles, kPalette, false);
        EXPECT_EQ(image.pixel(15, 10), colourOf(9));
        EXPECT_EQ(describeLit(image), "15,10 ");
    }
}

// The "Front" view: voxel (x, y, z) lands at X = y, Y = -z with depth x.
TEST(PointSplatRenderer, magnifiesAroundTheCentre) {
    VoxelSection section;
    section.resizeGrid(4, 8, 8);
    section.clearCells();
    setUsed(section, 0, 3, 2, 70); // X = 3, Y = -2
    PointSplatRenderer view;
    view.Magnification = 2;
    PreviewImage image;
    view.buildPoints(section);
    view.render(image, 40, 30, &section, 180, 90, 0, kPalette, false);
    // x = 20 + 6 and 20 + 7, y = 15 - 4 and 15 - 3.
    EXPECT_EQ(describeLit(image), "26,11 27,11 26,12 27,12 ");
    EXPECT_EQ(image.pixel(26, 11), colourOf(70));

    // "Hole fix" adds the block to its left: 4 pixels wide, 2 high.
    view.buildPoints(section);
    view.render(image, 40, 30, &section, 180, 90, 0, kPalette, true);
    EXPECT_EQ(describeLit(image), "24,11 25,11 26,11 27,11 24,12 25,12 26,12 27,12 ");
}

TEST(PointSplatRenderer, laterPointWinsEqualDepth) {
    // Neighbours along Y have equal depth in the "Front" view; the later one
    // (larger y) writes its "Hole fix" copy over the earlier one's own cell.
    VoxelSection section;
    section.resizeGrid(2, 8, 8);
    section.clearCells();
    setUsed(section, 0, 3, 2, 11);
    setUsed(section, 0, 4, 2, 22);
    PointSplatRenderer view;
    view.Magnification = 1;
    PreviewImage image;
    view.buildPoints(section);
    // Row 8 comes from 10 - 2. The first voxel covers column 13 and, with its copy, 12; the second
    // covers 14 and 13. Both claim column 13 at depth 0, and refusing equal depths would leave
    // colour 11 there.
    view.render(image, 20, 20, &section, 180, 90, 0, kPalette, true);
    EXPECT_EQ(image.pixel(10 + 2, 8), colourOf(11)); // first voxel's copy
    EXPECT_EQ(image.pixel(10 + 3, 8), colourOf(22)); // second voxel's copy wins
    EXPECT_EQ(image.pixel(10 + 4, 8), colourOf(22));
}

TEST(PointSplatRenderer, smallerDepthNeverReplacesAUsedCell) {
    // In the "Back" view depth is -x: the later voxel (x = 1) lies behind.
    VoxelSection section;
    section.resizeGrid(2, 8, 8);
    section.clearCells();
    setUsed(section, 0, 3, 2, 11);
    setUsed(section, 1, 3, 2, 22);
    PointSplatRenderer view;
    view.Magnification = 1;
    PreviewImage image;
    view.buildPoints(section);
    // Both voxels land on column 10 - 3 and row 10 - 2, at depths 0 and -1, and the larger depth
    // counts as nearer. Drawing in list order alone would show colour 22.
    view.render(image, 20, 20, &section, 180, -90, 0, kPalette, false);
    EXPECT_EQ(describeLit(image), "7,8 ");
    EXPECT_EQ(image.pixel(7, 8), colourOf(11));

    // In the "Front" view the later voxel is nearer and covers the first.
    view.buildPoints(section);
    view.render(image, 20, 20, &section, 180, 90, 0, kPalette, false);
    EXPECT_EQ(image.pixel(13, 8), colourOf(22));
}

TEST(PointSplatRenderer, emptySectionShowsBackgroundAndCross) {
    VoxelSection section;
    section.resizeGrid(5, 5, 5);
    section.clearCells();
    section.setVoxel(1, 1, 1, UnpackedCell{16, 0, 0, 0}); // erased: not used
    PointSplatRenderer view;
    PreviewImage image;
    view.buildPoints(section);
    EXPECT_EQ(view.PointCount, 0);
    // A build that finds nothing still counts as a build, so render() paints the background and
    // cross instead of leaving the image alone.
    EXPECT_TRUE(view.PointsBuilt);
    view.render(image, 7, 6, &section, 180, 90, 0, kPalette, true);
    ASSERT_EQ(image.Width, 7);
    ASSERT_EQ(image.Height, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(image.pixel(x, y), (x == 3 || y == 3) ? kCross : kBackground)
                << x << "," << y;
}

TEST(PointSplatRenderer, countsUsedCellsOnly) {
    VoxelSection section;
    section.resizeGrid(4, 5, 6);
    section.clearCells();
    setUsed(section, 0, 0, 0, 1);
    // The far corner of a 4 x 5 x 6 grid: a loop that stopped one short on an axis would miss it.
    setUsed(section, 3, 4, 5, 2);
    section.setVoxel(2, 2, 2, UnpackedCell{3, 0, 0, 0});
    PointSplatRenderer view;
    EXPECT_FALSE(view.PointsBuilt);
    EXPECT_EQ(view.Magnification, 2.0);
    view.buildPoints(section);
    EXPECT_EQ(view.PointCount, 2);
}

TEST(PointSplatRenderer, leavesTargetUntouchedWithoutSectionBuildOrUsableSize) {
    VoxelSection section;
    section.resizeGrid(3, 3, 3);
    section.clearCells();
    setUsed(section, 1, 1, 1, 5);
    PreviewImage before;
    before.Width = 1;
    before.Height = 1;
    before.Pixels = {0xFF123456};

    PointSplatRenderer view;
    PreviewImage image = before;
    view.render(image, 10, 10, &section, 0, 0, 0, kPalette, true); // before any build
    EXPECT_EQ(image, before);
    view.buildPoints(section);
    view.render(image, 10, 10, nullptr, 0, 0, 0, kPalette, true);
    EXPECT_EQ(image, before);
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{0, 0}}) {
        view.buildPoints(section);
        view.render(image, w, h, &section, 180, 90, 0, kPalette, true);
        EXPECT_EQ(image, before) << w << "x" << h;
    }
    // A picture whose depth buffer (two columns and one row more) cannot be
    // sized is refused before any buffer is made.
    for (auto [w, h] :
         {std::pair{INT32_MAX, 10}, std::pair{INT32_MAX - 1, 10}, std::pair{10, INT32_MAX}}) {
        // The width 2147483646 plus two columns already passes the largest int by one, and the
        // largest height does so with its one extra row. The exception must leave the old picture
        // in place.
        view.buildPoints(section);
        EXPECT_THROW(view.render(image, w, h, &section, 180, 90, 0, kPalette, true), std::bad_alloc)
            << w << "x" << h;
        EXPECT_EQ(image, before);
    }
}

TEST(PointSplatRenderer, rejectsSizesBeyondTheGrid) {
    VoxelSection section;
    section.resizeGrid(3, 3, 3);
    // The tailer now claims 4 cells along X where the grid was sized for 3. Going by the tailer
    // alone would read past the grid, so the build has to refuse.
    section.Tailer.XSize = 4;
    PointSplatRenderer view;
    EXPECT_THROW(view.buildPoints(section), RangeError);
    EXPECT_EQ(view.PointCount, 0);
}

// Accumulated rotations and drawing without rotation behave as rotating a
// materialised point list in place.
TEST(PointSplatRenderer, repeatedRotationsAccumulateAsInPlace) {
    VoxelSection section;
    section.resizeGrid(9, 7, 5);
    section.clearCells();
    std::mt19937 random(7);
    // The language does not fix the order in which the arguments draw their numbers, but both
    // renderers read the same section, so the comparison holds for whatever scene results.
    for (int i = 0; i < 60; ++i)
        setUsed(section, random() % 9, random() % 7, random() % 5, uint8_t(random() % 256));
    PointSplatRenderer view;
    ReferencePointSplatRenderer reference;
    PreviewImage fast, slow;
    view.buildPoints(section);
    reference.buildPoints(section);
    view.drawPoints(fast, 31, 30, kPalette, true);
    reference.drawPoints(slow, 31, 30, kPalette, true);
    EXPECT_TRUE(sameImage(fast, slow));
    for (int i = 0; i < 3; ++i) {
        // No rebuild comes between the turns, so the second pass turns by 43, -71 and 400 what the
        // first has already turned by 10, 0 and 400.
        view.rotatePoints(33 * i + 10, -71 * i, 400);
        reference.rotatePoints(33 * i + 10, -71 * i, 400);
        view.drawPoints(fast, 31, 30, kPalette, true);
        reference.drawPoints(slow, 31, 30, kPalette, true);
        EXPECT_TRUE(sameImage(fast, slow)) << "after " << i + 1 << " rotations";
    }
}

// Production and reference renderers agree pixel for pixel over random
// sections, angles, magnifications, "Hole fix" and image sizes.
TEST(PointSplatRenderer, matchesReferenceRendererOnRandomScenes) {
    std::mt19937 random(20261215);
    auto uniform = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    auto angle = [&]() {
        switch (uniform(0, 4)) {
        case 0:
            return uniform(-1000, 1000);
        case 1:
            return 15 * uniform(-60, 60); // exact halves and whole numbers
        case 2:
            // Near both ends of the int range, where negating an angle or adding to it in 32 bits
            // could overflow.
            return uniform(0, 1) ? INT32_MIN + uniform(0, 1000) : INT32_MAX - uniform(0, 1000);
        default:
            return uniform(-360, 720);
        }
    };
    for (int scene = 0; scene < 120; ++scene) {
        const bool dense = scene % 2 == 0;
        const int sx = uniform(1, 64), sy = uniform(1, 64), sz = uniform(1, 64);
        VoxelSection section;
        section.resizeGrid(sx, sy, sz);
        section.clearCells();
        // Dense scenes fill 40 to 100 percent of the cells, which makes many points compete for
        // the same pixel; sparse ones fill 0.1 to 5 percent. A draw of 50 gives 0.7 or 0.05.
        const double fill = dense ? 0.4 + 0.6 * uniform(0, 100) / 100.0 : uniform(1, 50) / 1000.0;
        std::bernoulli_distribution used(fill);
        // About one in ten of the unused cells gets a colour all the same, which must not show up
        // in the image or in the count.
        for (int x = 0; x < sx; ++x)
            for (int y = 0; y < sy; ++y)
                for (int z = 0; z < sz; ++z)
                    if (used(random))
                        section.setVoxel(x, y, z, UnpackedCell{uint8_t(uniform(0, 255)), 0, 0, 1});
                    else if (uniform(0, 9) == 0)
                        section.setVoxel(x, y, z, UnpackedCell{uint8_t(uniform(0, 255)), 0, 0, 0});

        // A model of 64 cells at magnification 4 spans 256 pixels, more than the widest image
        // here, so clipping at the edges is covered too.
        const int width = uniform(1, 160), height = uniform(1, 160);
        const int ax = angle(), ay = angle(), az = angle();
        const int magnification = uniform(1, 4);
        const bool holeFix = uniform(0, 1) == 1;

        PointSplatRenderer view;
        ReferencePointSplatRenderer reference;
        view.Magnification = reference.Magnification = magnification;
        PreviewImage fast, slow;
        view.buildPoints(section);
        reference.buildPoints(section);
        ASSERT_EQ(view.PointCount, reference.PointCount);
        view.render(fast, width, height, &section, ax, ay, az, kPalette, holeFix);
        reference.render(slow, width, height, &section, ax, ay, az, kPalette, holeFix);
        ASSERT_TRUE(sameImage(fast, slow))
            << "scene " << scene << ": " << sx << "x" << sy << "x" << sz << " angles " << ax << ","
            << ay << "," << az << " magnification " << magnification << " hole fix " << holeFix
            << " image " << width << "x" << height;
    }
}

// Angles whose sines and cosines are halves or exact put many products on an
// exact half, where the rounding is decided in extended precision.
TEST(PointSplatRenderer, matchesReferenceRendererAtAnglesWithExactHalves) {
    VoxelSection section;
    section.resizeGrid(33, 40, 27);
    section.clearCells();
    std::mt19937 random(99);
    for (int x = 0; x < 33; ++x)
        for (int y = 0; y < 40; ++y)
            for (int z = 0; z < 27; ++z)
                if (random() % 3 != 0)
                    setUsed(section, x, y, z, uint8_t(random() % 256));
    // With a sine of 0.5 an odd coordinate gives an exact half, such as 3 * 0.5 = 1.5. The angles
    // 390 and -330 are 30 moved by a whole turn, and -720 and 1080 are whole turns themselves.
    const std::array<int, 3> angleSets[] = {{30, 30, 30},   {150, -30, 210}, {45, 135, -45},
                                            {90, 270, -90}, {60, 120, 240},  {390, -330, 30},
                                            {0, 0, 0},      {180, 90, 0},    {-720, 1080, 150}};
    for (const auto& [ax, ay, az] : angleSets) {
        for (bool holeFix : {false, true}) {
            PointSplatRenderer view;
            ReferencePointSplatRenderer reference;
            view.Magnification = reference.Magnification = 1;
            PreviewImage fast, slow;
            view.buildPoints(section);
            reference.buildPoints(section);
            // The farthest cell, 32,39,26, lies about 57 cells from the origin, so the turned
            // model stays within the 60 or so pixels between centre and edge and is not clipped.
            view.render(fast, 121, 120, &section, ax, ay, az, kPalette, holeFix);
            reference.render(slow, 121, 120, &section, ax, ay, az, kPalette, holeFix);
            EXPECT_TRUE(sameImage(fast, slow)) << ax << "," << ay << "," << az << " " << holeFix;
        }
    }
}
