#pragma once

// The normal bytes computeNormals gives a section's cells, worked out from
// its used masks into a table of their own, so that the cells do not change
// (the 3-D preview shades by them without touching the edited grid).

#include "NormalTables.h"

#include <cstdint>
#include <span>
#include <vector>

class VoxelSection;

// One byte per cell of the allocated grid, indexed as section.cellIndex
// ([X][Y][Z], z fastest): the normal byte computeNormals(table, radius) would
// leave in that cell, 0 for empty cells. Throws what computeNormals throws;
// the cells are untouched either way (the used masks are rebuilt if stale).
std::vector<uint8_t> computedNormalBytes(const VoxelSection& section,
                                         std::span<const NormalVector> table, int radius);
