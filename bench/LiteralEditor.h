#pragma once

// The editor's operations done the plain way, as references for the
// benchmarks: building the grid cell by cell through SetVoxel, and rebuilding
// an outline list by visiting every cell of the box's slice.

#include "BoxOutline.h"
#include "Cube.h"

#include <cstdint>

class TVoxelSection;

// Clear, then every cell of every cube in list order through SetVoxel.
void literalBuildvxl(TVoxelSection& section, const TSVXL& project);

// Every cell of the box in the slice through the first corner, in ascending
// X, then Y, then Z; the border cells are appended.
void literalRectangle(int32_t X1, int32_t Y1, int32_t Z1, int32_t X2, int32_t Y2, int32_t Z2,
                      TTView& list, int view);
