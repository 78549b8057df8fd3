/*
 * Paints a slice of a voxel model onto an image, layer over layer: the margins in the button
 * colour, the cells with the outline, the frame and last the direction label. The viewport's
 * offset and zoom turn cell numbers into pixels. Everything up to the label is written directly to
 * the image through a clipped setPixel, and only the label uses a painter.
 */
#include "ReferenceViewPainting.h"

#include "BoxOutline.h"
#include "SliceView.h"
#include "VoxelSection.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

void setPixel(QImage& image, int x, int y, QRgb colour) {
    // Clipping here lets the callers pass rectangles that reach outside the image.
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
        image.setPixel(x, y, colour);
}

// [x0, x1) x [y0, y1), pixel by pixel.
void fillRect(QImage& image, int x0, int y0, int x1, int y1, QRgb colour) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            setPixel(image, x, y, colour);
}

// One-pixel border of [x0, x1) x [y0, y1); nothing for an empty rectangle.
void frameRect(QImage& image, int x0, int y0, int x1, int y1, QRgb colour) {
    if (x1 <= x0 || y1 <= y0)
        return;
    for (int x = x0; x < x1; ++x) {
        setPixel(image, x, y0, colour);
        setPixel(image, x, y1 - 1, colour);
    }
    for (int y = y0; y < y1; ++y) {
        setPixel(image, x0, y, colour);
        setPixel(image, x1 - 1, y, colour);
    }
}

} // namespace

void referencePaintView(QImage& target, const SliceView& view, const SliceViewport& viewport,
                        const ViewOutline& outline, const ViewColours& colours, QColor buttonFace,
                        const QFont& font) {
    const int bw = target.width(), bh = target.height();
    const int w = view.Width, h = view.Height;
    const int ox = viewport.OffsetX, oy = viewport.OffsetY, zoom = viewport.Zoom;
    const QRgb face = buttonFace.rgb();
    // The margins left, right, above and below the cells; they may overlap in the corners, which
    // is harmless with one colour.
    if (ox > 0)
        fillRect(target, 0, 0, ox, bh, face);
    if (bw > ox + w * zoom)
        fillRect(target, ox + w * zoom, 0, bw, bh, face);
    if (oy > 0)
        fillRect(target, 0, 0, bw, oy, face);
    if (bh > oy + h * zoom)
        fillRect(target, 0, oy + h * zoom, bw, bh, face);

    const int number = view.directionNumber();
    // In these directions the outline's U runs from right to left: with w = 10, U = 0 is column 9.
    // V is turned over in every direction, so V = 0 is the bottom row.
    const bool mirror = number == 1 || number == 3 || number == 5;
    for (int i = 0; i < w; ++i) {
        const int x0 = ox + i * zoom, x1 = ox + (i + 1) * zoom;
        // Only saves work; a column that just touches the edge passes and is clipped pixel by
        // pixel.
        if (x1 < 0 || x0 > bw)
            continue;
        for (int j = 0; j < h; ++j) {
            const int y0 = oy + j * zoom, y1 = oy + (j + 1) * zoom;
            if (y1 < 0 || y0 > bh)
                continue;
            // The canvas is stored column by column, so i is multiplied by the height.
            int index = view.Canvas[static_cast<std::size_t>(i) * static_cast<std::size_t>(h) +
                                    static_cast<std::size_t>(j)]
                            .Value;
            bool onOutline = false;
            for (const OutlineCell& cell : outline.Cells) {
                if ((mirror ? w - 1 - cell.U : cell.U) == i && h - 1 - cell.V == j)
                    onOutline = true;
            }
            if (onOutline)
                index = 255;
            if (!onOutline) {
                fillRect(target, x0, y0, x1, y1, colours[static_cast<std::size_t>(index)]);
            } else if (zoom > 1) {
                fillRect(target, x0, y0, x1, y1, colours[255]);
                // The border lies over the fill just made. At zoom 2 it takes all four pixels, so
                // the fill shows from zoom 3 on.
                frameRect(target, x0, y0, x1, y1, kOutlineBorderColour);
            } else {
                // A cell of one pixel has no room for a fill and shows the border colour alone.
                setPixel(target, x0, y0, kOutlineBorderColour);
            }
        }
    }
    // Has to follow the cells, whose outermost pixels it overwrites on the right and at the
    // bottom.
    frameRect(target, 0, 0, ox + w * zoom, oy + h * zoom, kViewFrameColour);

    const QString label = directionName(number);
    QPainter painter(&target);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(label);
    // Keeps one pixel free at the right and top: with a target 100 wide and text 20 wide it covers
    // columns 79 to 98.
    const QRect textRect(bw - textWidth - 1, 1, textWidth, metrics.height());
    painter.fillRect(textRect, QColor::fromRgb(kViewFrameColour));
    painter.setPen(Qt::white);
    // drawText takes the baseline, not the top, hence the ascent.
    painter.drawText(textRect.left(), textRect.top() + metrics.ascent(), label);
}
