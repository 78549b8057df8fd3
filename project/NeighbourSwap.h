#pragma once

// Moving an item of a list (a cube, a section, a frame) one place: it swaps
// places with its neighbour.

#include <cstdint>
#include <stdexcept>
#include <string>

// The place next to index that a move by delta swaps it with: one earlier
// for a negative delta, one later otherwise.
constexpr int32_t neighbourOf(int32_t index, int delta) {
    return index + (delta < 0 ? -1 : 1);
}

// Whether a move of index by delta stays inside a list of count items.
constexpr bool canSwapWithNeighbour(int32_t index, int delta, int32_t count) {
    const int32_t other = neighbourOf(index, delta);
    return delta != 0 && index >= 0 && other >= 0 && index < count && other < count;
}

// The neighbour of index that a move by delta swaps it with. Throws
// std::out_of_range "No <what> at index I to move to index J" when the move
// leaves the list or delta is 0.
inline int32_t swapPartner(const char* what, int32_t index, int delta, int32_t count) {
    const int32_t other = neighbourOf(index, delta);
    if (!canSwapWithNeighbour(index, delta, count))
        throw std::out_of_range(std::string("No ") + what + " at index " + std::to_string(index) +
                                " to move to index " + std::to_string(other));
    return other;
}

// Where the item at current is after the items at a and b swapped places.
constexpr int32_t afterSwap(int32_t current, int32_t a, int32_t b) {
    return current == a ? b : current == b ? a : current;
}
