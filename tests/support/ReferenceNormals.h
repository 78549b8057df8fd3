#pragma once

// Normals computed the plain way: for every used cell, every cell closer
// than the radius is looked at with isUsed, the offsets to the empty
// ones (and to cells outside the grid) are added up, and every table entry
// is tried. The reference for computeNormals in tests and benchmarks.

#include "NormalTables.h"

#include <array>
#include <span>

class VoxelSection;

// The sum of the offsets d from (x, y, z) to the empty cells with |d| <
// radius, and how many there are.
struct ReferenceNormalSum {
    std::array<int, 3> sum{};
    int emptyCells = 0;
};
ReferenceNormalSum referenceNormalSum(const VoxelSection& section, int x, int y, int z, int radius);

// Rewrites the normal byte of every used cell.
void referenceComputeNormals(VoxelSection& section, std::span<const NormalVector> table,
                             int radius);
