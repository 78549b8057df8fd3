#include "BuildBox.h"

#include <ColumnMask.h>
#include <VoxelSection.h>

#include <algorithm>
#include <bit>
#include <vector>

namespace {

// The z from z0 to z1 (inclusive, within 0..255) as a column mask.
ColumnMask maskOfRange(int32_t z0, int32_t z1) {
    ColumnMask mask{};
    for (int w = 0; w < 4; ++w) {
        const int32_t low = std::max(z0 - 64 * w, 0), high = std::min(z1 - 64 * w, 63);
        if (low <= high)
            mask[std::size_t(w)] = (high == 63 ? ~uint64_t{0} : (uint64_t{1} << (high + 1)) - 1) &
                                   ~((uint64_t{1} << low) - 1);
    }
    return mask;
}

// cells[z - z0] := value for every z whose bit is set.
void fillBits(uint32_t* cells, int32_t z0, const ColumnMask& bits, uint32_t value) {
    for (int w = 0; w < 4; ++w) {
        uint64_t left = bits[std::size_t(w)];
        while (left != 0) {
            const int first = std::countr_zero(left);
            const uint64_t from = left >> first;
            const int length = from == ~uint64_t{0} ? 64 : std::countr_one(from);
            std::fill_n(cells + (64 * w + first - z0), length, value);
            left = length + first >= 64 ? 0 : left & ~(((uint64_t{1} << length) - 1) << first);
        }
    }
}

// Cells z0.. of column (x, y) := cells[0 .. depth - 1], writing (and so
// reporting as changed) only the stretches that differ, one value at a time.
void storeDifferences(VoxelSection& section, int32_t x, int32_t y, int32_t z0,
                      const uint32_t* cells, std::size_t depth) {
    const uint32_t* now = section.Data.data() + section.cellIndex(x, y, z0);
    for (std::size_t z = 0; z < depth; ++z) {
        if (cells[z] == now[z])
            continue;
        std::size_t end = z + 1;
        while (end < depth && cells[end] == cells[z] && now[end] != cells[z])
            ++end;
        section.fillColumn(x, y, z0 + int32_t(z), z0 + int32_t(end) - 1, cells[z]);
        z = end - 1;
    }
}

// The runs in the box, by the first x of the box they cover, each group in
// list order.
std::vector<std::vector<uint32_t>> runsByFirstX(std::span<const CubeRun> runs, const CellBox& box) {
    std::vector<std::vector<uint32_t>> starting(static_cast<std::size_t>(box.X1 - box.X0 + 1));
    for (std::size_t n = 0; n < runs.size(); ++n) {
        const CubeRun& run = runs[n];
        if (run.minX <= box.X1 && box.X0 <= run.maxX && run.minY <= box.Y1 &&
            box.Y0 <= run.maxY && run.minZ <= box.Z1 && box.Z0 <= run.maxZ)
            starting[static_cast<std::size_t>(std::max(run.minX, box.X0) - box.X0)].push_back(
                static_cast<uint32_t>(n));
    }
    return starting;
}

// The runs over x in list order: those over the last x that still reach x
// merged with those starting at x.
void sweepTo(int32_t x, std::span<const CubeRun> runs, const std::vector<uint32_t>& start,
             std::vector<uint32_t>& active, std::vector<uint32_t>& merged) {
    merged.clear();
    std::size_t k = 0;
    for (uint32_t n : active) {
        if (runs[n].maxX < x)
            continue;
        for (; k < start.size() && start[k] < n; ++k)
            merged.push_back(start[k]);
        merged.push_back(n);
    }
    merged.insert(merged.end(), start.begin() + std::ptrdiff_t(k), start.end());
    active.swap(merged);
}

} // namespace

// A cell ends with the value of the last cube in list order that covers it,
// so the cubes over a slice of the box (one x) are taken from the last back;
// each writes the cells of its columns that no later cube has decided, until
// every cell of the slice is decided or the cubes run out (the rest stay
// empty). The runs are swept along x rather than every x testing every run.
void buildBoxFromRuns(std::span<const CubeRun> runs, VoxelSection& section, const CellBox& whole) {
    const CellBox box{std::max(whole.X0, 0),           std::min(whole.X1, section.gridX() - 1),
                      std::max(whole.Y0, 0),           std::min(whole.Y1, section.gridY() - 1),
                      std::max(whole.Z0, 0),           std::min(whole.Z1, section.gridZ() - 1)};
    if (box.X0 > box.X1 || box.Y0 > box.Y1 || box.Z0 > box.Z1)
        return;
    const std::vector<std::vector<uint32_t>> starting = runsByFirstX(runs, box);
    const std::size_t rows = static_cast<std::size_t>(box.Y1 - box.Y0 + 1);
    const std::size_t depth = static_cast<std::size_t>(box.Z1 - box.Z0 + 1);
    ColumnMask outside = maskOfRange(box.Z0, box.Z1);
    for (uint64_t& word : outside)
        word = ~word;
    std::vector<uint32_t> active, merged;
    std::vector<uint32_t> cells(rows * depth);
    std::vector<ColumnMask> decided(rows);
    for (int32_t x = box.X0; x <= box.X1; ++x) {
        sweepTo(x, runs, starting[static_cast<std::size_t>(x - box.X0)], active, merged);
        std::fill(cells.begin(), cells.end(), 0u);
        std::fill(decided.begin(), decided.end(), outside);
        std::size_t open = rows;
        for (auto n = active.rbegin(); n != active.rend() && open > 0; ++n) {
            const CubeRun& run = runs[*n];
            const ColumnMask mask = maskOfRange(run.minZ, run.maxZ);
            const int32_t y1 = std::min(run.maxY, box.Y1);
            for (int32_t y = std::max(run.minY, box.Y0); y <= y1; ++y) {
                const std::size_t row = static_cast<std::size_t>(y - box.Y0);
                ColumnMask& done = decided[row];
                ColumnMask fresh;
                uint64_t any = 0, all = ~uint64_t{0};
                for (std::size_t w = 0; w < 4; ++w) {
                    fresh[w] = mask[w] & ~done[w];
                    any |= fresh[w];
                    done[w] |= fresh[w];
                    all &= done[w];
                }
                if (any == 0)
                    continue;
                fillBits(cells.data() + row * depth, box.Z0, fresh, run.packed);
                if (all == ~uint64_t{0})
                    --open;
            }
        }
        for (std::size_t row = 0; row < rows; ++row)
            storeDifferences(section, x, box.Y0 + int32_t(row), box.Z0, cells.data() + row * depth,
                             depth);
    }
}
