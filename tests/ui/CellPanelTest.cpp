// The status panel of the cell under the pointer, through the real window:
// moves over a slice view name the cell at several zooms and scroll
// positions, and the panel empties when the pointer leaves the grid or the
// view.

#include "ShownWindow.h"

#include "PaintBox.h"
#include "ScriptedDialogs.h"

#include <QAction>
#include <QLabel>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

class CellPanel : public ShownWindow {
protected:
    void SetUp() override {
        ShownWindow::SetUp();
        newVoxel(40, 30, 20);
    }
    QString panel() { return findPart<QLabel>(*window, "StatusCell")->text(); }
    void move(int view, QPoint at) {
        sendMouse(window->sliceView(view), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    }
    void wheel(int view, QPoint at, int notches, Qt::KeyboardModifiers modifiers) {
        PaintBox* box = window->sliceView(view);
        QWheelEvent event(QPointF(at), QPointF(box->mapToGlobal(at)), QPoint(),
                          QPoint(0, 120 * notches), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(box, &event);
    }
    // The middle of cell (X, Y) in SliceAlongZ (along Z), as its viewport stands:
    // after New it shows X from the right and Y from the bottom.
    QPoint cellInView3(int x, int y) {
        const SliceViewport& v = core().views().viewport(2);
        return QPoint(v.OffsetX + (39 - x) * v.Zoom + v.Zoom / 2,
                      v.OffsetY + (29 - y) * v.Zoom + v.Zoom / 2);
    }
};

TEST_F(CellPanel, namesTheCellUnderThePointerAtEveryZoomAndScroll) {
    EXPECT_EQ(panel(), "");
    ASSERT_GT(window->sliceView(2)->width(), 160);
    move(2, cellInView3(5, 5));
    EXPECT_EQ(panel(), "Cell 5, 5, 19: empty");

    // A cube of colour 170 at X 5, Y 5, Z 0..12, drawn in SliceAlongY (along Y).
    core().colours().setActiveColour(170);
    const SliceViewport& side = core().views().viewport(1);
    const auto inView2 = [&](int x, int z) {
        return QPoint(side.OffsetX + (39 - x) * side.Zoom + 1,
                      side.OffsetY + (19 - z) * side.Zoom + 1);
    };
    PaintBox* view2 = window->sliceView(1);
    sendMouse(view2, QEvent::MouseButtonPress, inView2(5, 0), Qt::LeftButton, Qt::LeftButton);
    sendMouse(view2, QEvent::MouseMove, inView2(5, 12), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(panel(), "Cell 5, 29, 12: empty") << "the drag names the cell under the pointer";
    sendMouse(view2, QEvent::MouseButtonRelease, inView2(5, 12), Qt::LeftButton, Qt::NoButton);
    findPart<QAction>(*window, "edit.createCube")->trigger();
    ASSERT_EQ(core().cubes().Cubes.size(), 1u);
    const Cube& cube = core().cubes().Cubes[0];
    ASSERT_EQ(cube.X1, 5);
    ASSERT_EQ(cube.Z2, 12);

    for (int notches : {0, -3, 1, 2, 4}) {
        // Zoom about the cell itself, then scroll a little with the wheel.
        wheel(2, cellInView3(5, 5), notches, Qt::ControlModifier);
        wheel(2, cellInView3(5, 5), -1, Qt::NoModifier);
        SCOPED_TRACE(testing::Message() << "zoom " << core().views().viewport(2).Zoom << " offset "
                                        << core().views().viewport(2).OffsetX << ","
                                        << core().views().viewport(2).OffsetY);
        move(2, cellInView3(5, 5));
        EXPECT_EQ(panel(), "Cell 5, 5, 12: colour 170");
        move(2, cellInView3(6, 5));
        EXPECT_EQ(panel(), "Cell 6, 5, 19: empty");
    }
}

TEST_F(CellPanel, emptyOffTheGridAndOutsideTheView) {
    // Zoom 4: the grid covers 160 x 120 pixels of SliceAlongZ.
    move(2, QPoint(100, 100));
    EXPECT_FALSE(panel().isEmpty());
    move(2, QPoint(161, 100));
    EXPECT_EQ(panel(), "");
    move(2, QPoint(100, 100));
    EXPECT_FALSE(panel().isEmpty());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window->sliceView(2), &leave);
    EXPECT_EQ(panel(), "");
}

} // namespace
