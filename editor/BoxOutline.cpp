/*
 * Does the plane geometry of a box seen in a slice view, with no state of its own. One path finds
 * the handle under a cell, turns it into a pointer shape and moves the faces it stands for; the
 * other lists the border cells to draw. Both rely on the same choice of axes: view 0 shows Y and
 * Z, view 1 X and Z, and any other number X and Y.
 */
#include "BoxOutline.h"

#include <algorithm>

// The tests are not exclusive: each one that holds overwrites the result before it, so their order
// is the precedence. For U 5..5 and V 2..8, cell (5, 4) matches MinU and then MaxU, so MaxU wins
// and the thin box can be widened upwards. Corner cell (5, 2) ends as MaxUMinV. Ranges whose
// minimum has passed the maximum have no inside.
BoxHandle handleAt(int32_t U, int32_t V, const BoxRanges& box) {
    const bool insideU = box.MinU < U && U < box.MaxU;
    const bool insideV = box.MinV < V && V < box.MaxV;
    BoxHandle handle = BoxHandle::None;
    if (U == box.MinU && V == box.MinV)
        handle = BoxHandle::MinUMinV;
    if (U == box.MaxU && V == box.MaxV)
        handle = BoxHandle::MaxUMaxV;
    if (U == box.MaxU && V == box.MinV)
        handle = BoxHandle::MaxUMinV;
    if (U == box.MinU && V == box.MaxV)
        handle = BoxHandle::MinUMaxV;
    if (insideU && insideV)
        handle = BoxHandle::Move;
    if (insideU && V == box.MaxV)
        handle = BoxHandle::MaxV;
    if (insideU && V == box.MinV)
        handle = BoxHandle::MinV;
    if (U == box.MinU && insideV)
        handle = BoxHandle::MinU;
    if (U == box.MaxU && insideV)
        handle = BoxHandle::MaxU;
    return handle;
}

PointerShape handleCursor(int32_t U, int32_t V, const BoxRanges& box) {
    switch (handleAt(U, V, box)) {
    case BoxHandle::MinUMinV:
    case BoxHandle::MaxUMaxV:
        return PointerShape::SizeNwse;
    case BoxHandle::MaxUMinV:
    case BoxHandle::MinUMaxV:
        return PointerShape::SizeNesw;
    case BoxHandle::Move:
        return PointerShape::SizeAll;
    case BoxHandle::MaxV:
    case BoxHandle::MinV:
        return PointerShape::SizeNs;
    case BoxHandle::MinU:
    case BoxHandle::MaxU:
        return PointerShape::SizeWe;
    case BoxHandle::None:
        break;
    }
    return PointerShape::Arrow;
}

// Writes only the faces named by the handle and doesn't put them in order, so the caller must sort
// the ranges once the drag is over.
void dragBoxHandle(BoxHandle handle, int32_t U, int32_t V, BoxRanges& box) {
    switch (handle) {
    case BoxHandle::MinUMinV:
        box.MinU = U;
        box.MinV = V;
        break;
    case BoxHandle::MaxUMaxV:
        box.MaxU = U;
        box.MaxV = V;
        break;
    case BoxHandle::MaxUMinV:
        box.MaxU = U;
        box.MinV = V;
        break;
    case BoxHandle::MinUMaxV:
        box.MinU = U;
        box.MaxV = V;
        break;
    case BoxHandle::MaxV:
        box.MaxV = V;
        break;
    case BoxHandle::MinV:
        box.MinV = V;
        break;
    case BoxHandle::MinU:
        box.MinU = U;
        break;
    case BoxHandle::MaxU:
        box.MaxU = U;
        break;
    case BoxHandle::Move: {
        // Takes the extent from the larger to the smaller face, so crossed faces still give a
        // positive half. For 2..7 the half is 5 / 2 = 2, and a move to 10 gives 8..12.
        const int32_t halfU = (std::max(box.MinU, box.MaxU) - std::min(box.MinU, box.MaxU)) / 2;
        const int32_t halfV = (std::max(box.MinV, box.MaxV) - std::min(box.MinV, box.MaxV)) / 2;
        box.MinU = U - halfU;
        box.MaxU = U + halfU;
        box.MinV = V - halfV;
        box.MaxV = V + halfV;
        break;
    }
    case BoxHandle::None:
        break;
    }
}

void outlineBox(int32_t X1, int32_t Y1, int32_t Z1, int32_t X2, int32_t Y2, int32_t Z2,
                ViewOutline& list, int view) {
    list.clear();
    // The slice through the first corner: only the two in-plane axes vary.
    int32_t minA = 0, maxA = 0, minB = 0, maxB = 0;
    switch (view) {
    case 0:
        minA = std::min(Y1, Y2), maxA = std::max(Y1, Y2);
        minB = std::min(Z1, Z2), maxB = std::max(Z1, Z2);
        break;
    case 1:
        minA = std::min(X1, X2), maxA = std::max(X1, X2);
        minB = std::min(Z1, Z2), maxB = std::max(Z1, Z2);
        break;
    default:
        minA = std::min(X1, X2), maxA = std::max(X1, X2);
        minB = std::min(Y1, Y2), maxB = std::max(Y1, Y2);
        break;
    }
    // Ascending X, then Y, then Z is ascending on the first in-plane axis,
    // then the second, in every orientation.
    for (int32_t a = minA; a <= maxA; ++a) {
        // On the first and last a every b is a border cell; between them only the two ends are. A
        // 4 by 3 rectangle gives 10 cells, and a box one cell thin lists each cell once.
        const bool edgeA = a == minA || a == maxA;
        for (int32_t b = minB; b <= maxB; ++b) {
            if (edgeA || b == minB || b == maxB) {
                list.Cells.push_back(OutlineCell{a, b});
            }
        }
    }
}

void inPlane(int view, int32_t X, int32_t Y, int32_t Z, int32_t& U, int32_t& V) {
    switch (view) {
    case 0:
        U = Y, V = Z;
        break;
    case 1:
        U = X, V = Z;
        break;
    default:
        U = X, V = Y;
        break;
    }
}
