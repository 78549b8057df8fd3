// The status panel of the cell under the pointer: the cell in the grid's
// axes and what is there, at every zoom and scroll, from each view, and
// nothing off the grid.

#include "FakeDialogs.h"

#include <gtest/gtest.h>

namespace {

// A 40 x 30 x 20 grid with one column of colour 170 at X 5, Y 5, Z 0..12 and
// one cell of colour 33 at X 20, Y 10, Z 3.
class CellUnderPointerTest : public ::testing::Test, public EditorFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            openCubes({Cube{5, 5, 0, 5, 5, 12, 170, 1, {}}, Cube{20, 10, 3, 20, 10, 3, 33, 1, {}}},
                      40, 30, 20));
        for (int view = 0; view < 3; ++view)
            core.views().setViewBoxSize(view, 300, 200);
    }
    // The middle of image cell (column, row) of the view as its viewport now
    // stands, worked out by hand from the viewport.
    std::string textAt(int view, int32_t column, int32_t row) {
        const SliceViewport& viewport = core.views().viewport(view);
        core.pointer().pointerMoved(view,
                                    viewport.OffsetX + column * viewport.Zoom + viewport.Zoom / 2,
                                    viewport.OffsetY + row * viewport.Zoom + viewport.Zoom / 2);
        return core.controls().StatusCell;
    }
    std::string textAtPixel(int view, int32_t x, int32_t y) {
        core.pointer().pointerMoved(view, x, y);
        return core.controls().StatusCell;
    }
};

// After Open every view is mirrored: view 2 (along Z) shows X = 39 - column
// and Y = 29 - row; view 0 (along X) Y = 29 - column and Z = 19 - row; view 1
// (along Y) X = 39 - column and Z = 19 - row.
TEST_F(CellUnderPointerTest, namesTheCellAndItsColourFromEachView) {
    EXPECT_EQ(textAt(2, 39 - 5, 29 - 5), "Cell 5, 5, 12: colour 170");
    EXPECT_EQ(textAt(2, 39 - 20, 29 - 10), "Cell 20, 10, 3: colour 33");
    EXPECT_EQ(textAt(2, 39 - 6, 29 - 5), "Cell 6, 5, 19: empty");
    EXPECT_EQ(textAt(0, 29 - 5, 19 - 12), "Cell 5, 5, 12: colour 170");
    EXPECT_EQ(textAt(0, 29 - 5, 19 - 13), "Cell 39, 5, 13: empty");
    EXPECT_EQ(textAt(1, 39 - 20, 19 - 3), "Cell 20, 10, 3: colour 33");
    EXPECT_EQ(textAt(1, 39 - 5, 19 - 0), "Cell 5, 5, 0: colour 170");
    EXPECT_EQ(textAt(1, 39 - 0, 19 - 0), "Cell 0, 29, 0: empty");
}

TEST_F(CellUnderPointerTest, followsTheZoomAndTheScroll) {
    struct Case {
        const char* name;
        int zoomSteps; // from 4: -3 is 1, -2 is 2, +4 is 16
        int32_t scrollX, scrollY;
    };
    const Case cases[] = {
        {"zoom 1", -3, 0, 0},
        {"zoom 2", -2, 0, 0},
        {"zoom 4", 0, 0, 0},
        {"zoom 16", 4, 0, 0},
        {"zoom 16 scrolled", 4, -250, -180},
        {"zoom 16 scrolled to the far corner", 4, -10000, -10000},
        {"zoom 8 scrolled", 2, -37, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture f;
        ASSERT_TRUE(f.openCubes({Cube{5, 5, 0, 5, 5, 12, 170, 1, {}}}, 40, 30, 20));
        f.core.views().setViewBoxSize(2, 300, 200);
        f.core.views().zoomView(2, c.zoomSteps, 0, 0);
        f.core.views().scrollView(2, c.scrollX, c.scrollY);
        const SliceViewport& viewport = f.core.views().viewport(2);
        ASSERT_EQ(viewport.Zoom, steppedZoom(4, c.zoomSteps));
        const auto at = [&](int32_t column, int32_t row, int32_t dx = 0, int32_t dy = 0) {
            f.core.pointer().pointerMoved(2, viewport.OffsetX + column * viewport.Zoom + dx,
                                          viewport.OffsetY + row * viewport.Zoom + dy);
            return f.core.controls().StatusCell;
        };
        // The first and the last pixel of the cell both name it.
        EXPECT_EQ(at(34, 24), "Cell 5, 5, 12: colour 170");
        EXPECT_EQ(at(34, 24, viewport.Zoom - 1, viewport.Zoom - 1), "Cell 5, 5, 12: colour 170");
        EXPECT_EQ(at(35, 24), "Cell 4, 5, 19: empty");
        EXPECT_EQ(at(0, 0), "Cell 39, 29, 19: empty");
        EXPECT_EQ(at(39, 29, viewport.Zoom - 1, viewport.Zoom - 1), "Cell 0, 0, 19: empty");
        // Off the grid: one pixel past either end of the image.
        EXPECT_EQ(at(0, 0, -1, 0), "");
        EXPECT_EQ(at(0, 0, 0, -1), "");
        EXPECT_EQ(at(40, 0), "");
        EXPECT_EQ(at(0, 30), "");
    }
}

TEST_F(CellUnderPointerTest, showsTheSliceTheViewStartsAt) {
    // View 0 looks along X from X = 39; 34 steps deeper it starts at X = 5,
    // one more at X = 4, behind the column.
    core.views().stepSlice(0, 34);
    EXPECT_EQ(textAt(0, 29 - 5, 19 - 12), "Cell 5, 5, 12: colour 170");
    EXPECT_EQ(textAt(0, 29 - 6, 19 - 12), "Cell 5, 6, 12: empty");
    core.views().stepSlice(0, 1);
    EXPECT_EQ(textAt(0, 29 - 5, 19 - 12), "Cell 4, 5, 12: empty");
}

TEST_F(CellUnderPointerTest, followsTheModelUnderAStillPointer) {
    // The pointer rests on an empty cell; a cube made there shows at once.
    EXPECT_EQ(textAt(2, 39 - 30, 29 - 20), "Cell 30, 20, 19: empty");
    dragCells(core, 2, 30, 20, 30, 20);
    core.colours().setActiveColour(200);
    core.edit().createCubeFromBox();
    ASSERT_EQ(core.cubes().Cubes.size(), 3u);
    core.pointer().pointerMoved(2, 500, 500); // outside, then back on the cell
    EXPECT_EQ(core.controls().StatusCell, "");
    EXPECT_EQ(textAt(2, 39 - 30, 29 - 20), "Cell 30, 20, 19: colour 200");
    core.edit().undo();
    EXPECT_EQ(core.controls().StatusCell, "Cell 30, 20, 19: empty");
}

TEST_F(CellUnderPointerTest, emptyOnceThePointerLeavesOrBeforeAnything) {
    EXPECT_EQ(textAt(2, 39 - 5, 29 - 5), "Cell 5, 5, 12: colour 170");
    core.pointer().pointerLeft(1); // another view: the pointer is still over view 2
    EXPECT_EQ(core.controls().StatusCell, "Cell 5, 5, 12: colour 170");
    core.pointer().pointerLeft(2);
    EXPECT_EQ(core.controls().StatusCell, "");

    FakeDialogs dialogs;
    EditorCore fresh(dialogs);
    fresh.pointer().pointerMoved(2, 5, 5);
    EXPECT_EQ(fresh.controls().StatusCell, "");
}

} // namespace
