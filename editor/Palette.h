#pragma once

#include "PaletteColours.h"

#include <array>
#include <cstdint>
#include <string>

// The editor's colour table and the arithmetic of the palette panel.
//
// Entries 0..255 are the voxel colours, entry 256 the background of empty
// cells, panels and the preview; entries 257..549 are read and kept unused.

// The colour type and table are the model's (Rgb, ColourTable); these names
// are the editor's words for them.
using PaletteColour = Rgb;
using PaletteTable = ColourTable;
inline constexpr int kVoxelColours = 256;

// The grey shade a colour is shown as while the editor is not editable.
PaletteColour greyColour(PaletteColour colour);
// The outline colour of the active cell of the palette panel.
PaletteColour highlightColour(PaletteColour colour);

// The label text of an active colour: "16 (0x010)".
std::string activeColourLabel(int32_t index);

// One cell of the palette panel in panel pixels; right and bottom exclusive.
struct PaletteCellRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const PaletteCellRect&, const PaletteCellRect&) = default;
};

// Entries run down eight columns of 32 rows: entry i is in column i / 32,
// row i % 32. Cells are painted column by column, each top to bottom, so a
// later cell covers the one-pixel overlap with the one before.
PaletteCellRect paletteCellRect(int index, int panelWidth, int panelHeight);

// The entry under a release at (x, y) on a panel of that size. A position
// outside the panel picks the nearest entry of the panel, so the result is
// always within 0..255, also for an empty panel.
int palettePickIndex(int x, int y, int panelWidth, int panelHeight);
