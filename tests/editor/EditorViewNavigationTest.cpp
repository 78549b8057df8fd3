// Zoom, scroll and slices through the editor: the box tool maps the pointer
// through each view's viewport, so drawing gives the same cells everywhere.

#include "FakeDialogs.h"

#include <gtest/gtest.h>

namespace {

// Pixel of the middle of cell (U, V) of a view as its viewport now stands;
// every view after New is mirrored on U and shows V upwards.
std::pair<int32_t, int32_t> pixelNow(const EditorCore& core, int view, int32_t U, int32_t V) {
    const SliceView& image = *core.currentSection().Views[static_cast<std::size_t>(view)];
    const SliceViewport& viewport = core.views().viewport(view);
    const int32_t column = image.Width - 1 - U;
    const int32_t row = image.Height - 1 - V;
    return {viewport.OffsetX + column * viewport.Zoom + viewport.Zoom / 2,
            viewport.OffsetY + row * viewport.Zoom + viewport.Zoom / 2};
}

void dragNow(EditorCore& core, int view, int32_t u1, int32_t v1, int32_t u2, int32_t v2) {
    const auto [x1, y1] = pixelNow(core, view, u1, v1);
    const auto [x2, y2] = pixelNow(core, view, u2, v2);
    core.pointer().pointerPressed(view, MouseButton::Left, x1, y1);
    core.pointer().pointerMoved(view, x2, y2);
    core.pointer().pointerReleased(view, MouseButton::Left, x2, y2);
}

class EditorViewNavigation : public ::testing::Test, public EditorFixture {
protected:
    void setBoxes(int32_t width, int32_t height) {
        for (int view = 0; view < 3; ++view)
            core.views().setViewBoxSize(view, width, height);
    }
};

TEST_F(EditorViewNavigation, drawingGivesTheSameCellsAtEveryZoomAndScroll) {
    struct Case {
        const char* name;
        int zoomSteps; // from 4: -3 is 1, +4 is 16
        int32_t scrollX, scrollY;
    };
    const Case cases[] = {
        {"zoom 4", 0, 0, 0},
        {"zoom 1", -3, 0, 0},
        {"zoom 16", 4, 0, 0},
        {"zoom 16 scrolled", 4, -150, -90},
        {"zoom 1 moved right", -3, 60, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture f;
        f.newVoxel(40, 30, 20);
        for (int view = 0; view < 3; ++view)
            f.core.views().setViewBoxSize(view, 300, 200);
        // View 1 looks along Y: U is X (0..39), V is Z (0..19).
        f.core.views().zoomView(1, c.zoomSteps, 0, 0);
        f.core.views().scrollView(1, c.scrollX, c.scrollY);
        EXPECT_EQ(f.core.views().viewport(1).Zoom, steppedZoom(4, c.zoomSteps));
        dragNow(f.core, 1, 3, 2, 12, 7);
        f.core.edit().createCubeFromBox();
        ASSERT_EQ(f.core.cubes().Cubes.size(), 1u);
        const Cube& cube = f.core.cubes().Cubes[0];
        EXPECT_EQ((std::array<int32_t, 6>{cube.X1, cube.Y1, cube.Z1, cube.X2, cube.Y2, cube.Z2}),
                  (std::array<int32_t, 6>{3, 0, 2, 12, 29, 7}));
        EXPECT_EQ(f.core.controls().StatusPanels[0], "Width:30 Height:6 Depth:10");
    }
}

TEST_F(EditorViewNavigation, aBoxAcrossTheWhole255GridAfterZoomingOut) {
    newVoxel(255, 255, 255);
    setBoxes(558, 370); // a slice view on a 1280 x 800 screen
    // At zoom 4 the far cells lie outside the box: 255 * 4 > 558.
    EXPECT_GT(pixelNow(core, 1, 0, 0).first, 558);
    core.views().zoomView(1, -3, 200, 200);
    ASSERT_EQ(core.views().viewport(1).Zoom, 1);
    const auto far = pixelNow(core, 1, 0, 0);
    EXPECT_LT(far.first, 558);
    EXPECT_LT(far.second, 370);
    dragNow(core, 1, 254, 254, 0, 0);
    core.edit().createCubeFromBox();
    ASSERT_EQ(core.cubes().Cubes.size(), 1u);
    const Cube& cube = core.cubes().Cubes[0];
    EXPECT_EQ((std::array<int32_t, 6>{cube.X1, cube.Y1, cube.Z1, cube.X2, cube.Y2, cube.Z2}),
              (std::array<int32_t, 6>{0, 0, 0, 254, 254, 254}));
}

TEST_F(EditorViewNavigation, fitAndNewAndOpenPutTheViewsBack) {
    newVoxel(40, 30, 20);
    setBoxes(558, 370);
    core.views().fitViews();
    // View 0: 30 x 20 cells, view 1: 40 x 20, view 2: 40 x 30.
    EXPECT_EQ(core.views().viewport(0).Zoom, 16);
    EXPECT_EQ(core.views().viewport(1).Zoom, 13);
    EXPECT_EQ(core.views().viewport(2).Zoom, 12);
    core.views().scrollView(2, -20, -20);
    core.views().stepSlice(2, 3);
    ASSERT_TRUE(openCubes({}, 40, 30, 20));
    for (int view = 0; view < 3; ++view) {
        EXPECT_EQ(core.views().viewport(view).Zoom, 4);
        EXPECT_EQ(core.views().viewport(view).OffsetX, 0);
        EXPECT_EQ(core.views().viewport(view).OffsetY, 0);
        EXPECT_FALSE(core.views().shownSlice(view).has_value());
    }
}

TEST_F(EditorViewNavigation, steppingSlicesRevealsACubeHiddenInsideAnother) {
    // Cube 2 lies inside cube 1, which hides it from every side.
    ASSERT_TRUE(openCubes({Cube{0, 0, 0, 9, 9, 9, 40, 1, {}}, Cube{4, 4, 4, 5, 5, 5, 50, 1, {}}}));
    const auto shownAt = [&](int view, int32_t U, int32_t V) {
        const SliceView& image = *core.currentSection().Views[static_cast<std::size_t>(view)];
        return image.pixel(image.Width - 1 - U, image.Height - 1 - V).Value;
    };
    for (int view = 0; view < 3; ++view) {
        SCOPED_TRACE(view);
        EXPECT_EQ(shownAt(view, 4, 4), 40);
        // Slices 9..6 still cut through cube 1 only; slice 5 is cube 2's top.
        for (int32_t slice = 8; slice >= 6; --slice) {
            core.views().stepSlice(view, 1);
            EXPECT_EQ(core.views().shownSlice(view), slice);
            EXPECT_EQ(shownAt(view, 4, 4), 40);
        }
        core.views().stepSlice(view, 1);
        EXPECT_EQ(core.views().shownSlice(view), 5);
        EXPECT_EQ(shownAt(view, 4, 4), 50);
        EXPECT_EQ(shownAt(view, 6, 6), 40);
        core.views().resetSlice(view);
        EXPECT_FALSE(core.views().shownSlice(view).has_value());
        EXPECT_EQ(shownAt(view, 4, 4), 40);
    }
}

} // namespace
