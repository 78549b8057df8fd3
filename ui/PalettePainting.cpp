/*
 * Draws the palette cell by cell into the given image, with the cell geometry and the shades taken
 * from the palette helpers. An activeColour outside the table marks no cell.
 */
#include "PalettePainting.h"

#include <QPainter>

void paintPalettePanel(QImage& target, const PaletteTable& palette, int activeColour,
                       bool editable) {
    QPainter painter(&target);
    const int width = target.width();
    const int height = target.height();
    for (int index = 0; index < kVoxelColours; ++index) {
        const PaletteCellRect cell = paletteCellRect(index, width, height);
        const PaletteColour trueColour = palette[static_cast<std::size_t>(index)];
        const QColor colour = toQColor(editable ? trueColour : greyColour(trueColour));
        const QRect rect(cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top);
        // In a very small panel a cell can have no width or height.
        if (rect.isEmpty()) {
            continue;
        }
        if (index != activeColour) {
            painter.fillRect(rect, colour);
            continue;
        }
        const QColor highlight = toQColor(highlightColour(trueColour));
        // The order matters: the highlight fills the cell, the colour then covers all but a
        // one-pixel frame, and the cross goes on top.
        painter.fillRect(rect, highlight);
        painter.fillRect(rect.adjusted(1, 1, -1, -1), colour);
        painter.setPen(highlight);
        painter.drawLine(rect.topLeft(), rect.bottomRight());
        painter.drawLine(rect.topRight(), rect.bottomLeft());
    }
}
