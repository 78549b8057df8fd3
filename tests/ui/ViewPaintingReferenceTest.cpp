// PaintView marks the outline cells once per paint instead of testing each
// image cell against every outline entry; on seeded random views, outlines,
// viewports and box sizes it paints the same pixels as the plain painter.

#include "ReferenceViewPainting.h"
#include "ViewPainting.h"

#include "BoxOutline.h"
#include "SliceView.h"
#include "VoxelSection.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <random>

TEST(ViewPaintingReference, paintsTheSamePixelsAsCellByCellOutlineTests) {
    const uint32_t seed = 0xFA17;
    std::mt19937 random(seed);
    ViewColours colours;
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = qRgb(int(random() % 256), int(random() % 256), int(random() % 256));
    const QColor face(212, 208, 200);
    for (int round = 0; round < 60; ++round) {
        const int sx = 1 + int(random() % 30), sy = 1 + int(random() % 30),
                  sz = 1 + int(random() % 30);
        SCOPED_TRACE(testing::Message() << "seed " << seed << " round " << round);
        VoxelSection section;
        section.resizeGrid(sx, sy, sz);
        for (int n = 0; n < sx * sy * sz / 3; ++n)
            section.setVoxel(int(random() % sx), int(random() % sy), int(random() % sz),
                             {uint8_t(random()), 0, 0, 1});
        const int orient = int(random() % 3);
        SliceView& view = *section.Views[static_cast<std::size_t>(orient)];
        view.setDir(uint8_t(random() % 2));
        // A box that may reach past the grid, as the move handle allows.
        ViewOutline outline;
        const auto coordinate = [&](int size) { return int(random() % (size + 6)) - 3; };
        outlineBox(coordinate(sx), coordinate(sy), coordinate(sz), coordinate(sx), coordinate(sy),
                   coordinate(sz), outline, orient);
        if (random() % 8 == 0)
            outline.clear();
        const SliceViewport viewport{int(random() % 21) - 10, int(random() % 21) - 10,
                                     1 + int(random() % 5)};
        const int boxWidth = 1 + int(random() % 160), boxHeight = 1 + int(random() % 160);

        QImage fast(boxWidth, boxHeight, QImage::Format_RGB32);
        fast.fill(Qt::green);
        QImage plain = fast.copy();
        paintView(fast, view, viewport, outline, colours, face, QApplication::font());
        referencePaintView(plain, view, viewport, outline, colours, face, QApplication::font());
        ASSERT_EQ(fast, plain) << "view " << int(view.directionNumber()) << " zoom "
                               << viewport.Zoom << " box " << boxWidth << "x" << boxHeight;
    }
}
