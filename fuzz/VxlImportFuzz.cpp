// A VXL file's bytes imported the way File > Import VXL imports them: every
// section the reader accepts must import, and the cube list must build
// exactly the section's used cells with their colours. The project with its
// import data must read back to the same cubes and the same imported cells.

#include "ProjectFile.h"
#include "ReferenceBuild.h"
#include "VxlImport.h"

#include <Errors.h>
#include <ProjectErrors.h>
#include <VxlModel.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

namespace {

[[noreturn]] void mismatch(const char* what) {
    std::fprintf(stderr, "fuzz_import: %s\n", what);
    __builtin_trap();
}

// The cube list built by the reference build kept with the tests; used cells
// as used bit and colour, others 0.
std::vector<uint32_t> builtCells(const CubeList& project, int sx, int sy, int sz) {
    std::vector<uint32_t> grid;
    try {
        grid = referenceCells(project, sx, sy, sz);
    } catch (const RangeError&) {
        mismatch("an imported cube reaches outside the section");
    }
    for (uint32_t& cell : grid)
        cell = (cell & 0x10000u) ? cell & 0x1FF00u : 0;
    return grid;
}

// Grids of millions of cells take seconds under the sanitizers and reach no
// code a small grid does not.
constexpr std::size_t kLargestGridCells = std::size_t(1) << 18;

void importEach(const VxlModel& document) {
    for (std::size_t n = 0; n < document.Sections.size() && n < 4; ++n) {
        const VoxelSection& section = *document.Sections[n];
        if (section.Data.size() > kLargestGridCells)
            continue;
        ProjectFileContents contents;
        try {
            contents = importSection(document, int(n));
        } catch (const ImportRefused&) {
            mismatch("a section the reader accepted was refused");
        }
        std::vector<uint32_t> expected = section.Data;
        for (uint32_t& cell : expected)
            cell = (cell & 0x10000u) ? cell & 0x1FF00u : 0;
        if (builtCells(contents.Project, section.gridX(), section.gridY(), section.gridZ()) !=
            expected)
            mismatch("the cube list does not build the section");

        const std::vector<uint8_t> bytes = writeProjectFile(
            contents.Project, contents.XSize, contents.YSize, contents.ZSize, contents.Imported);
        ProjectFileContents back;
        std::string error;
        if (!readProjectFile(bytes.data(), bytes.size(), back, error))
            mismatch("the imported project does not read back");
        if (!back.DroppedImport.empty() || back.Imported.size() != 1 ||
            !(back.Imported.front().Cells == contents.Imported.front().Cells))
            mismatch("the import data does not read back");
        for (int x = 0; x < section.gridX(); ++x)
            for (int y = 0; y < section.gridY(); ++y)
                for (int z = 0; z < section.gridZ(); ++z) {
                    const uint32_t cell = section.cell(x, y, z);
                    const auto kept = back.Imported.front().Cells.at(x, y, z);
                    if (bool(cell & 0x10000u) != kept.has_value() ||
                        (kept &&
                         (kept->Colour != uint8_t(cell >> 8) || kept->Normal != uint8_t(cell))))
                        mismatch("an imported cell lost its colour or normal");
                }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::unique_ptr<VxlModel> document;
    try {
        document = decodeVxlForImport(std::span<const uint8_t>(data, size), "input.vxl");
    } catch (const VxlFailure&) {
        return 0;
    } catch (const IoError&) {
        return 0;
    }
    if (document->Sections.empty())
        mismatch("an accepted file has no section");
    importEach(*document);
    return 0;
}
