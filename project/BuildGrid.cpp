#include "BuildGrid.h"

#include <VoxelSection.h>

#include <algorithm>
#include <vector>

namespace {

bool runInside(const CubeRun& run, const VoxelSection& section) {
    return run.minX >= 0 && run.maxX < section.gridX() && run.minY >= 0 &&
           run.maxY < section.gridY() && run.minZ >= 0 && run.maxZ < section.gridZ();
}

// Cube after cube, cell by cell where a cube leaves the grid, so that
// building stops at its first cell outside with the cells before it written.
void buildCubeByCube(std::span<const CubeRun> runs, VoxelSection& section) {
    section.clearCells();
    for (const CubeRun& run : runs) {
        const UnpackedCell value = VoxelSection::unpackVoxel(run.packed);
        const bool inside = runInside(run, section);
        for (int32_t x = run.minX; x <= run.maxX; ++x)
            for (int32_t y = run.minY; y <= run.maxY; ++y) {
                if (inside) {
                    section.fillColumn(x, y, run.minZ, run.maxZ, run.packed);
                    continue;
                }
                for (int32_t z = run.minZ; z <= run.maxZ; ++z)
                    section.setVoxel(x, y, z, value);
            }
    }
}

// Every cube inside: column by column. A cell ends with the value of the
// last cube in list order that covers it, whichever order the cells are
// written in, so each (x, y) column is stored once from the z-runs of the
// cubes that cover it, in list order. The runs are swept along x: the runs
// over the present x (in list order) are those over the last x that still
// reach it merged with those starting here, and each is dealt out to the y
// it covers, rather than every x testing every run.
void buildColumnByColumn(std::span<const CubeRun> runs, VoxelSection& section, int32_t x0,
                         int32_t x1, int32_t y0, int32_t y1) {
    if (x0 > x1 || y0 > y1)
        return;
    // The runs over the columns at all, by the first x of the area they cover,
    // each group in list order.
    std::vector<std::vector<uint32_t>> starting(static_cast<std::size_t>(x1 - x0 + 1));
    for (std::size_t n = 0; n < runs.size(); ++n) {
        const CubeRun& run = runs[n];
        if (run.minX <= x1 && x0 <= run.maxX && run.minY <= y1 && y0 <= run.maxY)
            starting[static_cast<std::size_t>(std::max(run.minX, x0) - x0)].push_back(
                static_cast<uint32_t>(n));
    }
    std::vector<uint32_t> active, merged;
    std::vector<std::vector<ColumnRun>> columns(static_cast<std::size_t>(y1 - y0 + 1));
    for (int32_t x = x0; x <= x1; ++x) {
        const std::vector<uint32_t>& start = starting[static_cast<std::size_t>(x - x0)];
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
        for (std::vector<ColumnRun>& column : columns)
            column.clear();
        for (uint32_t n : active) {
            const CubeRun& run = runs[n];
            const ColumnRun piece{run.minZ, run.maxZ, run.packed};
            for (int32_t y = std::max(run.minY, y0); y <= std::min(run.maxY, y1); ++y)
                columns[static_cast<std::size_t>(y - y0)].push_back(piece);
        }
        for (int32_t y = y0; y <= y1; ++y) {
            const std::vector<ColumnRun>& column = columns[static_cast<std::size_t>(y - y0)];
            section.storeColumnRuns(x, y, column.data(), column.size());
        }
    }
}

} // namespace

CubeRun cubeRun(const Cube& cube) {
    UnpackedCell value;
    value.Colour = cube.Colour;
    value.Used = cube.Draw;
    return CubeRun{std::min(cube.X1, cube.X2),    std::max(cube.X1, cube.X2),
                   std::min(cube.Y1, cube.Y2),    std::max(cube.Y1, cube.Y2),
                   std::min(cube.Z1, cube.Z2),    std::max(cube.Z1, cube.Z2),
                   VoxelSection::packVoxel(value)};
}

std::vector<CubeRun> cubeRuns(const CubeList& cubes) {
    std::vector<CubeRun> runs;
    runs.reserve(cubes.Cubes.size());
    for (const Cube& cube : cubes.Cubes)
        runs.push_back(cubeRun(cube));
    return runs;
}

void buildGrid(const CubeList& cubes, VoxelSection& section) {
    const std::vector<CubeRun> runs = cubeRuns(cubes);
    const bool allInside = std::all_of(runs.begin(), runs.end(),
                                       [&](const CubeRun& run) { return runInside(run, section); });
    if (!allInside)
        buildCubeByCube(runs, section);
    else if (runs.empty())
        section.clearCells();
    else {
        section.allCellsChanging();
        buildColumnByColumn(runs, section, 0, section.gridX() - 1, 0, section.gridY() - 1);
    }
}

void buildGridColumns(const CubeList& cubes, VoxelSection& section, int32_t X0, int32_t X1,
                      int32_t Y0, int32_t Y1) {
    buildColumnsFromRuns(cubeRuns(cubes), section, X0, X1, Y0, Y1);
}

void buildColumnsFromRuns(std::span<const CubeRun> runs, VoxelSection& section, int32_t X0,
                          int32_t X1, int32_t Y0, int32_t Y1) {
    buildColumnByColumn(runs, section, std::max(X0, 0), std::min(X1, section.gridX() - 1),
                        std::max(Y0, 0), std::min(Y1, section.gridY() - 1));
}

CubeColumns::CubeColumns(const CubeList& cubes, int32_t sizeZ)
    : m_runs(cubeRuns(cubes)), m_sizeZ(sizeZ),
      m_column(static_cast<std::size_t>(std::max(sizeZ, 0))) {}

const uint32_t* CubeColumns::column(int32_t X, int32_t Y, int32_t& Count) {
    if (Y != m_currentY) {
        m_currentY = Y;
        m_overY.clear();
        for (const CubeRun& run : m_runs)
            if (run.minY <= Y && Y <= run.maxY)
                m_overY.push_back(&run);
    }
    std::fill(m_column.begin(), m_column.end(), 0u);
    // Later cubes over earlier ones, as buildGrid stores them.
    for (const CubeRun* run : m_overY)
        if (run->minX <= X && X <= run->maxX)
            std::fill(m_column.begin() + run->minZ, m_column.begin() + run->maxZ + 1, run->packed);
    Count = m_sizeZ;
    return m_column.data();
}
