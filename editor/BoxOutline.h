#pragma once

// The box the user draws and drags in the slice views: outline lists, the
// nine handles with their pointer shapes, and the handle drag.
//
// View index k looks along axis k; its in-plane axes are
//   view 0: depth X, U = Y, V = Z
//   view 1: depth Y, U = X, V = Z
//   view 2: depth Z, U = X, V = Y

#include <cstdint>
#include <vector>

// One outline cell in voxel coordinates of the view's in-plane axes.
struct TOutlineCell {
    int32_t U = 0;
    int32_t V = 0;
    friend bool operator==(const TOutlineCell&, const TOutlineCell&) = default;
};

// Outline of one view: cells 1..Count (element 0 unused, like the cube list).
struct TTView {
    uint16_t Count = 0;
    std::vector<TOutlineCell> Cells;
    void clear() {
        Count = 0;
        Cells.clear();
    }
};

// One outline list per view index 0, 1, 2.
struct Ttempview {
    TTView Views[3];
    TTView& operator[](int view) { return Views[view]; }
    const TTView& operator[](int view) const { return Views[view]; }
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

// Handle code 0..9 under cell (U, V); the conditions are tested in a fixed
// order and the last that holds decides.
uint8_t HandleAt(int32_t U, int32_t V, const BoxRanges& box);
PointerShape HandleCursor(int32_t U, int32_t V, const BoxRanges& box);
// Moves the faces the handle stands for to (U, V); code 1 re-centres the box
// on (U, V) with half its extent (rounded down) on each side.
void DragHandle(uint8_t handle, int32_t U, int32_t V, BoxRanges& box);

// Rebuilds list for the box with corners (X1, Y1, Z1), (X2, Y2, Z2) as seen
// in view (orientation) 0..2: the border of the box's rectangle in the slice
// through the first corner, in ascending X, then Y, then Z.
void Rectangle(int32_t X1, int32_t Y1, int32_t Z1, int32_t X2, int32_t Y2, int32_t Z2, TTView& list,
               int view);

// The in-plane coordinates (U, V) of a voxel in a view, and back.
void inPlane(int view, int32_t X, int32_t Y, int32_t Z, int32_t& U, int32_t& V);
