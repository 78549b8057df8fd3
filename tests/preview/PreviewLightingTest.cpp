#include "PreviewLighting.h"
#include "PointSplatRenderer.h"
#include "VoxelSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Grey voxel colours never equal the background (black) or the centre cross
// (98, 137, 224), shaded or not, so covered pixels are told apart by colour.
ColourTable greyPalette() {
    ColourTable palette{};
    for (std::size_t i = 0; i < 256; ++i)
        palette[i] = Rgb{uint8_t(100 + i % 150), uint8_t(100 + i % 150), uint8_t(100 + i % 150)};
    palette[kBackgroundEntry] = Rgb{0, 0, 0};
    return palette;
}

const ColourTable kPalette = greyPalette();
const uint32_t kBackground = packPixel(Rgb{0, 0, 0});
const uint32_t kCross = packPixel(kCrossColour);

bool covered(uint32_t pixel) {
    return pixel != kBackground && pixel != kCross;
}

// A ball of radius r (cells whose centre lies within r of the middle).
void fillBall(VoxelSection& section, int size, double r, uint8_t colour) {
    section.resizeCells(size, size, size);
    const double middle = (size - 1) / 2.0;
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            for (int z = 0; z < size; ++z)
                if (std::hypot(x - middle, y - middle, z - middle) <= r)
                    section.setVoxel(x, y, z, UnpackedCell{colour, 0, 0, 1});
}

PreviewImage render(const VoxelSection& section, PreviewLighting lighting, int ax, int ay, int az,
                    bool holeFix, int rotations = 1, double magnification = 2) {
    PointSplatRenderer view;
    view.Lighting = lighting;
    view.Magnification = magnification;
    view.buildPoints(section);
    for (int n = 0; n < rotations; ++n)
        view.rotatePoints(ax, ay, az);
    PreviewImage image;
    view.drawPoints(image, 90, 70, kPalette, holeFix);
    return image;
}

} // namespace

TEST(PreviewLightingTest, brightnessIsAmbientPlusDiffuseTowardsUpperLeft) {
    const double third = 1 / std::sqrt(3.0);
    struct Case {
        double x, y, z, expected;
    } cases[] = {
        {-1, -1, 1, 1.0},              // straight at the light
        {-2, -2, 2, 1.0},              // length does not matter
        {1, 1, -1, 0.4},               // straight away
        {0, 0, 1, 0.4 + 0.6 * third},  // towards the viewer
        {0, -1, 0, 0.4 + 0.6 * third}, // up
        {1, 0, 0, 0.4},                // right: facing away
        {0, 0, 0, 0.4},                // no direction
    };
    for (const Case& c : cases)
        EXPECT_NEAR(lightBrightness(c.x, c.y, c.z), c.expected, 1e-12)
            << c.x << " " << c.y << " " << c.z;
}

TEST(PreviewLightingTest, shadeScalesEachChannelRoundedAndCapped) {
    EXPECT_EQ(shadeColour(Rgb{200, 101, 0}, 0.5), (Rgb{100, 50, 0})); // 50.5 to even
    EXPECT_EQ(shadeColour(Rgb{255, 10, 3}, 1.0), (Rgb{255, 10, 3}));
    EXPECT_EQ(shadeColour(Rgb{250, 100, 1}, 1.2), (Rgb{255, 120, 1}));
    EXPECT_EQ(lightingNormalsType(PreviewLighting::Off), 0);
    EXPECT_EQ(lightingTable(PreviewLighting::TiberianSun).size(), 36u);
    EXPECT_EQ(lightingTable(PreviewLighting::RedAlert2).size(), 244u);
}

// Over seeded angles, with and without "Hole fix", one rotation (the
// preview's) and three accumulated ones: the lit picture covers exactly the
// pixels the flat one covers, each with the flat colour scaled by a
// brightness between the ambient light and 1, and some pixels do change.
TEST(PreviewLightingTest, lightingChangesOnlyColours) {
    VoxelSection section;
    fillBall(section, 13, 5.5, 60);
    std::mt19937 random(1207);
    for (int round = 0; round < 12; ++round) {
        const int ax = int(random() % 360), ay = int(random() % 360), az = int(random() % 360);
        const bool holeFix = round % 2 == 0;
        const int rotations = round % 3 == 2 ? 3 : 1;
        const PreviewImage flat =
            render(section, PreviewLighting::Off, ax, ay, az, holeFix, rotations);
        for (PreviewLighting lighting :
             {PreviewLighting::TiberianSun, PreviewLighting::RedAlert2}) {
            const PreviewImage lit = render(section, lighting, ax, ay, az, holeFix, rotations);
            ASSERT_EQ(lit.Width, flat.Width);
            ASSERT_EQ(lit.Height, flat.Height);
            int changed = 0;
            for (int y = 0; y < flat.Height; ++y)
                for (int x = 0; x < flat.Width; ++x) {
                    const uint32_t f = flat.pixel(x, y), l = lit.pixel(x, y);
                    ASSERT_EQ(covered(f), covered(l)) << x << "," << y << " round " << round;
                    if (!covered(f)) {
                        ASSERT_EQ(f, l);
                        continue;
                    }
                    const Rgb fc = flat.rgb(x, y), lc = lit.rgb(x, y);
                    EXPECT_GE(lc.R, std::floor(fc.R * kAmbientLight));
                    EXPECT_LE(lc.R, fc.R);
                    EXPECT_EQ(lc.R, lc.G); // grey stays grey
                    changed += f != l;
                }
            EXPECT_GT(changed, 0) << "round " << round;
        }
    }
}

// The default view (180, 90, 0) looks along -x with z up and y to the right.
// The part of a ball facing the upper left is lit fully; the part facing the
// lower right gets the ambient light only.
TEST(PreviewLightingTest, surfaceFacingTheLightIsBrighterThanSurfaceFacingAway) {
    VoxelSection section;
    fillBall(section, 25, 11.5, 150);
    for (PreviewLighting lighting : {PreviewLighting::TiberianSun, PreviewLighting::RedAlert2}) {
        const PreviewImage lit = render(section, lighting, 180, 90, 0, true, 1, 1);
        int left = lit.Width, right = -1, top = lit.Height, bottom = -1;
        for (int y = 0; y < lit.Height; ++y)
            for (int x = 0; x < lit.Width; ++x)
                if (covered(lit.pixel(x, y))) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right - left, 20);
        const int cx = (left + right) / 2, cy = (top + bottom) / 2;
        const int d = 3 * (right - left) / 10; // about 0.6 of the radius
        const int upperLeft = lit.rgb(cx - d, cy - d).R;
        const int lowerRight = lit.rgb(cx + d, cy + d).R;
        // Flat colour 100 + 150 % 150 = 100. There the true normals are
        // (-0.6, -0.6, 0.53) and (0.6, 0.6, 0.53) in screen axes: nearly
        // straight at the light (brightness 1.0) and turned away from it
        // (0.4); the tables' entries and the estimate bend them a little.
        EXPECT_GE(upperLeft, 85);
        EXPECT_LE(lowerRight, 50);
        EXPECT_GT(upperLeft, lowerRight);
    }
}

// The normals are cached between builds while the used cells stay; an
// erased cell changes them (its neighbours now face it).
TEST(PreviewLightingTest, rebuildAfterAChangeShadesTheNewShape) {
    VoxelSection section;
    fillBall(section, 13, 5.5, 60);
    PointSplatRenderer kept;
    kept.Lighting = PreviewLighting::RedAlert2;
    auto draw = [&section](PointSplatRenderer& view) {
        view.buildPoints(section);
        view.rotatePoints(180, 90, 0);
        PreviewImage image;
        view.drawPoints(image, 60, 60, kPalette, false);
        return image;
    };
    const PreviewImage before = draw(kept);
    EXPECT_EQ(draw(kept), before);
    // A dent in the front face (largest x, middle y and z).
    section.setVoxel(11, 6, 6, UnpackedCell{});
    section.setVoxel(10, 6, 6, UnpackedCell{});
    const PreviewImage after = draw(kept);
    PointSplatRenderer fresh;
    fresh.Lighting = PreviewLighting::RedAlert2;
    EXPECT_EQ(after, draw(fresh));
    EXPECT_NE(after, before);
    // Another light on the same cells is worked out anew too.
    kept.Lighting = fresh.Lighting = PreviewLighting::TiberianSun;
    EXPECT_EQ(draw(kept), draw(fresh));
}
