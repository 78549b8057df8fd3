// A project file's bytes opened the way File > Open opens them, then, when
// they opened, exported the way File > Export does, into memory. An opened
// project must write back to the same bytes, its grid must be the cube
// list rasterised, and the export must read back to that grid. A refused
// file must be refused with the reason, as a typed error.

#include "ProjectFile.h"
#include "ReferenceBuild.h"
#include "VoxelProject.h"

#include <Errors.h>

#include <VxlModel.h>
#include <VxlOutput.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

[[noreturn]] void mismatch(const char* what) {
    std::fprintf(stderr, "fuzz_project: %s\n", what);
    __builtin_trap();
}

// Opening a grid of millions of cells takes seconds under the sanitizers
// and reaches no code a small grid does not, so such inputs are passed
// over (the tests and benchmarks open full-size grids). Refused files are
// always run.
constexpr uint64_t kLargestGridCells = uint64_t(1) << 18;

bool largeGrid(const uint8_t* data, std::size_t size) {
    if (size < kProjectCountSize)
        return false;
    const int32_t count = int32_t(uint32_t(data[0]) | uint32_t(data[1]) << 8 |
                                  uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24);
    if (count < 0 || uint64_t(count) > (size - kProjectCountSize) / kCubeRecordSize)
        return false;
    const std::size_t at = kProjectCountSize + kCubeRecordSize * std::size_t(count);
    if (at + kProjectSizesSize > size)
        return false;
    return uint64_t(data[at]) * data[at + 1] * data[at + 2] > kLargestGridCells;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (largeGrid(data, size))
        return 0;
    std::optional<VoxelProject> project;
    try {
        project.emplace(projectFromBytes(std::span<const uint8_t>(data, size), "input.svxl"));
    } catch (const IoError& error) {
        const std::string message = error.what();
        const bool namesFileAndWhy =
            message.rfind("input.svxl is not a Kvadrel project (", 0) == 0 ||
            message == "input.svxl is a voxel model, not a project" ||
            message.rfind("Could not open the project \"input.svxl\": ", 0) == 0;
        if (!namesFileAndWhy)
            mismatch("a refused project did not say which file and why");
        return 0;
    }
    if (project->section() == nullptr || !project->loaded())
        mismatch("an opened project has no loaded section");

    const SectionTailer& tailer = project->section()->Tailer;
    const int sx = tailer.XSize, sy = tailer.YSize, sz = tailer.ZSize;
    const std::vector<uint8_t> written = projectBytes(*project);
    if (written.size() > size || !std::equal(written.begin(), written.end(), data))
        mismatch("the opened project does not write back to its own bytes");

    std::vector<uint32_t> expected;
    try {
        expected = referenceCells(project->cubes(), sx, sy, sz);
    } catch (const RangeError&) {
        mismatch("an opened project holds a cube outside its grid");
    }
    if (project->section()->Data != expected)
        mismatch("the grid is not the cube list rasterised");

    // The export's body, with the file in memory.
    std::vector<uint8_t> bytes;
    try {
        bytes = exportBytes(*project, Game::RedAlert2);
    } catch (const std::exception&) {
        mismatch("exporting into memory failed");
    }
    VxlModel exported;
    // What it loaded is checked below, a refusal by isLoaded().
    static_cast<void>(exported.loadFromBytes(bytes.data(), bytes.size(), "export.vxl"));
    bool anyUsed = false;
    for (uint32_t cell : expected)
        anyUsed = anyUsed || (cell & 0x10000u);
    if (!anyUsed) {
        if (exported.isLoaded())
            mismatch("an export without voxels read back as loaded");
        return 0;
    }
    if (!exported.isLoaded() || exported.Sections.size() != 1)
        mismatch("the export does not read back");
    const VoxelSection& back = *exported.Sections.front();
    if (back.Tailer.NormalsType != kNormalsTypeRedAlert2 || back.Data.size() != expected.size())
        mismatch("the export's section differs");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const bool used = expected[i] & 0x10000u;
        if (used != bool(back.Data[i] & 0x10000u) ||
            (used && (back.Data[i] & 0xFF00u) != (expected[i] & 0xFF00u)))
            mismatch("the export holds other voxels than the grid");
    }
    return 0;
}
