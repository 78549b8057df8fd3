/*
 * Lets an export's write callback see estimated normals in the section's cells, then puts the
 * former normal bytes back on both the returning and the throwing path.
 */
#include "ExportNormals.h"

#include <NormalEstimator.h>
#include <NormalTables.h>
#include <VoxelSection.h>

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

void withExportNormals(TVoxelSection& section, uint8_t normalsType, ExportNormals normals,
                       const std::function<void()>& write) {
    if (!normals.Computed) {
        write();
        return;
    }
    const std::span<const NormalVector> table = normalTableFor(normalsType);
    if (table.empty())
        throw std::invalid_argument("Normals type " + std::to_string(normalsType) +
                                    " has no normal table");
    // The 0 that asks for the default is replaced before the range check, so it is not refused as
    // too small.
    const int radius = normals.Radius == 0 ? defaultNormalRadius(normalsType) : normals.Radius;
    if (radius < kMinNormalRadius || radius > kMaxNormalRadius)
        throw std::invalid_argument("The normal radius must be " +
                                    std::to_string(kMinNormalRadius) + " to " +
                                    std::to_string(kMaxNormalRadius));
    // Copied before the try block: if this allocation throws, no cell has changed yet.
    std::vector<uint8_t> kept(section.Data.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        kept[i] = static_cast<uint8_t>(section.Data[i]);
    // Only the normal bytes change, so the used masks stay as they are.
    const auto restore = [&] {
        // A cell now 0x00AB1207 with kept byte 0x05 becomes 0x00AB1205.
        for (std::size_t i = 0; i < kept.size(); ++i)
            section.Data[i] = (section.Data[i] & ~uint32_t(0xFF)) | kept[i];
    };
    try {
        // Inside the try, so an estimate that throws halfway is undone too.
        computeNormals(section, table, radius);
        write();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}
