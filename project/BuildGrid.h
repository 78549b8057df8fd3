#pragma once

#include "Cube.h"

#include <VxlCellSource.h>

#include <span>
#include <vector>

class VoxelSection;

// Rasterises the cube list into the section's grid: every cell empty, then
// cube after cube in list order, each filling its box (inclusive corners, in
// either order) with a used cell of its colour (Draw) or an empty cell
// (erase), so the last cube over a cell decides it. A cube reaching outside
// the grid stops the building with RangeError at its first cell outside,
// the cells before it written.
void buildGrid(const CubeList& cubes, VoxelSection& section);

// Columns X0..X1, Y0..Y1 (inclusive, inside the grid) of what buildGrid
// builds, the rest of the grid untouched: after a change of the list that
// only touches those columns, the grid equals a full build. Every cube lies
// inside the grid.
void buildGridColumns(const CubeList& cubes, VoxelSection& section, int32_t X0, int32_t X1,
                      int32_t Y0, int32_t Y1);

// One cube as buildGrid stores it: its box with min before max on every axis
// and the packed cell it fills the box with.
struct CubeRun {
    int32_t minX, maxX, minY, maxY, minZ, maxZ;
    uint32_t packed;
};
// The run of one cube, and the runs of the cubes in list order.
CubeRun cubeRun(const Cube& cube);
std::vector<CubeRun> cubeRuns(const CubeList& cubes);

// Columns X0..X1, Y0..Y1 (inclusive, inside the grid) built from runs, which
// are the runs of every cube over those columns in list order (and perhaps
// others): the same as buildGridColumns with the whole list.
void buildColumnsFromRuns(std::span<const CubeRun> runs, VoxelSection& section, int32_t X0,
                          int32_t X1, int32_t Y0, int32_t Y1);

// The cells buildGrid would leave in a grid of that size, one column at a
// time, for a writer that never needs the whole grid. Every cube lies inside
// the grid.
class CubeColumns : public VxlCellSource {
public:
    CubeColumns(const CubeList& cubes, int32_t sizeZ);
    const uint32_t* column(int32_t X, int32_t Y, int32_t& Count) override;

private:
    std::vector<CubeRun> m_runs;         // list order
    std::vector<const CubeRun*> m_overY; // the runs over the current Y
    int32_t m_currentY = -1;
    int32_t m_sizeZ = 0;
    std::vector<uint32_t> m_column;
};
