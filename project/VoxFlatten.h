#pragma once

// A MagicaVoxel scene flattened: every placement of a model merged into one
// grid that spans the scene, later placements over earlier ones.

#include <VoxFormat.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The most voxels a flattened scene places (the sum over its placements of
// their models' voxels): far more than 64 full 255^3 grids' surfaces.
inline constexpr std::size_t kMaxFlattenedVoxels = std::size_t{1} << 28;

struct FlatScene {
    std::array<int32_t, 3> Size{};   // the scene's extent in cells, 1..255 on each axis
    std::array<int32_t, 3> Lowest{}; // the scene coordinates of cell (0, 0, 0)
    // Packed cells (kUsedBit, colour in bits 8..15) at (x * SizeY + y) * SizeZ + z.
    std::vector<uint32_t> Cells;
};

// The scene of every placement of file, each model's box where the scene
// puts it; a voxel's colour becomes colourOf[its index]. Throws
// ImportRefused when the boxes span more than 255 cells on an axis, or the
// placements place more than kMaxFlattenedVoxels voxels.
FlatScene flattenScene(const VoxContents& file, const std::array<uint8_t, 256>& colourOf);

// Where a placement puts its model's voxel cell: Turn * (cell - Size / 2) + Translation.
std::array<int64_t, 3> placedCell(const VoxPlace& place, const std::array<int32_t, 3>& size,
                                  const std::array<int32_t, 3>& cell);
