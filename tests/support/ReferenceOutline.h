#pragma once

// An outline list rebuilt the plain way, the reference for Rectangle in the
// benchmarks: every cell of the box's slice is visited and the border cells
// are appended.

#include "BoxOutline.h"

#include <cstdint>

// Every cell of the box in the slice through the first corner, in ascending
// X, then Y, then Z; the border cells are appended.
void referenceRectangle(int32_t X1, int32_t Y1, int32_t Z1, int32_t X2, int32_t Y2, int32_t Z2,
                        ViewOutline& list, int view);
