// LayeredVolume::fewestBoxes: a lower bound on a layer's box count that takes
// far less work than a cover, so that a layer set that needs too many boxes
// is known as such before any cover is grown.
//
// A box the layer may hold that takes in a cell and another cell of the layer
// takes in the box they span. Those spans are searched from the cell in each
// of the eight directions, one column at a time: the free cells of a column
// run from the cell's z until the first cell the layer may not hold, and no
// further than the runs of the two columns before it, so the reachable spans
// form a staircase of runs. The search looks a few cells far; where the
// staircase reaches that far the cell counts as shared, which keeps the
// bound a true lower bound.

#include "LayeredVolume.h"

#include <algorithm>

namespace {

constexpr int kReach = 8;

// The six neighbours' offsets, then the eight directions of the search.
constexpr std::array<std::array<int, 3>, 6> kNeighbours = {
    {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}}};
constexpr std::array<std::array<int, 3>, 8> kDirections = {{{1, 1, 1},
                                                            {1, 1, -1},
                                                            {1, -1, 1},
                                                            {1, -1, -1},
                                                            {-1, 1, 1},
                                                            {-1, 1, -1},
                                                            {-1, -1, 1},
                                                            {-1, -1, -1}}};

} // namespace

LayeredVolume::FreeRun LayeredVolume::freeRun(int x, int y, int z, int step, int limit,
                                              bool ownColumn) {
    const ColumnMask& mask = blocked(x, y);
    const ColumnMask& layerCells = unheld(x, y);
    FreeRun run;
    for (int at = z; run.Length < limit && at >= m_area.Low[2] && at <= m_area.High[2];
         at += step) {
        if (hasBit(mask, at))
            break;
        if (hasBit(layerCells, at) && !(ownColumn && at == z))
            run.MeetsLayer = true;
        ++run.Length;
    }
    return run;
}

bool LayeredVolume::sharesTowards(const std::array<int16_t, 3>& cell,
                                  const std::array<int, 3>& step) {
    std::array<std::array<int, kReach>, kReach> runs{};
    const auto inside = [this](std::size_t axis, int v) {
        return v >= m_area.Low[axis] && v <= m_area.High[axis];
    };
    for (std::size_t dx = 0; dx < kReach; ++dx) {
        const int x = cell[0] + step[0] * static_cast<int>(dx);
        if (!inside(0, x))
            break;
        for (std::size_t dy = 0; dy < kReach; ++dy) {
            const int y = cell[1] + step[1] * static_cast<int>(dy);
            if (!inside(1, y))
                break;
            int limit = kReach;
            if (dx > 0)
                limit = std::min(limit, runs[dx - 1][dy]);
            if (dy > 0)
                limit = std::min(limit, runs[dx][dy - 1]);
            const FreeRun run = freeRun(x, y, cell[2], step[2], limit, dx == 0 && dy == 0);
            // Another cell within reach, or a staircase that reaches further
            // than the search looks.
            if (run.MeetsLayer || run.Length == kReach ||
                (run.Length > 0 && (dx == kReach - 1 || dy == kReach - 1)))
                return true;
            runs[dx][dy] = run.Length;
            if (run.Length == 0)
                break;
        }
        if (runs[dx][0] == 0)
            break;
    }
    return false;
}

bool LayeredVolume::sharesABox(const std::array<int16_t, 3>& cell) {
    // open[a][s]: whether the neighbour one step along axis a (s 0 down, 1
    // up) is a cell the layer may hold.
    std::array<std::array<bool, 2>, 3> open{};
    for (std::size_t n = 0; n < kNeighbours.size(); ++n) {
        const auto& offset = kNeighbours[n];
        const int x = cell[0] + offset[0], y = cell[1] + offset[1], z = cell[2] + offset[2];
        if (!inArea(x, y, z))
            continue;
        if (hasBit(unheld(x, y), z))
            return true;
        open[n / 2][n % 2] = !hasBit(blocked(x, y), z);
    }
    // A direction leads somewhere only through one of its three neighbours.
    return std::any_of(kDirections.begin(), kDirections.end(), [&](const std::array<int, 3>& step) {
        const bool leads = open[0][step[0] > 0] || open[1][step[1] > 0] || open[2][step[2] > 0];
        return leads && sharesTowards(cell, step);
    });
}

std::size_t LayeredVolume::fewestBoxes(int layer, std::size_t enough) {
    const std::vector<uint32_t>& cells = cellsOf(layer);
    if (cells.empty())
        return 0;
    blockLayersBefore(layer);
    m_area = m_bounds[static_cast<std::size_t>(layer)];
    markUnheld(cells, true); // the layer's cells, by column
    std::size_t alone = 0;
    std::size_t shared = 0; // 1 once a cell shares a box
    for (uint32_t i : cells) {
        if (sharesABox(cellAt(i)))
            shared = 1;
        else
            ++alone;
        if (alone + shared > enough)
            break;
    }
    markUnheld(cells, false);
    return alone + shared;
}
