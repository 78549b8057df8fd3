#include "SectionNormals.h"

#include "NormalEstimator.h"
#include "VoxelSection.h"

std::vector<uint8_t> computedNormalBytes(const TVoxelSection& section,
                                         std::span<const NormalVector> table, int radius) {
    std::vector<uint8_t> normals(section.Data.size(), 0);
    if (section.Data.empty())
        return normals;
    TVoxelSection copy;
    copy.allocateGrid(section.gridX(), section.gridY(), section.gridZ());
    copy.Data = section.Data;
    copy.cellsChanged();
    computeNormals(copy, table, radius);
    for (std::size_t i = 0; i < copy.Data.size(); ++i)
        if ((copy.Data[i] & kUsedBit) != 0)
            normals[i] = static_cast<uint8_t>(copy.Data[i]);
    return normals;
}
