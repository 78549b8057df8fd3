#pragma once

// The normal bytes computeNormals gives a section's cells, worked out on a
// copy so that the section itself does not change (the 3-D preview shades
// by them without touching the edited grid).

#include "NormalTables.h"

#include <cstdint>
#include <span>
#include <vector>

class TVoxelSection;

// One byte per cell of the allocated grid, indexed as section.cellIndex
// ([X][Y][Z], z fastest): the normal byte computeNormals(copy, table, radius)
// leaves in that cell, 0 for empty cells. Throws what computeNormals throws;
// the section is untouched either way.
std::vector<uint8_t> computedNormalBytes(const TVoxelSection& section,
                                         std::span<const NormalVector> table, int radius);
