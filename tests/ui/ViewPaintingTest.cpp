#include "ViewPainting.h"

#include "BoxOutline.h"
#include "SliceView.h"
#include "VoxelSection.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

namespace {

const QColor kFace(212, 208, 200);

ViewColours testColours() {
    ViewColours colours;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i] = qRgb(static_cast<int>(i), 100, 50);
    }
    colours[256] = qRgb(0, 0, 0);
    colours[255] = qRgb(10, 200, 250); // only outline cells use it
    return colours;
}

// A view looking along Z from the far side (view number 5), with its image
// set by hand: W x H cells, all empty but cell (0, 0) of colour 7.
struct HandMadeView {
    VoxelSection section;
    SliceView view{section, 2, 1};
    SliceViewport viewport{0, 0, 4};
    ViewOutline outline;

    HandMadeView(int width, int height) {
        view.Width = width;
        view.Height = height;
        view.Canvas.assign(static_cast<std::size_t>(width * height), ViewPixel{});
        view.pixel(0, 0).Value = 7;
    }
    void addOutlineCell(int u, int v) { outline.Cells.push_back({u, v}); }
    QImage paint(int boxWidth, int boxHeight, ViewFrame frame = ViewFrame::OnImageEdge) {
        QImage image(boxWidth, boxHeight, QImage::Format_RGB32);
        image.fill(Qt::green); // anything left green was not painted
        paintView(image, view, viewport, outline, testColours(), kFace, QApplication::font(),
                  frame);
        return image;
    }
};

} // namespace

TEST(ViewPainting, paintsCellsOutlineMarginsFrameAndLabel) {
    HandMadeView v(4, 3);
    ASSERT_EQ(v.view.directionNumber(), 5);
    v.addOutlineCell(0, 0); // mirrored: last column, bottom row
    const QImage image = v.paint(200, 60);
    const ViewColours colours = testColours();

    EXPECT_EQ(image.pixel(2, 2), colours[7]);   // cell (0, 0)
    EXPECT_EQ(image.pixel(6, 2), colours[256]); // an empty cell
    // Outline cell: column 3, row 2, x 12..15, y 8..11.
    EXPECT_EQ(image.pixel(12, 9), kOutlineBorderColour);
    EXPECT_EQ(image.pixel(13, 9), colours[255]);
    EXPECT_EQ(image.pixel(14, 10), colours[255]);
    // The frame lies on the image's outermost pixels.
    EXPECT_EQ(image.pixel(0, 5), kViewFrameColour);
    EXPECT_EQ(image.pixel(15, 5), kViewFrameColour);
    EXPECT_EQ(image.pixel(7, 11), kViewFrameColour);
    // Margins right of and below the image.
    EXPECT_EQ(QColor(image.pixel(20, 5)), kFace);
    EXPECT_EQ(QColor(image.pixel(5, 30)), kFace);
    EXPECT_EQ(QColor(image.pixel(199, 59)), kFace);
    // Direction label on its opaque background at the top-right corner.
    EXPECT_EQ(image.pixel(198, 1), kViewFrameColour);
    EXPECT_EQ(QColor(image.pixel(199, 1)), kFace);
    const int labelWidth = QFontMetrics(QApplication::font()).horizontalAdvance(directionName(5));
    EXPECT_EQ(image.pixel(200 - labelWidth - 1, 1), kViewFrameColour);
    EXPECT_EQ(QColor(image.pixel(200 - labelWidth - 2, 1)), kFace);
}

TEST(ViewPainting, outlineAtZoomOneIsOneRedPixelWithoutEntry255) {
    HandMadeView v(6, 5);
    v.viewport.Zoom = 1;
    v.addOutlineCell(2, 2); // column 6 - 1 - 2 = 3, row 5 - 1 - 2 = 2
    const QImage image = v.paint(200, 40);
    EXPECT_EQ(image.pixel(3, 2), kOutlineBorderColour);
    EXPECT_EQ(image.pixel(2, 2), testColours()[256]);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ASSERT_NE(image.pixel(x, y), testColours()[255]) << x << ',' << y;
        }
    }
}

TEST(ViewPainting, offsetsLeaveMarginsAndSmallBoxesCutTheImage) {
    HandMadeView shifted(4, 3);
    shifted.viewport = {5, 3, 4};
    const QImage image = shifted.paint(200, 60);
    EXPECT_EQ(QColor(image.pixel(2, 10)), kFace); // left strip (frame starts at x 0)
    EXPECT_EQ(image.pixel(0, 10), kViewFrameColour);
    EXPECT_EQ(QColor(image.pixel(10, 1)), kFace); // top strip
    EXPECT_EQ(image.pixel(7, 5), testColours()[7]);

    HandMadeView large(10, 10); // 40 x 40 pixels in a 30 x 30 box
    const QImage cut = large.paint(30, 30);
    EXPECT_EQ(cut.pixel(29, 29), testColours()[256]);
    EXPECT_EQ(cut.pixel(28, 1), kViewFrameColour); // the label covers the cells
    for (int y = 0; y < cut.height(); ++y) {
        for (int x = 0; x < cut.width(); ++x) {
            ASSERT_NE(cut.pixel(x, y), qRgb(0, 255, 0)) << x << ',' << y;
        }
    }
}

TEST(ViewPainting, aFrameClearOfCellsHidesNoCellAtZoomOne) {
    HandMadeView v(6, 5);
    // Zoom 2 and more: the same pixels either way.
    EXPECT_EQ(v.paint(200, 40, ViewFrame::ClearOfCells), v.paint(200, 40));
    v.viewport.Zoom = 1;
    const QImage image = v.paint(200, 40, ViewFrame::ClearOfCells);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 5; ++y)
            EXPECT_NE(image.pixel(x, y), kViewFrameColour) << x << "," << y;
    EXPECT_EQ(image.pixel(0, 0), testColours()[7]);
    EXPECT_EQ(image.pixel(6, 2), kViewFrameColour); // just right of the image
    EXPECT_EQ(image.pixel(3, 5), kViewFrameColour); // just below it
    EXPECT_EQ(QColor(image.pixel(7, 2)), kFace);
}

TEST(ViewPainting, showCellsKeepsEveryCellsColourAndFramesTheBoxOutsideIt) {
    // The outline of a one-cell box on cell (1, 1): column 4, row 3 of a
    // 6 x 5 image (view number 5 mirrors U), clear of the view's frame.
    for (const int zoom : {1, 2, 3, 4, 8}) {
        SCOPED_TRACE(zoom);
        HandMadeView v(6, 5);
        v.view.pixel(4, 3).Value = 9;
        v.addOutlineCell(1, 1);
        v.viewport = {5, 5, zoom};
        // Empty cells in a grey that neither colour of the frame is.
        ViewColours colours = testColours();
        colours[256] = qRgb(30, 30, 30);
        QImage image(200, 60, QImage::Format_RGB32);
        paintView(image, v.view, v.viewport, v.outline, colours, kFace, QApplication::font(),
                  ViewFrame::ClearOfCells, OutlineLook::ShowCells);
        // Every pixel of the cell keeps its colour.
        const QRect cell(5 + 4 * zoom, 5 + 3 * zoom, zoom, zoom);
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                ASSERT_EQ(image.pixel(x, y), colours[9]) << x << ',' << y;
        // The frame runs one pixel outside it, white and black in turns.
        const QRect frame = cell.adjusted(-1, -1, 1, 1);
        int light = 0, dark = 0;
        for (int x = frame.left(); x <= frame.right(); ++x) {
            for (const int y : {frame.top(), frame.bottom()}) {
                const QRgb pixel = image.pixel(x, y);
                light += pixel == kOutlineDashLight;
                dark += pixel == kOutlineDashDark;
                EXPECT_TRUE(pixel == kOutlineDashLight || pixel == kOutlineDashDark)
                    << x << ',' << y;
            }
        }
        EXPECT_GT(light, 0);
        EXPECT_GT(dark, 0);
        for (int y = frame.top(); y <= frame.bottom(); ++y)
            for (const int x : {frame.left(), frame.right()})
                EXPECT_TRUE(image.pixel(x, y) == kOutlineDashLight ||
                            image.pixel(x, y) == kOutlineDashDark)
                    << x << ',' << y;
        // Entry 255 fills nothing, and cells off the frame are untouched.
        EXPECT_EQ(image.pixel(5 + zoom / 2, 5 + zoom / 2), colours[7]);
        EXPECT_EQ(image.pixel(5 + zoom + zoom / 2, 5 + zoom / 2), colours[256]);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_NE(image.pixel(x, y), colours[255]) << x << ',' << y;
    }
    // Filled, the default, draws the outline cell as it always did.
    HandMadeView filled(4, 3);
    filled.addOutlineCell(0, 0);
    EXPECT_EQ(filled.paint(200, 60).pixel(13, 9), testColours()[255]);
}
