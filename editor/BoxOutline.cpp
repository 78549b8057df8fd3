#include "BoxOutline.h"

#include <algorithm>

uint8_t HandleAt(int32_t U, int32_t V, const BoxRanges& box) {
    const bool insideU = box.MinU < U && U < box.MaxU;
    const bool insideV = box.MinV < V && V < box.MaxV;
    uint8_t code = 0;
    if (U == box.MinU && V == box.MinV)
        code = 9;
    if (U == box.MaxU && V == box.MaxV)
        code = 6;
    if (U == box.MaxU && V == box.MinV)
        code = 8;
    if (U == box.MinU && V == box.MaxV)
        code = 7;
    if (insideU && insideV)
        code = 1;
    if (insideU && V == box.MaxV)
        code = 4;
    if (insideU && V == box.MinV)
        code = 5;
    if (U == box.MinU && insideV)
        code = 3;
    if (U == box.MaxU && insideV)
        code = 2;
    return code;
}

PointerShape HandleCursor(int32_t U, int32_t V, const BoxRanges& box) {
    switch (HandleAt(U, V, box)) {
    case 9:
    case 6:
        return PointerShape::SizeNwse;
    case 8:
    case 7:
        return PointerShape::SizeNesw;
    case 1:
        return PointerShape::SizeAll;
    case 4:
    case 5:
        return PointerShape::SizeNs;
    case 3:
    case 2:
        return PointerShape::SizeWe;
    default:
        return PointerShape::Arrow;
    }
}

void DragHandle(uint8_t handle, int32_t U, int32_t V, BoxRanges& box) {
    switch (handle) {
    case 9:
        box.MinU = U;
        box.MinV = V;
        break;
    case 6:
        box.MaxU = U;
        box.MaxV = V;
        break;
    case 8:
        box.MaxU = U;
        box.MinV = V;
        break;
    case 7:
        box.MinU = U;
        box.MaxV = V;
        break;
    case 4:
        box.MaxV = V;
        break;
    case 5:
        box.MinV = V;
        break;
    case 3:
        box.MinU = U;
        break;
    case 2:
        box.MaxU = U;
        break;
    case 1: {
        const int32_t halfU = (std::max(box.MinU, box.MaxU) - std::min(box.MinU, box.MaxU)) / 2;
        const int32_t halfV = (std::max(box.MinV, box.MaxV) - std::min(box.MinV, box.MaxV)) / 2;
        box.MinU = U - halfU;
        box.MaxU = U + halfU;
        box.MinV = V - halfV;
        box.MaxV = V + halfV;
        break;
    }
    default:
        break;
    }
}

void Rectangle(int32_t X1, int32_t Y1, int32_t Z1, int32_t X2, int32_t Y2, int32_t Z2, TTView& list,
               int view) {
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
    list.Cells.emplace_back(); // element 0 is not used
    for (int32_t a = minA; a <= maxA; ++a) {
        const bool edgeA = a == minA || a == maxA;
        for (int32_t b = minB; b <= maxB; ++b) {
            if (edgeA || b == minB || b == maxB) {
                list.Cells.push_back(TOutlineCell{a, b});
                ++list.Count;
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
