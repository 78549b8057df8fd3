#pragma once

// The search for the order in which a LayeredVolume's layers are painted.
//
// A layer's box count depends only on which layers come after it. The search
// starts from two orders, the colour layers with most cells first and the
// colour layers that save most boxes by being painted first (under all the
// others rather than over them) first, the erase layer last in both; it keeps
// the cheaper and then lets neighbours change places wherever that lowers
// the total, for two passes. Counts are remembered by layer and the set of
// layers after it, so no cover is worked out twice. Everything is a function
// of the volume alone: the same cells give the same order.

#include <cstddef>

class LayeredVolume;

// The total box count (redundant boxes left in) with the colour layers in the
// order of most cells first, the erase layer (-1 for none) last; more than
// budget when it is over budget. Leaves the volume in that order.
std::size_t startingCount(LayeredVolume& volume, int eraseLayer, std::size_t budget);

// A lower bound on startingCount's count, in the same order: the layers'
// LayeredVolume::fewestBoxes, from the last place to the first, the count
// stopping once it passes budget. Leaves the volume in that order.
std::size_t startingBound(LayeredVolume& volume, int eraseLayer, std::size_t budget);

// Leaves the volume in the best order found and returns whether its count
// (redundant boxes left in) is at most budget.
bool searchOrder(LayeredVolume& volume, int eraseLayer, std::size_t budget);
