#pragma once

#include "Palette.h"

#include <QColor>
#include <QImage>

inline QColor toQColor(const PaletteColour& colour) {
    return QColor(colour.R, colour.G, colour.B);
}

// Paints the palette panel cnvPalette: entries 0..255 down eight columns of
// 32, in their colours while editable and in grey shades otherwise; the cell
// of the active colour framed and crossed in the highlight of its true colour.
// The panel is not cleared first; the cells cover it.
void paintPalettePanel(QImage& target, const PaletteTable& palette, int activeColour,
                       bool editable);
