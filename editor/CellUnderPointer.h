#pragma once

// The cell of the grid under the pointer in a slice view, in the grid's own
// axes, and what is there. A slice view shows, for each image cell, the first
// used cell its ray meets; that cell is the one under the pointer. Where the
// ray meets nothing, it is the cell of the slice the view starts its rays at
// (the outermost one unless the view was stepped inwards), and it is empty.

#include <VoxelSection.h>

#include <cstdint>
#include <optional>
#include <string>

struct CellUnderPointer {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Z = 0;
    // The cell's colour 0..255; nothing for an empty cell.
    std::optional<int32_t> Colour;
};

// The cell under the view's pixel (x, y), through the view's viewport (its
// offset and zoom) and its image as last rebuilt; nothing when the pixel lies
// outside the image or the view has no image.
std::optional<CellUnderPointer> cellUnderPointer(const VoxelSection& section, int view, int32_t x,
                                                 int32_t y);

// "Cell 5, 5, 12: colour 170", "Cell 5, 5, 12: empty"; "" for nothing.
std::string cellUnderPointerText(const std::optional<CellUnderPointer>& cell);
