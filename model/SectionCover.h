#pragma once

// Turns a grid of cells into an ordered list of boxes that paints exactly
// those cells: start from an empty grid, fill each draw box with its colour
// and clear each erase box, in list order; every used cell then holds its
// colour and every other cell is empty.
//
// The list uses the paint order to need few boxes. The cells are sorted into
// layers, one per colour, and possibly an erase layer of empty cells that
// early boxes may paint over and an erase box clears again (the empty cells
// closed in by the model, or every empty cell inside the model's bounds).
// Layers are painted one after the other; a box of one layer may run over
// cells of any layer painted later, since those are painted over, so early
// layers get large boxes and late ones paint the details on top
// (LayeredVolume). The order of the layers is searched: a few starting
// orders, then swaps of neighbours while the count goes down, and the best
// choice of erase layer wins. A choice whose count a quick lower bound puts
// past the limit is not counted (the bound never refuses a count within it),
// so noise is refused without growing a cover. Everything is deterministic:
// the same cells give the same list.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// One box of the list: inclusive corners, X1 <= X2, Y1 <= Y2, Z1 <= Z2.
struct CoverBox {
    int32_t X1 = 0, Y1 = 0, Z1 = 0;
    int32_t X2 = 0, Y2 = 0, Z2 = 0;
    uint8_t Colour = 0;
    bool Draw = true; // false: the box's cells become empty
    friend bool operator==(const CoverBox&, const CoverBox&) = default;
};

// More boxes than this are not made (a noise-like grid): the list would be
// of no use to edit.
inline constexpr std::size_t kMaxCoverBoxes = 1'000'000;

struct SectionCoverResult {
    std::vector<CoverBox> Boxes; // in paint order
    bool TooMany = false;        // more than the limit were needed; Boxes is empty
};

// cells[(x * sizeY + y) * sizeZ + z] is a packed cell (bit 16 used, colour in
// bits 8..15; the other bits are not looked at). Sizes 1..255. Throws
// std::invalid_argument when the cells do not match the sizes.
SectionCoverResult coverCells(std::span<const uint32_t> cells, int sizeX, int sizeY, int sizeZ,
                              std::size_t maxBoxes = kMaxCoverBoxes);
