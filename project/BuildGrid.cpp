/*
 * Turns a list of cubes into grid cells, with later cubes replacing earlier ones where they
 * overlap. Each cube first becomes a run: sorted inclusive bounds plus one packed cell value. When
 * every run fits the grid, the whole grid is composed as one box; otherwise the cubes are written
 * one after another in list order. CubeColumns composes single columns from the same runs without
 * needing a grid.
 */
#include "BuildGrid.h"

#include "BuildBox.h"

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

} // namespace

// Corners may come in either order: X1 = 5 and X2 = 2 give minX 2 and maxX 5. A cube with Draw
// false still yields a run, so it replaces earlier cubes' cells with unused ones.
CubeRun cubeRun(const Cube& cube) {
    UnpackedCell value;
    value.Colour = cube.Colour;
    value.Used = cube.Draw;
    return CubeRun{std::min(cube.X1, cube.X2),    std::max(cube.X1, cube.X2),
                   std::min(cube.Y1, cube.Y2),    std::max(cube.Y1, cube.Y2),
                   std::min(cube.Z1, cube.Z2),    std::max(cube.Z1, cube.Z2),
                   VoxelSection::packVoxel(value)};
}

// One run per cube, in list order, since position decides which cube wins a cell.
std::vector<CubeRun> cubeRuns(const CubeList& cubes) {
    std::vector<CubeRun> runs;
    runs.reserve(cubes.Cubes.size());
    for (const Cube& cube : cubes.Cubes)
        runs.push_back(cubeRun(cube));
    return runs;
}

void buildGrid(const CubeList& cubes, VoxelSection& section) {
    const std::vector<CubeRun> runs = cubeRuns(cubes);
    // True for an empty list too, which is why the empty case is handled after this test.
    const bool allInside = std::all_of(runs.begin(), runs.end(),
                                       [&](const CubeRun& run) { return runInside(run, section); });
    if (!allInside)
        buildCubeByCube(runs, section);
    else if (runs.empty())
        section.clearCells();
    else {
        section.allCellsChanging();
        buildBoxFromRuns(runs, section,
                         CellBox{0, section.gridX() - 1, 0, section.gridY() - 1, 0,
                                 section.gridZ() - 1});
    }
}

void buildGridColumns(const CubeList& cubes, VoxelSection& section, int32_t X0, int32_t X1,
                      int32_t Y0, int32_t Y1) {
    buildColumnsFromRuns(cubeRuns(cubes), section, X0, X1, Y0, Y1);
}

void buildColumnsFromRuns(std::span<const CubeRun> runs, VoxelSection& section, int32_t X0,
                          int32_t X1, int32_t Y0, int32_t Y1) {
    // Z spans the full height; X and Y are clipped to the grid by the callee, which returns
    // without writing if nothing is left.
    buildBoxFromRuns(runs, section, CellBox{X0, X1, Y0, Y1, 0, section.gridZ() - 1});
}

CubeColumns::CubeColumns(const CubeList& cubes, int32_t sizeZ)
    : m_runs(cubeRuns(cubes)), m_sizeZ(sizeZ),
      m_column(static_cast<std::size_t>(std::max(sizeZ, 0))) {}

// The runs over Y are kept between calls, so stepping X along one Y filters the list once. The
// returned cells are overwritten by the next call.
const uint32_t* CubeColumns::column(int32_t X, int32_t Y, int32_t& Count) {
    if (Y != m_currentY) {
        m_currentY = Y;
        m_overY.clear();
        for (const CubeRun& run : m_runs)
            if (run.minY <= Y && Y <= run.maxY)
                m_overY.push_back(&run);
    }
    // The buffer still holds the previous column; cells no cube covers must read 0.
    std::fill(m_column.begin(), m_column.end(), 0u);
    // Later cubes over earlier ones, as buildGrid stores them.
    for (const CubeRun* run : m_overY)
        if (run->minX <= X && X <= run->maxX)
            std::fill(m_column.begin() + run->minZ, m_column.begin() + run->maxZ + 1, run->packed);
    Count = m_sizeZ;
    return m_column.data();
}
