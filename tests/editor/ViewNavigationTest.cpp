// Zoom about a point, clamping, fitting and slices on plain data.

#include "ViewNavigation.h"

#include <SliceView.h>

#include <gtest/gtest.h>

#include <utility>

namespace {

bool operator==(const SliceViewport& a, const SliceViewport& b) {
    return a.OffsetX == b.OffsetX && a.OffsetY == b.OffsetY && a.Zoom == b.Zoom;
}

TEST(ViewNavigation, zoomStepsRunFrom1To16) {
    struct Case {
        int32_t zoom;
        int steps;
        int32_t expected;
    };
    const Case cases[] = {{4, 1, 6}, {4, -1, 3}, {4, -3, 1}, {4, -9, 1}, {4, 4, 16},  {16, 1, 16},
                          {5, 1, 6}, {5, -1, 3}, {1, 0, 1},  {0, 1, 2},  {12, -2, 6}, {40, 0, 16}};
    for (const Case& c : cases)
        EXPECT_EQ(steppedZoom(c.zoom, c.steps), c.expected) << c.zoom << " " << c.steps;
}

TEST(ViewNavigation, zoomKeepsTheCellUnderThePointer) {
    const ViewExtent extent{100, 100, 300, 200};
    // At zoom 4, pixel (40, 20) is the corner of cell (10, 5); at zoom 8 that
    // corner lies at (80, 40) from the image's origin, so the image moves to
    // (-40, -20).
    EXPECT_TRUE(zoomedAbout(SliceViewport{0, 0, 4}, 8, 40, 20, extent) ==
                (SliceViewport{-40, -20, 8}));
    // Back again about the same pixel.
    EXPECT_TRUE(zoomedAbout(SliceViewport{-40, -20, 8}, 4, 40, 20, extent) ==
                (SliceViewport{0, 0, 4}));
    // The middle of cell 10 (pixel 42 at zoom 4, offset 0) is pixel 10 * 12 + 6
    // of the image at zoom 12: the offset becomes 42 - 126 = -84.
    EXPECT_EQ(zoomedAbout(SliceViewport{0, 0, 4}, 12, 42, 0, extent).OffsetX, -84);
    // Zooming out about any pixel leaves an image that fits at the top left.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{299, 0}, std::pair{0, 199},
                               std::pair{299, 199}, std::pair{150, 100}}) {
        const SliceViewport out = zoomedAbout(SliceViewport{-500, -300, 8}, 1, x, y, extent);
        EXPECT_TRUE(out == (SliceViewport{0, 0, 1})) << x << "," << y;
    }
    // Zoom is clamped to 1..16.
    EXPECT_EQ(zoomedAbout(SliceViewport{0, 0, 4}, 40, 0, 0, extent).Zoom, 16);
    EXPECT_EQ(zoomedAbout(SliceViewport{0, 0, 4}, 0, 0, 0, extent).Zoom, 1);
}

TEST(ViewNavigation, clampingKeepsTheImageReachableAndInView) {
    struct Case {
        SliceViewport in;
        ViewExtent extent;
        SliceViewport out;
    };
    const Case cases[] = {
        // Image 400 x 400 pixels in a 300 x 200 box: offsets -100..0, -200..0.
        {{-500, 50, 4}, {100, 100, 300, 200}, {-100, 0, 4}},
        {{-60, -150, 4}, {100, 100, 300, 200}, {-60, -150, 4}},
        // Image 40 x 40 pixels: it lies at the box's top left.
        {{-5, 500, 4}, {10, 10, 300, 200}, {0, 0, 4}},
        {{100, 100, 4}, {10, 10, 300, 200}, {0, 0, 4}},
        // Wider than the box, lower than it: scrolls sideways only.
        {{-50, 30, 4}, {100, 10, 300, 200}, {-50, 0, 4}},
        // The home position is always allowed, whatever the sizes.
        {{0, 0, 4}, {255, 255, 0, 0}, {0, 0, 4}},
        {{0, 0, 4}, {1, 1, 558, 370}, {0, 0, 4}},
        // Zoom outside 1..16.
        {{0, 0, 0}, {10, 10, 300, 200}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        const SliceViewport out = clampedViewport(c.in, c.extent);
        EXPECT_TRUE(out == c.out) << c.in.OffsetX << "," << c.in.OffsetY << " -> " << out.OffsetX
                                  << "," << out.OffsetY << " zoom " << out.Zoom;
    }
    EXPECT_TRUE(scrolledBy(SliceViewport{0, 0, 4}, -30, -1000, {100, 100, 300, 200}) ==
                (SliceViewport{-30, -200, 4}));
}

TEST(ViewNavigation, fitTakesTheLargestZoomThatShowsTheWholeImage) {
    struct Case {
        ViewExtent extent;
        int32_t zoom;
    };
    const Case cases[] = {
        {{255, 255, 558, 370}, 1}, // 2 across, 1 down
        {{40, 20, 558, 370}, 13},  // 558 / 40 = 13, 370 / 20 = 18
        {{10, 10, 558, 370}, 16},  // at most 16
        {{255, 255, 100, 100}, 1}, // at least 1, even when it cannot fit
        {{30, 20, 90, 61}, 3},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(fittedViewport(c.extent) == (SliceViewport{0, 0, c.zoom}))
            << c.extent.ImageWidth << "x" << c.extent.ImageHeight;
}

TEST(ViewNavigation, slicesStepBetweenTheOutermostAndCellZero) {
    VoxelSection section;
    section.resizeGrid(8, 5, 3);
    ViewNavigation navigation;
    EXPECT_EQ(navigation.slice(section, 0), 7);
    EXPECT_TRUE(navigation.atOutermostSlice(section, 0));
    EXPECT_FALSE(navigation.stepSlice(section, 0, -1)); // nothing above the outermost
    EXPECT_TRUE(navigation.stepSlice(section, 0, 2));
    EXPECT_EQ(navigation.slice(section, 0), 5);
    EXPECT_FALSE(navigation.atOutermostSlice(section, 0));
    EXPECT_TRUE(navigation.stepSlice(section, 2, 10)); // clamped at cell 0
    EXPECT_EQ(navigation.slice(section, 2), 0);
    EXPECT_FALSE(navigation.stepSlice(section, 2, 1));
    EXPECT_EQ(navigation.slice(section, 1), 4); // the other views stay

    navigation.placeCursor(section);
    EXPECT_EQ(section.CursorX, 5);
    EXPECT_EQ(section.CursorY, 4);
    EXPECT_EQ(section.CursorZ, 0);

    EXPECT_TRUE(navigation.resetSlice(0));
    EXPECT_FALSE(navigation.resetSlice(0));
    EXPECT_EQ(navigation.slice(section, 0), 7);

    section.Viewport[1] = SliceViewport{-30, 12, 9};
    navigation.reset(section);
    for (const SliceViewport& viewport : section.Viewport)
        EXPECT_TRUE(viewport == (SliceViewport{0, 0, 4}));
    EXPECT_EQ(navigation.slice(section, 2), 2);
}

} // namespace

TEST(ScrollThumbs, showWhichPartOfAnImageLargerThanItsBoxIsInView) {
    struct Case {
        const char* name;
        SliceViewport viewport;
        ViewExtent extent;
        std::optional<ScrollThumb> horizontal, vertical;
    };
    const Case cases[] = {
        // 40 x 30 cells at zoom 4 in 300 x 200: everything fits, no sign.
        {"fits", {0, 0, 4}, {40, 30, 300, 200}, std::nullopt, std::nullopt},
        // Exactly the box's size: still fits.
        {"exactly fits", {0, 0, 5}, {60, 40, 300, 200}, std::nullopt, std::nullopt},
        // 255 cells at zoom 4 = 1020 pixels in a 300-pixel box: a thumb of
        // 300 * 300 / 1020 = 88 pixels at the start, at the end after the
        // whole scroll of 720 pixels, halfway after 360.
        {"wide, at the start", {0, 0, 4}, {255, 30, 300, 200}, ScrollThumb{0, 88}, std::nullopt},
        {"wide, at the end", {-720, 0, 4}, {255, 30, 300, 200}, ScrollThumb{212, 88}, std::nullopt},
        {"wide, halfway", {-360, 0, 4}, {255, 30, 300, 200}, ScrollThumb{106, 88}, std::nullopt},
        // Both axes; 255 x 255 at zoom 16 = 4080 pixels: 300 * 300 / 4080 =
        // 22, 200 * 200 / 4080 = 9, raised to the shortest thumb of 12.
        {"both, tiny thumbs",
         {-1890, -3880, 16},
         {255, 255, 300, 200},
         ScrollThumb{139, 22},
         ScrollThumb{188, kMinScrollThumb}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScrollThumbs thumbs = scrollThumbs(c.viewport, c.extent);
        EXPECT_EQ(thumbs.Horizontal, c.horizontal);
        EXPECT_EQ(thumbs.Vertical, c.vertical);
    }
}
