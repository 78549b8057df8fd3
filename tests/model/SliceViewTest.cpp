/*
 * Tests the three slice views of a VoxelSection, each of which looks along one axis in either
 * direction from the cursor and keeps, for each pixel, the colour and position of the first used
 * cell its ray meets. A test fills cells, moves the cursor and then calls setDir or refreshImage,
 * since moving the cursor alone leaves the depth of the last refresh in place. Expected images are
 * written as lists of hits, and the translations from pixel back to cell are checked against the
 * images.
 */
#include "SliceView.h"
#include "VoxelSection.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// The template's grid: 10 x 10 x 10 with colour 252 at (0, 0, 4..7).
void makeTemplateGrid(VoxelSection& section) {
    section.resizeGrid(10, 10, 10);
    for (int z = 4; z <= 7; ++z) {
        section.setVoxel(0, 0, z, {252, 2, 0, 1});
    }
    section.createViews(); // as after loading the template
}

void setCursor(VoxelSection& section, int x, int y, int z) {
    section.setX(x);
    section.setY(y);
    section.setZ(z);
}

// Checks the whole image: pixels in hits have the colour and depth given,
// every other pixel is a miss with missDepth.
void expectImage(const SliceView& view, const std::vector<std::tuple<int, int, int>>& hits,
                 int16_t colour, uint8_t missDepth) {
    for (int column = 0; column < view.Width; ++column) {
        for (int row = 0; row < view.Height; ++row) {
            SCOPED_TRACE(testing::Message() << "view " << int(view.directionNumber()) << " column "
                                            << column << " row " << row);
            const ViewPixel& pixel = view.pixel(column, row);
            bool hit = false;
            for (auto [c, r, depth] : hits) {
                if (c == column && r == row) {
                    hit = true;
                    EXPECT_EQ(pixel.Value, colour);
                    EXPECT_EQ(pixel.Depth, depth);
                }
            }
            // A missed ray ends one step outside the grid: at the axis size, 10 in these tests,
            // going forward, and at -1 going backward, which reads 255 in an unsigned byte.
            if (!hit) {
                EXPECT_EQ(pixel.Value, kNoHit);
                EXPECT_EQ(pixel.Depth, missDepth);
            }
        }
    }
}

} // namespace

TEST(SliceView, editorStateAfterNewProjectLooksBackwards) {
    VoxelSection section;
    makeTemplateGrid(section);
    setCursor(section, 9, 9, 9);
    for (auto& view : section.Views) {
        view->setDir(1);
    }
    EXPECT_EQ(section.Views[0]->directionNumber(), 1);
    EXPECT_EQ(section.Views[1]->directionNumber(), 3);
    EXPECT_EQ(section.Views[2]->directionNumber(), 5);
    // Looking backward, y 0 lands in the mirrored column 9 - 0 = 9, and z 7 to 4 land in rows 9 -
    // 7 = 2 to 5. The ray starts at x 9 and stops at x 0, which is the depth.
    expectImage(*section.Views[0], {{9, 2, 0}, {9, 3, 0}, {9, 4, 0}, {9, 5, 0}}, 252, 255);
    expectImage(*section.Views[1], {{9, 2, 0}, {9, 3, 0}, {9, 4, 0}, {9, 5, 0}}, 252, 255);
    expectImage(*section.Views[2], {{9, 9, 7}}, 252, 255);
}

TEST(SliceView, forwardViewsFromCentreAndOrigin) {
    VoxelSection section;
    makeTemplateGrid(section);
    // Right after CreateViews: cursor (5, 5, 5), direction 0.
    expectImage(*section.Views[0], {}, 252, 10);
    // The used cells lie at x 0 and y 0, behind rays that start at 5; the z ray starts inside the
    // column and hits at once, at depth 5.
    expectImage(*section.Views[1], {}, 252, 10);
    expectImage(*section.Views[2], {{0, 9, 5}}, 252, 10);

    setCursor(section, 0, 0, 0);
    for (auto& view : section.Views) {
        view->refreshImage();
    }
    expectImage(*section.Views[0], {{0, 2, 0}, {0, 3, 0}, {0, 4, 0}, {0, 5, 0}}, 252, 10);
    expectImage(*section.Views[2], {{0, 9, 4}}, 252, 10);
}

TEST(SliceView, flipsFollowTheViewNumber) {
    // View number: FlipX, FlipY, FlipZ.
    const bool flips[6][3] = {{false, false, true}, {false, true, true},  {false, true, true},
                              {true, true, true},   {false, true, false}, {true, true, false}};
    VoxelSection section;
    section.resizeGrid(2, 3, 4);
    for (int number = 0; number < 6; ++number) {
        SliceView& view = *section.Views[number / 2];
        view.setDir(static_cast<uint8_t>(number % 2));
        ASSERT_EQ(view.directionNumber(), number);
        EXPECT_EQ(view.FlipX, flips[number][0]);
        EXPECT_EQ(view.FlipY, flips[number][1]);
        EXPECT_EQ(view.FlipZ, flips[number][2]);
    }
}

TEST(SliceView, translationsInvertRefreshInAllSixViews) {
    // An asymmetric grid with one used cell; every view, both directions,
    // must put that cell's colour at the pixel its translation maps back.
    VoxelSection section;
    section.resizeGrid(4, 5, 6);
    section.setVoxel(1, 3, 4, {77, 0, 0, 1});
    const int sizes[3] = {4, 5, 6};
    for (int number = 0; number < 6; ++number) {
        SCOPED_TRACE(number);
        SliceView& view = *section.Views[number / 2];
        const int orient = number / 2;
        // Cursor where the ray starts in front of the cell in the ray's direction.
        const int start = number % 2 == 0 ? 0 : sizes[orient] - 1;
        setCursor(section, orient == 0 ? start : 0, orient == 1 ? start : 0,
                  orient == 2 ? start : 0);
        view.setDir(static_cast<uint8_t>(number % 2));
        // Three different sizes show up a swapped axis: columns run along y in the first view and
        // x in the others, rows along y in the last view and z in the others.
        EXPECT_EQ(view.Width, orient == 0 ? 5 : 4);
        EXPECT_EQ(view.Height, orient == 2 ? 5 : 6);
        int hits = 0;
        for (int i = 0; i < view.Width; ++i) {
            for (int j = 0; j < view.Height; ++j) {
                int x, y, z;
                // Without depth, the axis the view looks along comes back as -1, because a pixel
                // alone names a whole ray of cells.
                view.translateNoDepth(i, j, x, y, z);
                const int depthAxis[3] = {x, y, z};
                EXPECT_EQ(depthAxis[orient], -1);
                int dx, dy, dz;
                view.translateWithDepth(i, j, dx, dy, dz);
                const int withDepth[3] = {dx, dy, dz};
                EXPECT_EQ(withDepth[orient], start);
                // The depth axis is left out, since the translation gives the ray's start there
                // and not the cell that was hit.
                const bool onCell = (orient == 0 || dx == 1) && (orient == 1 || dy == 3) &&
                                    (orient == 2 || dz == 4);
                const ViewPixel& pixel = view.pixel(i, j);
                if (onCell) {
                    ++hits;
                    EXPECT_EQ(pixel.Value, 77);
                    const int cell[3] = {1, 3, 4};
                    // Depth is the cell's own coordinate on the axis, not its distance from the
                    // cursor: 1, 3 or 4 from either side.
                    EXPECT_EQ(pixel.Depth, cell[orient]);
                } else {
                    EXPECT_EQ(pixel.Value, kNoHit);
                    EXPECT_EQ(pixel.Depth, number % 2 == 0 ? sizes[orient] : 255);
                }
            }
        }
        EXPECT_EQ(hits, 1);
    }
}

TEST(SliceView, translationExamples) {
    VoxelSection section;
    makeTemplateGrid(section);
    setCursor(section, 9, 9, 9);
    SliceView& view1 = *section.Views[0];
    view1.setDir(1);
    int x, y, z;
    // Column 9 is y 9 - 9 = 0 and row 2 is z 9 - 2 = 7.
    view1.translateNoDepth(9, 2, x, y, z);
    EXPECT_EQ(std::tuple(x, y, z), std::tuple(-1, 0, 7));
    view1.translateWithDepth(9, 2, x, y, z);
    EXPECT_EQ(std::tuple(x, y, z), std::tuple(9, 0, 7));
    // The translation uses the depth of the last refresh, not the cursor.
    section.setX(3);
    view1.translateWithDepth(9, 2, x, y, z);
    EXPECT_EQ(x, 9);
    // Outside the image, coordinates leave the grid unclamped.
    view1.translateWithDepth(view1.Width, 0, x, y, z);
    // Column 10 is mirrored to 9 - 10 = -1, so a caller has to check the range itself.
    EXPECT_EQ(y, -1);
    SliceView& view0 = *section.Views[0];
    view0.setDir(0);
    view0.translateWithDepth(-1, 0, x, y, z);
    EXPECT_EQ(y, -1);
}

TEST(SliceView, erasedCellsAreSeenThrough) {
    VoxelSection section;
    section.resizeGrid(3, 1, 1);
    // The last value, 0, leaves the cell unused though it is given colour 50, so the ray goes on
    // past x 0 and x 1 to x 2.
    section.setVoxel(0, 0, 0, {50, 0, 0, 0}); // erased
    section.setVoxel(2, 0, 0, {60, 0, 0, 1});
    section.setX(0);
    section.Views[0]->refreshImage();
    EXPECT_EQ(section.Views[0]->pixel(0, 0).Value, 60);
    EXPECT_EQ(section.Views[0]->pixel(0, 0).Depth, 2);
    // A size of 1 on the view's axis: the ray reads one cell.
    section.Views[1]->refreshImage();
    // Columns are x here. The erased cell at x 0 is a miss, and its ray ends at depth 1, the size
    // of the axis.
    EXPECT_EQ(section.Views[1]->pixel(0, 0).Value, kNoHit);
    EXPECT_EQ(section.Views[1]->pixel(2, 0).Value, 60);
    EXPECT_EQ(section.Views[1]->pixel(2, 0).Depth, 0);
    EXPECT_EQ(section.Views[1]->pixel(0, 0).Depth, 1);
}
