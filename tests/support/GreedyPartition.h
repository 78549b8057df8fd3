#pragma once

// The greedy same-colour partition an import's box count is measured
// against: every used cell in exactly one box of its own colour. Cells are
// visited with the first growth axis fastest; an unassigned cell starts a box
// that grows along the first axis, then the second, then the third, over
// unassigned cells of its colour only. The count is the smallest over the six
// axis orders.

#include <cstddef>
#include <cstdint>
#include <span>

// cells[(x * sizeY + y) * sizeZ + z], bit 16 used, colour in bits 8..15.
std::size_t greedyPartitionCount(std::span<const uint32_t> cells, int sizeX, int sizeY, int sizeZ);
