// Zooming out through the real window: a grid smaller than its view lies at
// the view's top left, as after New, whatever the zoom and wherever the
// pointer is, and the frame hides none of its cells.

#include "ShownWindow.h"

#include "PaintBox.h"
#include "ScriptedDialogs.h"
#include "ViewPainting.h"

#include <SliceView.h>

#include <QAction>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

class ZoomOutAnchoring : public ShownWindow {
protected:
    void SetUp() override {
        ShownWindow::SetUp();
        newVoxel(40, 30, 20); // the tank of the report
    }

    void zoom(int view, QPoint at, int notches) {
        PaintBox* box = window->sliceView(view);
        QWheelEvent event(QPointF(at), QPointF(box->mapToGlobal(at)), QPoint(),
                          QPoint(0, 120 * notches), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &event);
    }
};

TEST_F(ZoomOutAnchoring, aGridSmallerThanItsViewStaysTopLeftAtEveryZoomAndPointer) {
    const QRgb empty = [&] {
        const PaletteColour c = core().palette()[kBackgroundEntry];
        return qRgb(c.R, c.G, c.B);
    }();
    for (int view = 0; view < 3; ++view) {
        PaintBox* box = window->sliceView(view);
        const SliceView& image = *core().currentSection().Views[static_cast<std::size_t>(view)];
        const QImage afterNew = box->grab().toImage();
        const int w = box->width(), h = box->height();
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)}) {
            zoom(view, corner, 8);
            ASSERT_EQ(core().views().viewport(view).Zoom, 16);
            for (int step = 0; step < 8; ++step) {
                const SliceViewport v = core().views().viewport(view);
                SCOPED_TRACE(testing::Message() << "view " << view << " pointer " << corner.x()
                                                << "," << corner.y() << " zoom " << v.Zoom);
                const int pixelsX = image.Width * v.Zoom, pixelsY = image.Height * v.Zoom;
                // Where the image fits, offset 0; where it does not, within reach.
                EXPECT_EQ(v.OffsetX, pixelsX <= w ? 0 : std::clamp(v.OffsetX, w - pixelsX, 0));
                EXPECT_EQ(v.OffsetY, pixelsY <= h ? 0 : std::clamp(v.OffsetY, h - pixelsY, 0));
                if (pixelsX <= w && pixelsY <= h) {
                    // The corner cells show, beside the frame (one pixel of a
                    // cell from zoom 2 on, none at zoom 1).
                    const QImage shown = box->grab().toImage();
                    const int first = v.Zoom / 2;
                    const int lastX = pixelsX - v.Zoom + (v.Zoom - 1) / 2;
                    const int lastY = pixelsY - v.Zoom + (v.Zoom - 1) / 2;
                    EXPECT_EQ(shown.pixel(first, first), empty);
                    EXPECT_EQ(shown.pixel(first, lastY), empty);
                    EXPECT_EQ(shown.pixel(lastX, lastY), empty);
                    if (v.Zoom == 4) {
                        EXPECT_EQ(shown, afterNew);
                    }
                }
                if (v.Zoom == 1)
                    break;
                zoom(view, corner, -1);
            }
            EXPECT_EQ(core().views().viewport(view).Zoom, 1);
            zoom(view, corner, 2); // back to 3, then 4 for the next corner
            zoom(view, corner, 1);
            EXPECT_EQ(box->grab().toImage(), afterNew);
        }
    }
}

TEST_F(ZoomOutAnchoring, aViewGrownAroundItsImageBringsItBackTopLeft) {
    const int view = 2;
    PaintBox* box = window->sliceView(view);
    zoom(view, QPoint(box->width() - 1, box->height() - 1), 3); // zoom 12: 480 x 360
    ASSERT_LT(core().views().viewport(view).OffsetX, 0);
    // A box large enough for the whole image.
    core().views().setViewBoxSize(view, 1000, 1000);
    EXPECT_EQ(core().views().viewport(view).OffsetX, 0);
    EXPECT_EQ(core().views().viewport(view).OffsetY, 0);
    EXPECT_EQ(core().views().viewport(view).Zoom, 12);
}

} // namespace
