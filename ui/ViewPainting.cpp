#include "ViewPainting.h"

#include "BoxOutline.h"
#include "SliceView.h"
#include "VoxelSection.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <vector>

QString directionName(int viewNumber) {
    static const char* const names[] = {" Back to Front", " Front to Back", " Right to Left",
                                        " Left to Right", " Top to Bottom", " Bottom to Top"};
    if (viewNumber < 0 || viewNumber > 5) {
        return QString();
    }
    return QString::fromLatin1(names[viewNumber]);
}

namespace {

// Fills the part of [x0, x1) x [y0, y1) that lies inside the image.
void fillClipped(QImage& image, int x0, int y0, int x1, int y1, QRgb colour) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, image.width());
    y1 = std::min(y1, image.height());
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    for (int y = y0; y < y1; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line + x0, line + x1, colour);
    }
}

// One-pixel outline of [x0, x1) x [y0, y1).
void frameClipped(QImage& image, int x0, int y0, int x1, int y1, QRgb colour) {
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    fillClipped(image, x0, y0, x1, y0 + 1, colour);
    fillClipped(image, x0, y1 - 1, x1, y1, colour);
    fillClipped(image, x0, y0, x0 + 1, y1, colour);
    fillClipped(image, x1 - 1, y0, x1, y1, colour);
}

// Where the view's image lies in the paint box: Width x Height cells of
// Zoom x Zoom pixels from (OffsetX, OffsetY).
struct ImagePlace {
    int Width;
    int Height;
    int OffsetX;
    int OffsetY;
    int Zoom;
    int right() const { return OffsetX + Width * Zoom; }
    int bottom() const { return OffsetY + Height * Zoom; }
};

// The button-face margins around the image.
void paintMargins(QImage& target, const ImagePlace& place, QRgb face) {
    const int boxWidth = target.width();
    const int boxHeight = target.height();
    if (place.OffsetX > 0) {
        fillClipped(target, 0, 0, place.OffsetX, boxHeight, face);
    }
    if (boxWidth > place.right()) {
        fillClipped(target, place.right(), 0, boxWidth, boxHeight, face);
    }
    if (place.OffsetY > 0) {
        fillClipped(target, 0, 0, boxWidth, place.OffsetY, face);
    }
    if (boxHeight > place.bottom()) {
        fillClipped(target, 0, place.bottom(), boxWidth, boxHeight, face);
    }
}

// The image column and row of an outline cell.
QPoint outlineCellPlace(const SliceView& view, const OutlineCell& cell) {
    const int viewNumber = view.directionNumber();
    const bool mirrorU = viewNumber == 1 || viewNumber == 3 || viewNumber == 5;
    return QPoint(mirrorU ? view.Width - 1 - cell.U : cell.U, view.Height - 1 - cell.V);
}

// The image cells on the box outline (column-major, as the canvas), marked
// once per paint instead of testing every cell against every outline entry;
// empty when there is no outline.
std::vector<uint8_t> outlineMask(const SliceView& view, const ViewOutline& outline) {
    const int width = view.Width;
    const int height = view.Height;
    std::vector<uint8_t> onOutline;
    if (width <= 0 || height <= 0 || outline.Cells.empty()) {
        return onOutline;
    }
    onOutline.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (const OutlineCell& cell : outline.Cells) {
        const QPoint place = outlineCellPlace(view, cell);
        if (place.x() >= 0 && place.x() < width && place.y() >= 0 && place.y() < height) {
            onOutline[static_cast<std::size_t>(place.x()) * static_cast<std::size_t>(height) +
                      static_cast<std::size_t>(place.y())] = 1;
        }
    }
    return onOutline;
}

// One pixel of the ShowCells frame, light or dark by its place along the line.
void dashPixel(QImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) {
        return;
    }
    const bool light = ((x + y) / kOutlineDash) % 2 == 0;
    reinterpret_cast<QRgb*>(image.scanLine(y))[x] = light ? kOutlineDashLight : kOutlineDashDark;
}

// ShowCells: the frame one pixel outside the box's cells, the part inside
// the target; the cells themselves are left as they are.
void frameOutlineOutside(QImage& target, const SliceView& view, const ImagePlace& place,
                         const ViewOutline& outline) {
    QRect cells;
    for (const OutlineCell& cell : outline.Cells) {
        cells |= QRect(outlineCellPlace(view, cell), QSize(1, 1));
    }
    if (cells.isEmpty()) {
        return;
    }
    const int x0 = place.OffsetX + cells.left() * place.Zoom - 1;
    const int y0 = place.OffsetY + cells.top() * place.Zoom - 1;
    const int x1 = place.OffsetX + (cells.right() + 1) * place.Zoom;
    const int y1 = place.OffsetY + (cells.bottom() + 1) * place.Zoom;
    // Only the pixels inside the target are visited, whatever the box's size.
    for (int x = std::max(x0, 0); x <= std::min(x1, target.width() - 1); ++x) {
        dashPixel(target, x, y0);
        dashPixel(target, x, y1);
    }
    for (int y = std::max(y0, 0); y <= std::min(y1, target.height() - 1); ++y) {
        dashPixel(target, x0, y);
        dashPixel(target, x1, y);
    }
}

// The pixels of image row j: edge for the band's first and last pixel rows,
// inner for those between (they differ in outline cells only).
void composeBand(const SliceView& view, const ImagePlace& place, int j,
                 const std::vector<uint8_t>& onOutline, const ViewColours& colours,
                 std::vector<QRgb>& edgeRow, std::vector<QRgb>& innerRow) {
    const int zoom = place.Zoom;
    const QRgb outlineFill = colours[255];
    for (int i = 0; i < place.Width; ++i) {
        const std::size_t at =
            static_cast<std::size_t>(i) * static_cast<std::size_t>(place.Height) +
            static_cast<std::size_t>(j);
        QRgb* edge = edgeRow.data() + static_cast<std::size_t>(i) * zoom;
        QRgb* inner = innerRow.data() + static_cast<std::size_t>(i) * zoom;
        if (!onOutline.empty() && onOutline[at] != 0) {
            if (zoom > 1) {
                std::fill(edge, edge + zoom, kOutlineBorderColour);
                inner[0] = kOutlineBorderColour;
                std::fill(inner + 1, inner + zoom - 1, outlineFill);
                inner[zoom - 1] = kOutlineBorderColour;
            } else {
                // Zoom 1: one red pixel.
                edge[0] = kOutlineBorderColour;
            }
            continue;
        }
        int value = view.Canvas[at].Value;
        if (value < 0 || value > 256) {
            value = 256;
        }
        const QRgb colour = colours[static_cast<std::size_t>(value)];
        std::fill(edge, edge + zoom, colour);
        std::fill(inner, inner + zoom, colour);
    }
}

// The cells, one band of image rows at a time: the band's scanlines are
// composed once and copied into the rows inside the box. Cells do not
// overlap, so the order in which they are filled does not matter.
void paintCells(QImage& target, const SliceView& view, const ImagePlace& place,
                const std::vector<uint8_t>& onOutline, const ViewColours& colours) {
    const int zoom = place.Zoom;
    if (zoom <= 0 || place.Width <= 0 || place.Height <= 0 ||
        static_cast<std::size_t>(place.Width) * static_cast<std::size_t>(place.Height) >
            view.Canvas.size()) {
        return;
    }
    const int boxHeight = target.height();
    // The part of the image's columns inside the box, in pixels.
    const int left = std::max(place.OffsetX, 0);
    const int right = std::min(place.right(), target.width());
    const std::size_t span = static_cast<std::size_t>(place.Width) * static_cast<std::size_t>(zoom);
    std::vector<QRgb> edgeRow(span);
    std::vector<QRgb> innerRow(span);
    for (int j = 0; j < place.Height && left < right; ++j) {
        const int y0 = place.OffsetY + j * zoom;
        const int y1 = y0 + zoom;
        if (y1 <= 0 || y0 >= boxHeight) {
            continue;
        }
        composeBand(view, place, j, onOutline, colours, edgeRow, innerRow);
        const QRgb* edgeFrom = edgeRow.data() + (left - place.OffsetX);
        const QRgb* innerFrom = innerRow.data() + (left - place.OffsetX);
        const std::size_t count = static_cast<std::size_t>(right - left);
        for (int y = std::max(y0, 0); y < std::min(y1, boxHeight); ++y) {
            const bool edgeLine = y == y0 || y == y1 - 1;
            QRgb* line = reinterpret_cast<QRgb*>(target.scanLine(y)) + left;
            std::copy_n(edgeLine ? edgeFrom : innerFrom, count, line);
        }
    }
}

// The direction label at the top-right corner, over whatever lies beneath.
void paintDirectionLabel(QImage& target, const SliceView& view, const QFont& font) {
    const QString label = directionName(view.directionNumber());
    QPainter painter(&target);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(label);
    const QRect textRect(target.width() - textWidth - 1, 1, textWidth, metrics.height());
    painter.fillRect(textRect, QColor::fromRgb(kViewFrameColour));
    painter.setPen(Qt::white);
    painter.drawText(textRect.left(), textRect.top() + metrics.ascent(), label);
}

} // namespace

void paintBlankView(QImage& target, QColor buttonFace) {
    target.fill(buttonFace);
}

void paintView(QImage& target, const SliceView& view, const SliceViewport& viewport,
               const ViewOutline& outline, const ViewColours& colours, QColor buttonFace,
               const QFont& font, ViewFrame frame, OutlineLook look) {
    const ImagePlace place{view.Width, view.Height, viewport.OffsetX, viewport.OffsetY,
                           viewport.Zoom};
    const bool filled = look == OutlineLook::Filled;
    paintMargins(target, place, buttonFace.rgb());
    paintCells(target, view, place, filled ? outlineMask(view, outline) : std::vector<uint8_t>(),
               colours);
    if (frame == ViewFrame::ClearOfCells && place.Zoom == 1) {
        frameClipped(target, place.OffsetX - 1, place.OffsetY - 1, place.right() + 1,
                     place.bottom() + 1, kViewFrameColour);
    } else {
        frameClipped(target, 0, 0, place.right(), place.bottom(), kViewFrameColour);
    }
    if (!filled) {
        frameOutlineOutside(target, view, place, outline);
    }
    paintDirectionLabel(target, view, font);
}

void paintSliceLabel(QImage& target, int view, int slice, const QFont& font) {
    static const char axes[] = {'X', 'Y', 'Z'};
    const QString label =
        QStringLiteral(" Slice %1:%2 ").arg(QLatin1Char(axes[std::clamp(view, 0, 2)])).arg(slice);
    QPainter painter(&target);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(label);
    const QRect textRect(target.width() - textWidth - 1, target.height() - metrics.height() - 1,
                         textWidth, metrics.height());
    painter.fillRect(textRect, QColor::fromRgb(kViewFrameColour));
    painter.setPen(Qt::white);
    painter.drawText(textRect.left(), textRect.top() + metrics.ascent(), label);
}

void paintScrollThumbs(QImage& target, const ScrollThumbs& thumbs) {
    QPainter painter(&target);
    const QColor colour = QColor::fromRgb(kViewFrameColour);
    QColor shade = colour;
    shade.setAlpha(kScrollThumbAlpha);
    const int w = target.width(), h = target.height();
    // The horizontal thumb stops short of the vertical one's strip.
    const int across = thumbs.Vertical ? w - kScrollThumbWidth : w;
    if (thumbs.Horizontal) {
        const int start = std::min(thumbs.Horizontal->Start, across);
        const int end = std::min(thumbs.Horizontal->Start + thumbs.Horizontal->Length, across);
        painter.fillRect(QRect(start, h - kScrollThumbWidth, end - start, kScrollThumbWidth),
                         shade);
    }
    if (thumbs.Vertical) {
        const int down = thumbs.Horizontal ? h - kScrollThumbWidth : h;
        const int start = std::min(thumbs.Vertical->Start, down);
        const int end = std::min(thumbs.Vertical->Start + thumbs.Vertical->Length, down);
        painter.fillRect(QRect(w - kScrollThumbWidth, start, kScrollThumbWidth, end - start),
                         shade);
    }
}
