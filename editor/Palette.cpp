/*
 * Derives display colours, the index label and the cell geometry of the palette panel, each from
 * its arguments alone. paletteCellRect goes from entry to pixels and palettePickIndex from pixels
 * to entry; both divide the panel into 8 by 32, so a change of layout has to be made in both.
 */
#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

PaletteColour greyColour(PaletteColour colour) {
    // The weights add up to 256, so the shift brings the sum back to 0..255; white stays 255.
    const uint32_t y = (29u * colour.B + 150u * colour.G + 77u * colour.R) >> 8;
    const auto grey = static_cast<uint8_t>(y);
    return PaletteColour{grey, grey, grey};
}

PaletteColour highlightColour(PaletteColour colour) {
    // The sum wraps, so s is 0..255 and 255 - s cannot go negative. White gives 765 % 256 = 253
    // and the colour (125, 2, 253).
    const uint32_t s = (static_cast<uint32_t>(colour.R) + colour.G + colour.B) % 256;
    return PaletteColour{static_cast<uint8_t>((s + 128) % 256), static_cast<uint8_t>(255 - s),
                         static_cast<uint8_t>(s)};
}

std::string activeColourLabel(int32_t index) {
    char text[40];
    std::snprintf(text, sizeof text, "%d (0x%03X)", static_cast<int>(index),
                  static_cast<unsigned>(index));
    return text;
}

PaletteCellRect paletteCellRect(int index, int panelWidth, int panelHeight) {
    const double columnWidth = panelWidth / 8.0;
    const double rowHeight = panelHeight / 32.0;
    const int column = index / 32;
    const int row = index % 32;
    PaletteCellRect rect;
    // Rounding left down and right up leaves no gap between columns. At a panel width of 100 a
    // column is 12.5 wide: column 0 covers 0..13 and column 1 covers 12..25.
    rect.left = static_cast<int32_t>(std::trunc(column * columnWidth));
    rect.right = static_cast<int32_t>(std::ceil(rect.left + columnWidth));
    rect.top = static_cast<int32_t>(std::trunc(row * rowHeight));
    rect.bottom = static_cast<int32_t>(std::ceil(rect.top + rowHeight));
    return rect;
}

namespace {
// trunc(position / cell size), kept within 0..last before it becomes an integer.
int cellIndex(int position, double cellSize, int last) {
    // A panel without width or height gives a cell size of 0, which must not be divided by.
    if (!(cellSize > 0.0))
        return 0;
    const double cell = std::trunc(position / cellSize);
    return static_cast<int>(std::clamp(cell, 0.0, static_cast<double>(last)));
}
} // namespace

int palettePickIndex(int x, int y, int panelWidth, int panelHeight) {
    const int column = cellIndex(x, panelWidth / 8.0, 7);
    const int row = cellIndex(y, panelHeight / 32.0, 31);
    return column * 32 + row;
}
