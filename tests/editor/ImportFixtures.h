#pragma once

// VXL files for the import tests, written by the project's own writer from
// cells given one by one: several sections, names with spaces, tailers with
// their own scale, transform and bounds, hand-set normals.

#include "VoxelProject.h"

#include <VxlModel.h>
#include <VxlOutput.h>

#include <cstdint>
#include <string>
#include <vector>

namespace importfixtures {

struct SectionCells {
    std::string name;
    int sizeX = 1, sizeY = 1, sizeZ = 1;
    // [x][y][z], z fastest: bit 16 used, colour bits 8..15, normal bits 0..7.
    std::vector<uint32_t> cells;
    uint8_t normalsType = 4;
    float scale = 0.0625f;
};

inline SectionCells sectionOf(std::string name, int sx, int sy, int sz,
                              std::vector<uint32_t> cells) {
    SectionCells s;
    s.name = std::move(name);
    s.sizeX = sx, s.sizeY = sy, s.sizeZ = sz;
    s.cells = std::move(cells);
    return s;
}

// A placement of the section's own, unlike any default: a turned, shifted
// transform and bounds off centre.
inline void placeSection(VoxelSection& section, const SectionCells& s) {
    section.Tailer.Scale = s.scale;
    const float transform[3][4] = {{0, -1, 0, 3.5f}, {1, 0, 0, -2.25f}, {0, 0, 1, 7}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            section.Tailer.Transform[r][c] = transform[r][c];
    for (int a = 0; a < 3; ++a) {
        section.Tailer.MinBounds[a] = -1.5f * float(a + 1);
        section.Tailer.MaxBounds[a] = 2.75f * float(a + 1);
    }
    section.Tailer.NormalsType = s.normalsType;
}

// The file bytes, as the project's writer writes a document of these
// sections on the built-in template's file header.
inline std::vector<uint8_t> vxlBytes(const std::vector<SectionCells>& sections) {
    std::unique_ptr<VxlModel> document = templateDocument();
    const SectionHeader templateHeader = document->Sections.front()->Header;
    document->Sections.clear();
    for (std::size_t n = 0; n < sections.size(); ++n) {
        const SectionCells& s = sections[n];
        auto section = std::make_unique<VoxelSection>();
        section->resizeCells(s.sizeX, s.sizeY, s.sizeZ);
        section->Header = templateHeader;
        std::fill(std::begin(section->Header.Name), std::end(section->Header.Name), '\0');
        std::copy(s.name.begin(), s.name.end(), section->Header.Name);
        section->Header.Number = static_cast<int32_t>(n);
        section->Data = s.cells;
        section->cellsChanged();
        placeSection(*section, s);
        document->Sections.push_back(std::move(section));
    }
    document->Header.NumSections = static_cast<int32_t>(sections.size());
    document->Header.NumTailers = static_cast<int32_t>(sections.size());
    MemoryOutput out;
    const VxlResult saved = document->saveToFile("fixture.vxl", out);
    if (!saved)
        throw std::runtime_error("the fixture did not write: " + saved.ErrorText);
    return out.bytes();
}

} // namespace importfixtures
