#pragma once

// The box the user draws and drags in the slice views: outline lists, the
// nine handles with their pointer shapes, and the handle drag.
//
// Views are numbered by the axis they look along (SliceViews.h); U and V are
// a view's in-plane axes across and up.

#include <SliceViews.h>

#include <cstdint>
#include <vector>

// One outline cell in voxel coordinates of the view's in-plane axes.
struct OutlineCell {
    int32_t U = 0;
    int32_t V = 0;
    friend bool operator==(const OutlineCell&, const OutlineCell&) = default;
};

// Outline of one view: its cells in ascending order.
struct ViewOutline {
    std::vector<OutlineCell> Cells;
    void clear() { Cells.clear(); }
};

// One outline list per view index.
struct BoxOutline {
    ViewOutline Views[kSliceViews];
    ViewOutline& operator[](int view) { return Views[view]; }
    const ViewOutline& operator[](int view) const { return Views[view]; }
};

// The six pointer shapes of the paint boxes.
enum class PointerShape : uint8_t {
    Arrow,    // default
    SizeNwse, // diagonal, north-west to south-east
    SizeNesw, // diagonal, north-east to south-west
    SizeAll,  // four-way move
    SizeNs,   // vertical resize
    SizeWe,   // horizontal resize
};

// The in-plane ranges of a box in one view. A minimum may pass its maximum
// while a handle is dragged.
struct BoxRanges {
    int32_t MinU = 0;
    int32_t MaxU = 0;
    int32_t MinV = 0;
    int32_t MaxV = 0;
};

// The nine handles of a box in a view, named after the faces they move: the
// four corners, the four edges and Move inside the box; None elsewhere.
enum class BoxHandle : uint8_t {
    None,
    Move,     // inside: moves the whole box
    MaxU,     // the edge at MaxU
    MinU,     // the edge at MinU
    MaxV,     // the edge at MaxV
    MinV,     // the edge at MinV
    MaxUMaxV, // corners
    MinUMaxV,
    MaxUMinV,
    MinUMinV,
};

// The handle under cell (U, V). Where a box one cell thin puts a cell on
// several handles, the last of MinUMinV, MaxUMaxV, MaxUMinV, MinUMaxV, Move,
// MaxV, MinV, MinU, MaxU that holds decides.
BoxHandle handleAt(int32_t U, int32_t V, const BoxRanges& box);
PointerShape handleCursor(int32_t U, int32_t V, const BoxRanges& box);
// Moves the faces the handle stands for to (U, V); Move re-centres the box
// on (U, V) with half its extent (rounded down) on each side.
void dragBoxHandle(BoxHandle handle, int32_t U, int32_t V, BoxRanges& box);

// Rebuilds list for the box with corners (X1, Y1, Z1), (X2, Y2, Z2) as seen
// in view 0..2: the border of the box's rectangle in the slice
// through the first corner, in ascending X, then Y, then Z.
void outlineBox(int32_t X1, int32_t Y1, int32_t Z1, int32_t X2, int32_t Y2, int32_t Z2,
                ViewOutline& list, int view);

// The in-plane coordinates (U, V) of a voxel in a view, and back.
void inPlane(int view, int32_t X, int32_t Y, int32_t Z, int32_t& U, int32_t& V);
