#pragma once

// The normal bytes an export writes. Zero (the default) writes every used
// cell with normal 0, exactly as the grid holds them; Computed writes the
// normals computeNormals gives the built grid with the table of the export's
// normals type (36 entries for Tiberian Sun, 244 for Red Alert 2).

#include <cstdint>
#include <functional>

class TVoxelSection;

struct ExportNormals {
    bool Computed = false;
    // The radius of the estimate; 0 for the type's defaultNormalRadius.
    int Radius = 0;
};

// Runs write while the section's normal bytes are those the export writes:
// with Computed, they are computed first, and afterwards (also when write
// throws) every cell's normal byte is put back as it was, so the section
// ends exactly as it started. Throws std::invalid_argument for a radius
// outside kMinNormalRadius..kMaxNormalRadius or a type without a table,
// before anything is written.
void withExportNormals(TVoxelSection& section, uint8_t normalsType, ExportNormals normals,
                       const std::function<void()>& write);
