/*
 * Computes voxel normals by summing offsets to empty cells in a ball and looking up the closest
 * table entry. A used cell thus points away from the solid around it. Normals are written in place
 * while later cells are still being summed, which is harmless because the sums depend only on
 * which cells are used.
 */
#include "ReferenceNormals.h"

#include "NormalQuantizer.h"
#include "VoxelSection.h"

ReferenceNormalSum referenceNormalSum(const VoxelSection& section, int x, int y, int z,
                                      int radius) {
    ReferenceNormalSum result;
    for (int dx = -radius; dx <= radius; ++dx) {
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dz = -radius; dz <= radius; ++dz) {
                // The limit is strict: radius 1 leaves only the centre, and radius 2 exactly the 3
                // x 3 x 3 block, whose corners have a squared distance of 3.
                if (dx * dx + dy * dy + dz * dz >= radius * radius) {
                    continue;
                }
                const int cx = x + dx, cy = y + dy, cz = z + dz;
                // Tested before isUsed is called; a cell outside counts as empty, so border cells
                // point outward.
                const bool inside = cx >= 0 && cy >= 0 && cz >= 0 && cx < section.gridX() &&
                                    cy < section.gridY() && cz < section.gridZ();
                if (inside && section.isUsed(cx, cy, cz)) {
                    continue;
                }
                result.sum[0] += dx;
                result.sum[1] += dy;
                result.sum[2] += dz;
                ++result.emptyCells;
            }
        }
    }
    return result;
}

void referenceComputeNormals(VoxelSection& section, std::span<const NormalVector> table,
                             int radius) {
    // Cells without a direction: the entry closest to straight up.
    const uint8_t up = nearestNormalIndex(table, 0, 0, 1);
    for (int x = 0; x < section.gridX(); ++x) {
        for (int y = 0; y < section.gridY(); ++y) {
            for (int z = 0; z < section.gridZ(); ++z) {
                if (!section.isUsed(x, y, z)) {
                    continue;
                }
                const ReferenceNormalSum n = referenceNormalSum(section, x, y, z, radius);
                // Offsets can cancel out, as around a lone cell, and a zero sum has no direction
                // to look up.
                const bool none = n.emptyCells == 0 || n.sum == std::array<int, 3>{};
                const uint8_t index =
                    none ? up : nearestNormalIndex(table, n.sum[0], n.sum[1], n.sum[2]);
                uint32_t& cell = section.Data[section.cellIndex(x, y, z)];
                // Only the low byte is replaced; the rest of the packed cell stays.
                cell = (cell & ~0xFFu) | index;
            }
        }
    }
}
