#pragma once

// The cube list built the plain way, the reference for buildGrid in tests,
// benchmarks and fuzzers: the grid is cleared, then every cell of every cube,
// in list order with z innermost, is written through SetVoxel, so a later cube
// decides a cell it shares with an earlier one.

#include "Cube.h"

#include <cstdint>
#include <vector>

class VoxelSection;

// Builds the list into section's allocated grid. Throws RangeError at the
// first cell outside the grid, as SetVoxel does; the cells before it stay
// written.
void referenceBuildGrid(VoxelSection& section, const CubeList& cubes);

// The packed cells of a sizeX x sizeY x sizeZ grid once the list is built:
// [X][Y][Z], z fastest. Throws RangeError when a cube reaches outside.
std::vector<uint32_t> referenceCells(const CubeList& cubes, int32_t sizeX, int32_t sizeY,
                                     int32_t sizeZ);
