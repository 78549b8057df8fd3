/*
 * Runs the normal estimator over a section's used masks and gathers its per-column results,
 * through a callback, in a separate zero-filled byte table.
 */
#include "SectionNormals.h"

#include "NormalEstimator.h"
#include "VoxelSection.h"

std::vector<uint8_t> computedNormalBytes(const VoxelSection& section,
                                         std::span<const NormalVector> table, int radius) {
    std::vector<uint8_t> normals(section.Data.size(), 0);
    if (section.Data.empty())
        return normals;
    const std::vector<ColumnMask>& masks = section.usedMasks();
    const auto sizeY = static_cast<std::size_t>(section.gridY());
    const auto sizeZ = static_cast<std::size_t>(section.gridZ());
    const ColumnNormalsSink store = [&](int x, int y, const uint8_t* columnNormals) {
        // Masks and output share this column number, so one index finds both the mask and the
        // column's sizeZ bytes.
        const std::size_t column =
            static_cast<std::size_t>(x) * sizeY + static_cast<std::size_t>(y);
        const ColumnMask& used = masks[column];
        uint8_t* const out = normals.data() + column * sizeZ;
        // Visits set bits only, which leaves empty cells at 0 whatever columnNormals holds there.
        // It relies on the mask having no bit at or above sizeZ, or the write would leave the
        // column.
        for (int z = nextSet(used, 0); z < 256; z = nextSet(used, z + 1))
            out[z] = columnNormals[z];
    };
    estimateNormals(masks, section.gridX(), section.gridY(), section.gridZ(), table, radius, store);
    return normals;
}
