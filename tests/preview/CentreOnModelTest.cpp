// "Centre on Model": the preview turns the model about its grid's centre cell.

#include "PlaneRotation.h"
#include "PointSplatRenderer.h"
#include "VoxelSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Checks that turning a voxel model about its grid's centre cell is a true rotation, first on the
// bare arithmetic for one pair of coordinates, then on finished pictures. The picture tests share
// one flow: fill a section, set the view's options, call buildPoints, turn and draw, either by
// rotatePoints and drawPoints or by render, then find the model by its pixel colours. A fixed
// palette and a shared list of angles keep the cases comparable.
constexpr Rgb kBackdrop{10, 20, 30};

// A pixel can be traced back to its colour index because red equals the index. Red plus green is
// 255 in these entries but 30 in the backdrop, so no model colour can pass for background.
ColourTable centrePalette() {
    ColourTable palette{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = Rgb{uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)};
    palette[kBackgroundEntry] = kBackdrop;
    return palette;
}

const ColourTable kCentrePalette = centrePalette();

void fillBox(VoxelSection& section, int size, uint8_t colour) {
    section.resizeGrid(size, size, size);
    section.clearCells();
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            for (int z = 0; z < size; ++z)
                section.setVoxel(x, y, z, UnpackedCell{colour, 0, 0, 1});
}

// The smallest rectangle holding every pixel that is neither background nor
// cross: {left, top, right, bottom}, or all -1 when there is none.
std::array<int, 4> modelBounds(const PreviewImage& image) {
    const uint32_t background = packPixel(kBackdrop);
    const uint32_t cross = packPixel(kCrossColour);
    std::array<int, 4> bounds{-1, -1, -1, -1};
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) {
            const uint32_t p = image.pixel(x, y);
            if (p == background || p == cross)
                continue;
            // A left edge of -1 means no pixel has been found yet. The first one must seed all
            // four values, or the minimums would stay at -1.
            if (bounds[0] < 0)
                bounds = {x, y, x, y};
            bounds = {std::min(bounds[0], x), std::min(bounds[1], y), std::max(bounds[2], x),
                      std::max(bounds[3], y)};
        }
    return bounds;
}

struct Angles {
    int X, Y, Z;
};

// Covers no turn, quarter turns, equal angles, and angles below zero or beyond a full circle.
const Angles kAngles[] = {{0, 0, 0},     {180, 90, 0},  {37, 211, -73},  {45, 45, 45},
                          {359, 1, 270}, {90, 270, 90}, {123, -456, 789}};

} // namespace

TEST(TurnPair, turnsAsATrueRotationKeepingTheSign) {
    struct Case {
        long double A, B, C, P1, P2;
    };
    // The expected results are P1 = A sin C + B cos C and P2 = A cos C - B sin C, rounded to whole
    // numbers. For (-3, 4) by 30 degrees, P1 is -1.5 + 3.46 = 1.96, so 2, and P2 is -2.60 - 2 =
    // -4.60, so -5.
    const Case cases[] = {
        {5, 0, 90, 5, 0},    {-5, 0, 90, -5, 0}, {0, 3, 90, 0, -3}, {-4, 0, 0, 0, -4},
        {3, 4, 180, -4, -3}, {-3, 4, 30, 2, -5}, {0, 0, 17, 0, 0},
    };
    for (const Case& c : cases) {
        // No case expects 99, so an output that turnPair left unwritten would fail.
        long double p1 = 99, p2 = 99;
        turnPair(p1, p2, c.A, c.B, c.C);
        EXPECT_EQ(p1, c.P1) << c.A << "," << c.B << " by " << c.C;
        EXPECT_EQ(p2, c.P2) << c.A << "," << c.B << " by " << c.C;
    }
}

TEST(TurnPair, tableWithOriginAndSignGivesTheExactSteps) {
    PairTable table;
    // The origin (6, 4) lies inside the ranges 0 to 12 and 0 to 9, so the table covers offsets of
    // both signs. Cell (0, 0), for example, must hold the turn of (-6, -4).
    fillTable(table, 0, 12, 0, 9, 37, PairTurn{6, 4, true});
    for (int a = 0; a <= 12; ++a)
        for (int b = 0; b <= 9; ++b) {
            long double p1 = 0, p2 = 0;
            turnPair(p1, p2, a - 6, b - 4, 37);
            // A row starts at the entry for MinB, so b has to be shifted before indexing.
            const std::array<int16_t, 2> entry = table.row(a)[b - table.MinB];
            EXPECT_EQ(entry[0], p1) << a << "," << b;
            EXPECT_EQ(entry[1], p2) << a << "," << b;
        }
}

// The centre cell lands on the cross whatever the angles and sizes, through
// one rotation (tables) and through several (point by point).
TEST(CentreOnModel, putsTheGridsCentreCellOnTheCross) {
    // Mixes odd and even sizes with a single layer and a long axis. Even sizes have no exact
    // middle, and the halving below picks the lower cell: size 10 gives 4, size 2 gives 0.
    const std::array<int, 3> sizes[] = {{9, 9, 9}, {10, 6, 3}, {1, 255, 2}, {4, 4, 4}};
    for (const auto& [sx, sy, sz] : sizes) {
        VoxelSection section;
        section.resizeGrid(sx, sy, sz);
        section.clearCells();
        section.setVoxel((sx - 1) / 2, (sy - 1) / 2, (sz - 1) / 2, UnpackedCell{77, 0, 0, 1});
        PointSplatRenderer view;
        view.Magnification = 1;
        view.CentreOnModel = true;
        for (const Angles& a : kAngles) {
            for (int rotations : {1, 2}) {
                // The view is reused for all the angles, so the points are built anew before each
                // count of rotations.
                view.buildPoints(section);
                for (int r = 0; r < rotations; ++r)
                    view.rotatePoints(a.X, a.Y, a.Z);
                PreviewImage image;
                view.drawPoints(image, 41, 30, kCentrePalette, false);
                // The middle of a 41 by 30 picture in whole pixels, 41 / 2 = 20 and 30 / 2 = 15.
                // Equal corners mean the cell covers exactly one pixel.
                const std::array<int, 4> onTheCross{20, 15, 20, 15};
                EXPECT_EQ(modelBounds(image), onTheCross)
                    << sx << "x" << sy << "x" << sz << " at " << a.X << "," << a.Y << "," << a.Z
                    << ", " << rotations << " rotation(s)";
            }
        }
    }
}

// A true rotation about the centre maps opposite cells to opposite places:
// rounding half to even is symmetric, so the two land exactly mirrored about
// the cross (a folding step would put both on one side).
TEST(CentreOnModel, turnsOppositeCellsToOppositePlaces) {
    // The largest offset is 4, which keeps both cells, 5 + d and 5 - d, inside the grid of 11.
    const std::array<int, 3> offsets[] = {{3, 0, 0}, {0, 4, 0}, {0, 0, 2}, {3, -2, 4}};
    for (const auto& [dx, dy, dz] : offsets) {
        VoxelSection section;
        section.resizeGrid(11, 11, 11);
        section.clearCells();
        section.setVoxel(5 + dx, 5 + dy, 5 + dz, UnpackedCell{50, 0, 0, 1});
        section.setVoxel(5 - dx, 5 - dy, 5 - dz, UnpackedCell{60, 0, 0, 1});
        for (const Angles& a : kAngles) {
            PointSplatRenderer view;
            view.Magnification = 1;
            view.CentreOnModel = true;
            view.buildPoints(section);
            PreviewImage image;
            view.render(image, 41, 41, &section, a.X, a.Y, a.Z, kCentrePalette, false);
            auto where = [&](uint8_t colour) {
                std::vector<std::array<int, 2>> places;
                for (int y = 0; y < 41; ++y)
                    for (int x = 0; x < 41; ++x)
                        if (image.pixel(x, y) == packPixel(kCentrePalette[colour]))
                            places.push_back({x, y});
                return places;
            };
            const auto front = where(50), back = where(60);
            const std::array<int, 2> cross{20, 20};
            using Places = std::vector<std::array<int, 2>>;
            // Mirroring about pixel 20 maps x to 40 - x, so a front cell at (23, 18) needs its
            // partner at (17, 22). If only one colour shows, it must sit on the cross itself.
            const Places expected = front.empty() || back.empty()
                                        ? Places{cross} // on the line of sight, one hides the other
                                        : Places{{40 - front[0][0], 40 - front[0][1]}};
            // When both colours are missing, the empty list is compared with the cross and the
            // test fails.
            EXPECT_EQ(front.empty()  ? back
                      : back.empty() ? front
                                     : back,
                      expected)
                << dx << "," << dy << "," << dz << " at " << a.X << "," << a.Y << "," << a.Z;
        }
    }
}

// A full 21^3 box turned about its centre stays within its circumscribed
// sphere (radius 10 sqrt 3, plus the rounding of three steps) around the
// cross; turned about its corner, it leaves that region at some angle.
TEST(CentreOnModel, keepsTheWholeModelAroundTheCross) {
    VoxelSection section;
    fillBox(section, 21, 40);
    // The cross is the middle of the 101 by 81 picture. The sphere's radius is about 17.3, so a
    // reach of 21 leaves some 3.7 pixels for rounding. The allowed region, columns 29 to 71 and
    // rows 19 to 61, ends well inside the picture, which leaves room for a stray pixel to show.
    const int centreX = 50, centreY = 40, reach = 21;
    auto staysAround = [&](bool centred, const Angles& a) {
        PointSplatRenderer view;
        view.Magnification = 1;
        view.CentreOnModel = centred;
        PreviewImage image;
        view.buildPoints(section);
        view.render(image, 101, 81, &section, a.X, a.Y, a.Z, kCentrePalette, true);
        const std::array<int, 4> b = modelBounds(image);
        // An empty picture gives -1 and would also count as leaving the region, so without this
        // check the corner case could succeed with nothing drawn.
        EXPECT_GE(b[0], 0) << "nothing drawn";
        return b[0] >= centreX - reach && b[2] <= centreX + reach && b[1] >= centreY - reach &&
               b[3] <= centreY + reach;
    };
    bool cornerStays = true;
    for (const Angles& a : kAngles) {
        EXPECT_TRUE(staysAround(true, a)) << a.X << "," << a.Y << "," << a.Z;
        // Once one angle has left the region, the short circuit skips the remaining corner
        // renders.
        cornerStays = cornerStays && staysAround(false, a);
    }
    // Proves that the reach is tight enough to tell the two centres apart; a looser bound would
    // let the checks above pass for either.
    EXPECT_FALSE(cornerStays);
}

// Light changes colours only: the same pixels are covered, lit or not.
TEST(CentreOnModel, lightingChangesOnlyColours) {
    VoxelSection section;
    fillBox(section, 15, 40);
    for (const Angles& a : kAngles) {
        PreviewImage flat, lit;
        PointSplatRenderer view;
        view.Magnification = 2;
        view.CentreOnModel = true;
        view.buildPoints(section);
        view.render(flat, 80, 80, &section, a.X, a.Y, a.Z, kCentrePalette, true);
        view.Lighting = PreviewLighting::TiberianSun;
        // One view draws both pictures, so the points are built again after Lighting changes and
        // before the second render.
        view.buildPoints(section);
        view.render(lit, 80, 80, &section, a.X, a.Y, a.Z, kCentrePalette, true);
        const uint32_t background = packPixel(kBackdrop);
        // Only the match with the background is compared, not the colours. ASSERT stops at the
        // first differing pixel instead of reporting up to 6400 of them.
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x)
                ASSERT_EQ(flat.pixel(x, y) == background, lit.pixel(x, y) == background)
                    << x << "," << y << " at " << a.X << "," << a.Y << "," << a.Z;
    }
}
