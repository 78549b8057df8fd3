#pragma once

// The last steps of a preview picture, shared by the view of one section and
// the view of all sections: the workers' depth buffers merged, "Hole fix"
// applied, and each occupied cell painted as a block over the background and
// the centre cross.

#include "DepthGrid.h"
#include "PaletteColours.h"
#include "PreviewImage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Keeps in the first buffer the larger key of each cell of all of them.
inline void mergeDepthGrids(std::vector<DepthGrid>& Grids) {
    DepthGrid& grid = Grids[0];
    for (std::size_t w = 1; w < Grids.size(); ++w)
        for (std::size_t i = 0; i < grid.Keys.size(); ++i)
            grid.Keys[i] = std::max(grid.Keys[i], Grids[w].Keys[i]);
}

// "Hole fix": every point also writes its key, one later in sequence, into
// the cell to the left of its own. The best such copy arriving in a cell is
// the copy of the best key of the cell to its right, so one pass from left to
// right (reading each right neighbour before it changes) gives the same cells
// as writing every copy.
inline void fixHoles(DepthGrid& Grid, int32_t Width, int32_t Height) {
    for (int32_t row = 0; row <= Height; ++row) {
        for (int32_t column = 0; column <= Width; ++column) {
            const uint64_t right = Grid.at(column + 1, row);
            if (right != 0) {
                uint64_t& cell = Grid.Keys[Grid.index(column, row)];
                cell = std::max(cell, right + kHoleFixStep);
            }
        }
    }
}

// The background with the centre cross.
inline PreviewImage blankPicture(int32_t Width, int32_t Height, const Rgb& Background) {
    PreviewImage image;
    image.Width = Width;
    image.Height = Height;
    image.Pixels.assign(std::size_t(Width) * std::size_t(Height), packPixel(Background));
    const uint32_t cross = packPixel(kCrossColour);
    for (int32_t y = 0; y < Height; ++y)
        image.Pixels[std::size_t(y) * std::size_t(Width) + std::size_t(Width / 2)] = cross;
    std::fill_n(image.Pixels.begin() + std::ptrdiff_t(Height / 2) * Width, Width, cross);
    return image;
}

// The picture of a depth buffer of (Width + 1) x (Height + 1) cells (or more
// columns): cell (c, r) holding a key paints the BlockSize x BlockSize pixels
// from (Width div 2 + (c - Width div 2) * BlockSize, likewise for r) in
// ColourOf(key) (a packed pixel), over the background and the cross; pixels
// outside the picture are not painted, nor is anything below BlockSize 1.
template <class ColourOf>
PreviewImage paintBlocks(const DepthGrid& Grid, int32_t Width, int32_t Height, int64_t BlockSize,
                         const Rgb& Background, const ColourOf& colourOf) {
    PreviewImage image = blankPicture(Width, Height, Background);
    const int64_t m = BlockSize;
    if (m < 1)
        return image;
    const int32_t halfWidth = Width / 2, halfHeight = Height / 2;
    for (int32_t row = 0; row < Grid.Rows; ++row) {
        const int64_t top = halfHeight + int64_t(row - halfHeight) * m;
        const int64_t y0 = std::max<int64_t>(top, 0);
        const int64_t y1 = std::min<int64_t>(top + m, Height);
        if (y0 >= y1)
            continue;
        for (int32_t column = 0; column <= Width; ++column) {
            const uint64_t key = Grid.at(column, row);
            if (key == 0)
                continue;
            const int64_t left = halfWidth + int64_t(column - halfWidth) * m;
            const int64_t x0 = std::max<int64_t>(left, 0);
            const int64_t x1 = std::min<int64_t>(left + m, Width);
            if (x0 >= x1)
                continue;
            const uint32_t colour = colourOf(key);
            for (int64_t y = y0; y < y1; ++y)
                std::fill(image.Pixels.begin() + y * Width + x0,
                          image.Pixels.begin() + y * Width + x1, colour);
        }
    }
    return image;
}
