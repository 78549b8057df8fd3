/*
 * Merges the placements of a scene into one grid of packed cells. flattenScene first counts the
 * voxels, then takes the scene's box, and allocates the grid only when both are within their
 * limits. The box corners and the voxels go through the same placedCell, so both follow one
 * rounding rule, and subtracting the box's low corner turns scene coordinates into grid
 * coordinates.
 */
#include "VoxFlatten.h"

#include "ProjectErrors.h"

#include <VoxelSection.h>

#include <algorithm>
#include <limits>
#include <string>

namespace {

struct SceneBox {
    std::array<int64_t, 3> Low{};
    std::array<int64_t, 3> High{};
};

// The box of every placed model, corners included.
SceneBox sceneBox(const VoxContents& file) {
    SceneBox box;
    // The box starts inside out, so the first corner sets both ends. Without placements it would
    // stay so, which is why flattenScene refuses such a file first.
    box.Low.fill(std::numeric_limits<int64_t>::max());
    box.High.fill(std::numeric_limits<int64_t>::min());
    for (const VoxPlacement& placement : file.Placements) {
        const std::array<int32_t, 3>& size = file.Models[placement.Model].Size;
        // Two opposite corners are enough when a turn only swaps or flips axes: they stay
        // opposite, and min and max sort out which one is lower.
        const std::array<std::array<int32_t, 3>, 2> corners{
            {{0, 0, 0}, {size[0] - 1, size[1] - 1, size[2] - 1}}};
        for (const std::array<int32_t, 3>& corner : corners) {
            const std::array<int64_t, 3> at = placedCell(placement.Place, size, corner);
            for (std::size_t axis = 0; axis < 3; ++axis) {
                box.Low[axis] = std::min(box.Low[axis], at[axis]);
                box.High[axis] = std::max(box.High[axis], at[axis]);
            }
        }
    }
    return box;
}

void requireFewEnoughVoxels(const VoxContents& file) {
    std::size_t voxels = 0;
    for (const VoxPlacement& placement : file.Placements) {
        // A model counts once per placement: 1000 voxels placed 3 times are 3000. The check inside
        // the loop stops at the first placement over the limit.
        voxels += file.Models[placement.Model].Voxels.size();
        if (voxels > kMaxFlattenedVoxels)
            throw ImportRefused("The scene places more than " +
                                std::to_string(kMaxFlattenedVoxels) +
                                " voxels, too many to flatten. Nothing was imported.");
    }
}

} // namespace

std::array<int64_t, 3> placedCell(const VoxPlace& place, const std::array<int32_t, 3>& size,
                                  const std::array<int32_t, 3>& cell) {
    std::array<int64_t, 3> at{};
    for (std::size_t i = 0; i < 3; ++i) {
        // The half is a whole number: unturned at translation 0, size 5 covers -2 to 2 and size 4
        // covers -2 to 1. A flip turns the latter into -1 to 2. The sums are 64-bit, so a
        // translation near the int32_t limit does not overflow.
        at[i] = place.Translation[i];
        for (std::size_t j = 0; j < 3; ++j)
            at[i] += int64_t(place.Turn[i][j]) * (cell[j] - size[j] / 2);
    }
    return at;
}

FlatScene flattenScene(const VoxContents& file, const std::array<uint8_t, 256>& colourOf) {
    if (file.Placements.empty())
        throw ImportRefused("The file holds no model. Nothing was imported.");
    requireFewEnoughVoxels(file);
    const SceneBox box = sceneBox(file);
    FlatScene flat;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        // Both ends are cells of the scene, hence the + 1: from -2 to 1 is 4 cells.
        const int64_t span = box.High[axis] - box.Low[axis] + 1;
        if (span > kVoxMaxModelSize)
            throw ImportRefused(
                "The scene spans " + std::to_string(box.High[0] - box.Low[0] + 1) + " x " +
                std::to_string(box.High[1] - box.Low[1] + 1) + " x " +
                std::to_string(box.High[2] - box.Low[2] + 1) +
                " cells; one section holds at most 255 on each axis. Nothing was imported.");
        flat.Size[axis] = int32_t(span);
        flat.Lowest[axis] = int32_t(box.Low[axis]);
    }
    const auto sy = std::size_t(flat.Size[1]), sz = std::size_t(flat.Size[2]);
    flat.Cells.assign(std::size_t(flat.Size[0]) * sy * sz, 0);
    for (const VoxPlacement& placement : file.Placements) {
        const VoxModel& model = file.Models[placement.Model];
        for (const VoxVoxel& voxel : model.Voxels) {
            const std::array<int64_t, 3> at =
                placedCell(placement.Place, model.Size, {voxel.X, voxel.Y, voxel.Z});
            const auto x = std::size_t(at[0] - flat.Lowest[0]),
                       y = std::size_t(at[1] - flat.Lowest[1]),
                       z = std::size_t(at[2] - flat.Lowest[2]);
            // z runs fastest, then y, then x. Cells that no voxel reaches stay 0; kUsedBit tells a
            // filled cell of colour 0 from those. Where placements overlap, the later write
            // replaces the earlier one.
            flat.Cells[(x * sy + y) * sz + z] = kUsedBit | uint32_t(colourOf[voxel.Colour]) << 8;
        }
    }
    return flat;
}
