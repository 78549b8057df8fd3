#pragma once

// The ground the game view's unit stands on in the window: a neutral tone
// that its shadow darkens, and optionally the map's cells.
//
// The cells are those of OpenRA's Tiberian Sun map grid (TileSize 48 x 24,
// isometric): squares turned 45 degrees on the ground, each a diamond 48
// pixels wide and 24 high at 1x, that is kCellHalfDiagonal units of a
// section's place from its middle to each corner along the world's x and y
// (at kPixelsPerModelUnit pixels a unit). The unit stands in the middle of a
// cell: the cells' borders are the lines x + y = 2 + 4k and x - y = 2 + 4k
// (k whole) on the ground. A border shows on the two pixels of each row
// whose centres lie within one pixel of it, left or right.

#include "PaletteColours.h"
#include "PreviewImage.h"

#include <cstdint>

inline constexpr Rgb kGroundTone{112, 108, 96};
inline constexpr Rgb kGridTone{140, 136, 122};
inline constexpr double kCellHalfDiagonal = 2;

struct GameGround {
    Rgb Tone = kGroundTone;
    bool Grid = false;
    // The frame's pixels a unit (GameFrame::PixelsPerUnit).
    double PixelsPerUnit = 12;
};

// A Width x Height picture of the ground, the unit's turning axis at its
// middle, the corner of its four middle pixels when both sides are even (at
// (Width / 2, Height / 2) from its top left corner).
PreviewImage groundPicture(int32_t Width, int32_t Height, const GameGround& Ground);
