/*
 * Counts the boxes of one colour that a greedy partition of a voxel grid needs, for all six orders
 * of the axes, and returns the smallest count. Each pass scans the grid, grows a box from every
 * cell still free and marks the box as taken, which hides it from the rest of the scan. The passes
 * share only the read-only cells, which must cover the whole grid because indexes are not checked.
 */
#include "GreedyPartition.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace {

std::size_t partitionCount(std::span<const uint32_t> cells, const std::array<int, 3>& sizes,
                           const std::array<int, 3>& axes) {
    const auto index = [&](const std::array<int, 3>& p) {
        return (static_cast<std::size_t>(p[0]) * sizes[1] + p[1]) * sizes[2] + p[2];
    };
    std::vector<bool> taken(cells.size(), false);
    const auto free = [&](const std::array<int, 3>& p, uint32_t colour) {
        const std::size_t i = index(p);
        return !taken[i] && (cells[i] & 0x10000u) && ((cells[i] >> 8) & 0xFFu) == colour;
    };
    // Every cell of the box [low, high] with the axis `axis` at `at` is free.
    const auto faceFree = [&](std::array<int, 3> low, std::array<int, 3> high, int axis, int at,
                              uint32_t colour) {
        // The bounds are copies, so flattening them to one slice leaves the caller's box alone.
        low[axis] = high[axis] = at;
        std::array<int, 3> p{};
        for (p[0] = low[0]; p[0] <= high[0]; ++p[0])
            for (p[1] = low[1]; p[1] <= high[1]; ++p[1])
                for (p[2] = low[2]; p[2] <= high[2]; ++p[2])
                    if (!free(p, colour))
                        return false;
        return true;
    };
    const int a = axes[0], b = axes[1], c = axes[2];
    std::size_t boxes = 0;
    std::array<int, 3> p{};
    for (p[c] = 0; p[c] < sizes[c]; ++p[c])
        for (p[b] = 0; p[b] < sizes[b]; ++p[b])
            for (p[a] = 0; p[a] < sizes[a]; ++p[a]) {
                const uint32_t cell = cells[index(p)];
                const uint32_t colour = (cell >> 8) & 0xFFu;
                if (!free(p, colour))
                    continue;
                std::array<int, 3> low = p, high = p;
                // Only the next slice is tested, since the box so far is known to be free. Growing
                // upwards is enough: used cells at lower coordinates were scanned earlier and are
                // already taken.
                for (const int axis : axes)
                    while (high[axis] + 1 < sizes[axis] &&
                           faceFree(low, high, axis, high[axis] + 1, colour))
                        ++high[axis];
                std::array<int, 3> q{};
                for (q[0] = low[0]; q[0] <= high[0]; ++q[0])
                    for (q[1] = low[1]; q[1] <= high[1]; ++q[1])
                        for (q[2] = low[2]; q[2] <= high[2]; ++q[2])
                            taken[index(q)] = true;
                ++boxes;
            }
    return boxes;
}

} // namespace

std::size_t greedyPartitionCount(std::span<const uint32_t> cells, int sizeX, int sizeY, int sizeZ) {
    const std::array<int, 3> sizes = {sizeX, sizeY, sizeZ};
    std::array<int, 3> axes = {0, 1, 2};
    std::size_t best = std::numeric_limits<std::size_t>::max();
    // Starting from the sorted {0, 1, 2} is what lets next_permutation reach all six orders before
    // it returns false.
    do {
        best = std::min(best, partitionCount(cells, sizes, axes));
    } while (std::next_permutation(axes.begin(), axes.end()));
    return best;
}
