/*
 * Lists the border cells of one slice of a box as coordinate pairs, replacing what the list held
 * before.
 */
#include "ReferenceOutline.h"

#include <algorithm>

void referenceRectangle(int32_t X1, int32_t Y1, int32_t Z1, int32_t X2, int32_t Y2, int32_t Z2,
                        ViewOutline& list, int view) {
    list.Cells.clear();
    int32_t lo[3] = {std::min(X1, X2), std::min(Y1, Y2), std::min(Z1, Z2)};
    int32_t hi[3] = {std::max(X1, X2), std::max(Y1, Y2), std::max(Z1, Z2)};
    const int32_t first[3] = {X1, Y1, Z1};
    lo[view] = hi[view] = first[view]; // the slice through the first corner
    // The two axes in the slice: view 0 gives Y and Z, view 1 X and Z, view 2 X and Y.
    const int a = view == 0 ? 1 : 0, b = view == 2 ? 1 : 2;
    for (int32_t x = lo[0]; x <= hi[0]; ++x)
        for (int32_t y = lo[1]; y <= hi[1]; ++y)
            for (int32_t z = lo[2]; z <= hi[2]; ++z) {
                const int32_t c[3] = {x, y, z};
                // In a slice one or two cells thick every cell is border.
                if (c[a] == lo[a] || c[a] == hi[a] || c[b] == lo[b] || c[b] == hi[b]) {
                    list.Cells.push_back(OutlineCell{c[a], c[b]});
                }
            }
}
