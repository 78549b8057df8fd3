/*
 * Fills a voxel grid from a cube list by brute force. The vector version sizes a grid of its own,
 * runs the same fill on it and hands out its storage.
 */
#include "ReferenceBuild.h"

#include "VoxelSection.h"

#include <algorithm>

void referenceBuildGrid(VoxelSection& section, const CubeList& cubes) {
    section.clearCells();
    for (const Cube& cube : cubes.Cubes) {
        const UnpackedCell value{cube.Colour, 0, 0, cube.Draw};
        // Corners may come in either order and both ends count: X1 = 5 and X2 = 3 write x = 3, 4
        // and 5.
        for (int32_t x = std::min(cube.X1, cube.X2); x <= std::max(cube.X1, cube.X2); ++x)
            for (int32_t y = std::min(cube.Y1, cube.Y2); y <= std::max(cube.Y1, cube.Y2); ++y)
                for (int32_t z = std::min(cube.Z1, cube.Z2); z <= std::max(cube.Z1, cube.Z2); ++z)
                    section.setVoxel(x, y, z, value);
    }
}

std::vector<uint32_t> referenceCells(const CubeList& cubes, int32_t sizeX, int32_t sizeY,
                                     int32_t sizeZ) {
    VoxelSection grid;
    grid.resizeCells(sizeX, sizeY, sizeZ);
    referenceBuildGrid(grid, cubes);
    // Returning a member of a local would copy it without the move.
    return std::move(grid.Data);
}
