/*
 * Works out the normal byte of each cell for an export, either as a separate array or temporarily
 * inside the section. A cell holds its normal in the lowest byte and its colour in the byte above.
 * Both ways start from computed normals and then lay imported ones over the cells whose colour
 * still matches, provided the imported section has the same normals type. With neither Computed
 * nor Imported set, the cells' own bytes are used and the type and radius are not checked.
 */
#include "ExportNormals.h"

#include "ImportExtension.h"

#include <NormalEstimator.h>
#include <NormalTables.h>
#include <SectionNormals.h>
#include <VoxelSection.h>

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Cells that still hold their imported colour get their imported normal.
void keepImportedNormals(VoxelSection& section, const ImportedCells& cells) {
    // Has to run after computeNormals, whose results it overwrites. nextSet jumps from one used
    // cell to the next, so empty cells are not visited.
    for (int x = 0; x < section.gridX(); ++x)
        for (int y = 0; y < section.gridY(); ++y) {
            const ColumnMask& used = section.usedMask(x, y);
            for (int z = nextSet(used, 0); z < section.gridZ(); z = nextSet(used, z + 1)) {
                const std::optional<ImportedCell> imported = cells.at(x, y, z);
                uint32_t& cell = section.Data[section.cellIndex(x, y, z)];
                // The cast keeps only the colour byte. A cell ending in 0x1205 whose import had
                // colour 0x12 and normal 0x30 ends in 0x1230 afterwards; the upper bytes stay.
                if (imported && static_cast<uint8_t>(cell >> 8) == imported->Colour)
                    cell = (cell & ~uint32_t(0xFF)) | imported->Normal;
            }
        }
}

// The table and radius of an export's computation; throws when either is not one.
std::span<const NormalVector> exportTable(uint8_t normalsType, int& radius) {
    // radius goes in as the caller's choice and comes out as the one to use: 0 is replaced by the
    // type's default before the range check, so the default is checked too.
    const std::span<const NormalVector> table = normalTableFor(normalsType);
    if (table.empty())
        throw std::invalid_argument("Normals type " + std::to_string(normalsType) +
                                    " has no normal table");
    radius = radius == 0 ? defaultNormalRadius(normalsType) : radius;
    if (radius < kMinNormalRadius || radius > kMaxNormalRadius)
        throw std::invalid_argument("The normal radius must be " +
                                    std::to_string(kMinNormalRadius) + " to " +
                                    std::to_string(kMaxNormalRadius));
    return table;
}

} // namespace

std::vector<uint8_t> exportNormalBytes(const VoxelSection& section, uint8_t normalsType,
                                       ExportNormals normals, const ImportedSection* imported) {
    if (!normals.Computed && !normals.Imported) {
        std::vector<uint8_t> own(section.Data.size());
        for (std::size_t i = 0; i < own.size(); ++i)
            own[i] = static_cast<uint8_t>(section.Data[i]);
        return own;
    }
    int radius = normals.Radius;
    const std::span<const NormalVector> table = exportTable(normalsType, radius);
    std::vector<uint8_t> bytes = computedNormalBytes(section, table, radius);
    // Without an import, or with one of another normals type, the computed bytes stand: a normal
    // is an index into its type's table and would mean another direction in a different one.
    if (normals.Imported && imported != nullptr && imported->Tailer.NormalsType == normalsType)
        for (int x = 0; x < section.gridX(); ++x)
            for (int y = 0; y < section.gridY(); ++y) {
                const ColumnMask& used = section.usedMask(x, y);
                for (int z = nextSet(used, 0); z < section.gridZ(); z = nextSet(used, z + 1)) {
                    const std::optional<ImportedCell> cell = imported->Cells.at(x, y, z);
                    const std::size_t index = section.cellIndex(x, y, z);
                    // A recoloured cell keeps its computed normal, as does a cell the import did
                    // not have.
                    if (cell && static_cast<uint8_t>(section.Data[index] >> 8) == cell->Colour)
                        bytes[index] = cell->Normal;
                }
            }
    return bytes;
}

void withExportNormals(VoxelSection& section, uint8_t normalsType, ExportNormals normals,
                       const ImportedSection* imported, const std::function<void()>& write) {
    if (!normals.Computed && !normals.Imported) {
        write();
        return;
    }
    // Table and radius are checked before the first cell changes, so a throw here needs no
    // restoring.
    const std::span<const NormalVector> table = normalTableFor(normalsType);
    if (table.empty())
        throw std::invalid_argument("Normals type " + std::to_string(normalsType) +
                                    " has no normal table");
    const int radius = normals.Radius == 0 ? defaultNormalRadius(normalsType) : normals.Radius;
    if (radius < kMinNormalRadius || radius > kMaxNormalRadius)
        throw std::invalid_argument("The normal radius must be " +
                                    std::to_string(kMinNormalRadius) + " to " +
                                    std::to_string(kMaxNormalRadius));
    // One byte per cell is enough for the backup, because the rest of each cell is not altered
    // here.
    std::vector<uint8_t> kept(section.Data.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        kept[i] = static_cast<uint8_t>(section.Data[i]);
    // Only the normal bytes change, so the used masks stay as they are.
    const auto restore = [&] {
        // Puts back the lowest byte alone and leaves the other three as they are at that moment.
        for (std::size_t i = 0; i < kept.size(); ++i)
            section.Data[i] = (section.Data[i] & ~uint32_t(0xFF)) | kept[i];
    };
    // The computation is inside the try as well as write(), so a throw halfway through it also
    // gets the old bytes back. The bare throw passes the same exception on to the caller.
    try {
        computeNormals(section, table, radius);
        if (normals.Imported && imported != nullptr && imported->Tailer.NormalsType == normalsType)
            keepImportedNormals(section, imported->Cells);
        write();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}
