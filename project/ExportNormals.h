#pragma once

// The normal bytes an export writes. Zero (the default) writes every used
// cell with normal 0, exactly as the grid holds them; Computed writes the
// normals computeNormals gives the built grid with the table of the export's
// normals type (36 entries for Tiberian Sun, 244 for Red Alert 2). Imported
// writes, for an export with the imported section's normals type, the
// imported normal of every cell that still holds the colour it was imported
// with, and the computed normal of every other cell; for the other type, or
// without an imported section, it is Computed.

#include <cstdint>
#include <functional>
#include <vector>

class VoxelSection;
struct ImportedSection;

struct ExportNormals {
    bool Computed = false;
    // The radius of the estimate; 0 for the type's defaultNormalRadius.
    int Radius = 0;
    bool Imported = false; // computes as Computed does where normals are not kept
};

// Runs write while the section's normal bytes are those the export writes:
// with Computed or Imported, they are worked out first (imported: the
// cells of that section, which has the grid's size), and afterwards (also
// when write throws) every cell's normal byte is put back as it was, so the
// section ends exactly as it started. Throws std::invalid_argument for a
// radius outside kMinNormalRadius..kMaxNormalRadius or a type without a
// table, before anything is written.
void withExportNormals(VoxelSection& section, uint8_t normalsType, ExportNormals normals,
                       const ImportedSection* imported, const std::function<void()>& write);

// The normal bytes an export with these choices writes for the section's
// cells, one per cell of the grid (indexed as cellIndex), worked out without
// changing the section: Zero gives each cell's own normal byte. Throws as
// withExportNormals does.
std::vector<uint8_t> exportNormalBytes(const VoxelSection& section, uint8_t normalsType,
                                       ExportNormals normals, const ImportedSection* imported);
