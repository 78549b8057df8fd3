// A MagicaVoxel file's bytes imported as File > Import imports them, as
// sections and flattened. Every file the reader accepts either imports or is
// refused with ImportRefused; as sections, each placement is one section (at
// most 64); flattened, the one section's cubes build exactly the voxels
// where the placements put them, later placements over earlier ones (worked
// out here on its own), and the project reads back.

#include "GamePalette.h"
#include "ProjectFile.h"
#include "ProjectLoading.h"
#include "ProjectSection.h"
#include "ReferenceBuild.h"
#include "VoxImport.h"

#include <Errors.h>
#include <ProjectErrors.h>
#include <VoxFile.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <span>
#include <string>

namespace {

// The trap ends the process, so the fuzzer records the input as a crash.
[[noreturn]] void mismatch(const char* what) {
    std::fprintf(stderr, "fuzz_vox_import: %s\n", what);
    __builtin_trap();
}

using Point = std::array<int64_t, 3>;

// Takes the voxel relative to the model's middle, turns it, then moves it. The half size rounds
// down: on an unturned axis of size 3 with translation 10, cell 2 lands at 10 + (2 - 1) = 11.
Point placed(const VoxPlacement& placement, const VoxModel& model, const VoxVoxel& voxel) {
    const std::array<int64_t, 3> cell{voxel.X, voxel.Y, voxel.Z};
    Point at{};
    for (std::size_t i = 0; i < 3; ++i) {
        at[i] = placement.Place.Translation[i];
        for (std::size_t j = 0; j < 3; ++j)
            at[i] += placement.Place.Turn[i][j] * (cell[j] - model.Size[j] / 2);
    }
    return at;
}

// Every placed voxel's colour index, the later placement winning.
std::map<Point, uint8_t> placedVoxels(const VoxContents& file) {
    std::map<Point, uint8_t> voxels;
    for (const VoxPlacement& placement : file.Placements) {
        const VoxModel& model = file.Models[placement.Model];
        // Assignment replaces an earlier colour at the same point, so overlapping voxels count
        // once, as the cell count in checkFlattened needs.
        for (const VoxVoxel& voxel : model.Voxels)
            voxels[placed(placement, model, voxel)] = voxel.Colour;
    }
    return voxels;
}

// Large scenes take seconds under the sanitizers and reach no code a small
// one does not.
constexpr std::size_t kLargestVoxels = std::size_t(1) << 14;
constexpr std::size_t kFewCubes = 4096;
// Bounds the grid that checkFlattened rasterises; 64 x 64 x 64 is exactly the limit and is still
// checked.
constexpr std::size_t kLargestGridCells = std::size_t(1) << 18;

// Counts a model once per placement, since a small file can place one model many times: 100 voxels
// placed three times count as 300.
std::size_t placedCount(const VoxContents& file) {
    std::size_t count = 0;
    for (const VoxPlacement& placement : file.Placements)
        count += file.Models[placement.Model].Voxels.size();
    return count;
}

// Only asks that reading does not throw; the project read is not compared.
void readsBack(const ProjectFileContents& contents) {
    try {
        readProject(projectFileBytes(contents), "fuzz.svxl");
    } catch (const std::exception&) {
        mismatch("the imported project does not read back");
    }
}

void checkSections(const VoxContents& file) {
    VoxImportResult result;
    try {
        result = importVox(file, templatePalette(), VoxColours::Keep, VoxSceneImport::Sections,
                           kFewCubes);
    } catch (const ImportRefused&) {
        // A refusal is an accepted outcome; any other exception escapes and ends the run.
        return;
    }
    if (file.Placements.size() > kMaxSections ||
        result.Contents.Sections.size() != file.Placements.size())
        mismatch("the sections are not the placements");
    readsBack(result.Contents);
}

// The lowest corner of every placed model's box.
Point sceneOrigin(const VoxContents& file) {
    // Starts at the maximum so the first corner replaces it. Without placements it stays there,
    // but then there are no voxels to measure from it.
    Point lowest;
    lowest.fill(std::numeric_limits<int64_t>::max());
    for (const VoxPlacement& placement : file.Placements) {
        const VoxModel& model = file.Models[placement.Model];
        // Two opposite corners are enough as long as a turn maps axes onto axes, because each
        // coordinate then has its lowest value at one of them. The last value is a colour, which
        // placed() does not use.
        const VoxVoxel corners[] = {
            {0, 0, 0, 1},
            {uint8_t(model.Size[0] - 1), uint8_t(model.Size[1] - 1), uint8_t(model.Size[2] - 1), 1}};
        for (const VoxVoxel& corner : corners) {
            const Point at = placed(placement, model, corner);
            for (std::size_t i = 0; i < 3; ++i)
                lowest[i] = std::min(lowest[i], at[i]);
        }
    }
    return lowest;
}

void checkFlattened(const VoxContents& file) {
    VoxImportResult result;
    try {
        // Keep matters here, because the colours are compared with the file's own indices below.
        result = importVox(file, templatePalette(), VoxColours::Keep, VoxSceneImport::Flatten,
                           kFewCubes);
    } catch (const ImportRefused&) {
        return;
    }
    const ProjectFileContents& contents = result.Contents;
    if (contents.Sections.size() != 1)
        mismatch("a flattened scene is not one section");
    const std::size_t sx = contents.XSize, sy = contents.YSize, sz = contents.ZSize;
    if (sx * sy * sz > kLargestGridCells)
        return;
    const std::vector<uint32_t> grid = referenceCells(contents.Project, int(sx), int(sy), int(sz));
    std::size_t used = 0;
    for (uint32_t cell : grid)
        used += (cell & 0x10000u) != 0 ? 1 : 0;
    const std::map<Point, uint8_t> expected = placedVoxels(file);
    // Equal counts, together with the search below for every expected voxel, prove that the grid
    // holds no extra cells.
    if (used != expected.size())
        mismatch("the flattened section holds other cells than the placed voxels");
    // The origin comes from the models' boxes, not their voxels, so empty margins are kept. With
    // an origin of -2, a voxel at 1 belongs in cell 3.
    const Point origin = sceneOrigin(file);
    for (const auto& [point, colour] : expected) {
        const Point at{point[0] - origin[0], point[1] - origin[1], point[2] - origin[2]};
        if (at[0] < 0 || at[1] < 0 || at[2] < 0 || std::size_t(at[0]) >= sx ||
            std::size_t(at[1]) >= sy || std::size_t(at[2]) >= sz)
            mismatch("a placed voxel lies outside the flattened section");
        // Z runs fastest and X slowest: in a 2 x 3 x 4 grid, cell (1, 2, 3) is (1 * 3 + 2) * 4 + 3
        // = 23, the last one.
        const uint32_t cell = grid[(std::size_t(at[0]) * sy + std::size_t(at[1])) * sz +
                                   std::size_t(at[2])];
        // Compares the used bit and the colour byte and leaves the low byte out; colour 5 must
        // give 0x10500.
        if ((cell & 0x1FF00u) != (0x10000u | uint32_t(colour) << 8))
            mismatch("a placed voxel has another colour in the flattened section");
    }
    readsBack(contents);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string problem;
    const std::optional<VoxContents> file = readVox(std::span<const uint8_t>(data, size), problem);
    // The count follows placement.Model into Models, so it may run only on a file the reader
    // accepted.
    if (!file || placedCount(*file) > kLargestVoxels)
        return 0;
    // Each check imports the file afresh, so a refusal in one mode does not skip the other.
    checkSections(*file);
    checkFlattened(*file);
    return 0;
}
