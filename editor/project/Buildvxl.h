#pragma once

#include "Cube.h"

class TVoxelSection;

// Rasterises the cube list into the section's grid: every cell empty, then
// cube after cube in list order, each filling its box (inclusive corners, in
// either order) with a used cell of its colour (Draw) or an empty cell
// (erase), so the last cube over a cell decides it. A cube reaching outside
// the grid stops the building with RangeError at its first cell outside,
// the cells before it written.
void buildvxl(const TSVXL& cubes, TVoxelSection& section);
