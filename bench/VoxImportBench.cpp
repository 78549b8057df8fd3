// Importing MagicaVoxel files: the whole import as kvadrel-cli runs it (the
// file's bytes read, every model covered with cubes, the colours matched, the
// project's bytes made) beside the plain greedy same-colour partition of the
// same cells (the reference kept with the tests), on a full 128^3 model of one
// colour and a 40^3 ball of about 17,000 voxels in 200 colours.
//
//   kvadrel-bench-vox --benchmark_repetitions=5

#include "GamePalette.h"
#include "GreedyPartition.h"
#include "MedianReporter.h"
#include "ProjectFile.h"
#include "VoxImport.h"

#include <VoxFile.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// One model held in two forms, so both benchmarks work on the same voxels. The cube count stays 0
// until importFile has run for this scene.
struct Scene {
    std::string name;
    std::vector<uint8_t> bytes;  // the .vox file
    std::vector<uint32_t> cells; // the same voxels as packed cells, for the reference
    int size = 0;
    std::size_t voxels = 0;
    std::size_t cubes = 0;
};

// Builds the file bytes and the packed cells in one pass, so the two cannot differ. Coordinates
// are stored as bytes, so size may not exceed 256.
Scene sceneOf(const std::string& name, int size, bool (*inside)(int, int, int),
              uint8_t (*colour)(int, int, int)) {
    Scene scene{name, {}, std::vector<uint32_t>(std::size_t(size) * size * size, 0), size};
    VoxContents file;
    VoxModel model;
    model.Size = {size, size, size};
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            for (int z = 0; z < size; ++z)
                if (inside(x, y, z)) {
                    const uint8_t c = colour(x, y, z);
                    model.Voxels.push_back(VoxVoxel{uint8_t(x), uint8_t(y), uint8_t(z), c});
                    // The index runs fastest along z: in a grid of 40, voxel (1, 2, 3) lands at (1
                    // * 40 + 2) * 40 + 3 = 1683. Bit 16 keeps a used cell apart from an empty one,
                    // which stays 0; colour 9 packs to 0x10900.
                    scene.cells[(std::size_t(x) * size + y) * size + z] = 0x10000u | uint32_t(c)
                                                                                         << 8;
                }
    // Counted before the model is moved into the file, as its voxel list can't be relied on
    // afterwards.
    scene.voxels = model.Voxels.size();
    file.Models.push_back(std::move(model));
    scene.bytes = writeVox(file);
    return scene;
}

std::vector<Scene>& scenes() {
    // Built on the first call and never resized, so references into the list stay valid until the
    // program ends.
    static std::vector<Scene> all = [] {
        std::vector<Scene> made;
        made.push_back(sceneOf(
            "full_128_one_colour", 128, [](int, int, int) { return true; },
            [](int, int, int) { return uint8_t(9); }));
        made.push_back(sceneOf(
            "ball_40_200_colours", 40,
            [](int x, int y, int z) {
                // 19.5 is the middle of cells 0 to 39. With radius 16 the ball reaches from cell 4
                // (distance 15.5) to cell 35, clear of the grid's border.
                const double dx = x - 19.5, dy = y - 19.5, dz = z - 19.5;
                return dx * dx + dy * dy + dz * dz < 16.0 * 16.0;
            },
            [](int x, int y, int z) {
                const uint32_t h =
                    uint32_t(x * 73856093) ^ uint32_t(y * 19349663) ^ uint32_t(z * 83492791);
                // Gives 1 to 200 and never 0, which in a .vox file stands for no voxel.
                return uint8_t(1 + (h >> 4) % 200);
            }));
        return made;
    }();
    return all;
}

// The palette is made before the timed loop, so only decoding, importing and writing the project
// are measured.
void importFile(benchmark::State& state, std::size_t n) {
    Scene& scene = scenes()[n];
    const GamePalette palette = templatePalette();
    for (auto _ : state) {
        const VoxContents file = decodeVoxForImport(scene.bytes, scene.name + ".vox");
        const VoxImportResult result = importVox(file, palette, VoxColours::Match);
        const std::vector<uint8_t> project = projectFileBytes(result.Contents);
        // Kept in the scene because the result dies with the iteration and main prints the count
        // after the run.
        scene.cubes = result.Contents.Project.Cubes.size();
        benchmark::DoNotOptimize(project.data());
    }
    state.counters["voxels"] = double(scene.voxels);
    state.counters["cubes"] = double(scene.cubes);
}

// The cells were packed beforehand, so the time holds the partition alone, with no decoding.
void greedyPartition(benchmark::State& state, std::size_t n) {
    const Scene& scene = scenes()[n];
    for (auto _ : state)
        benchmark::DoNotOptimize(
            greedyPartitionCount(scene.cells, scene.size, scene.size, scene.size));
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The lambdas run only after this loop has ended, so they capture the index by value. The
    // names must match those looked up for the table below.
    for (std::size_t n = 0; n < scenes().size(); ++n) {
        const std::string& name = scenes()[n].name;
        benchmark::RegisterBenchmark(("VoxImport/" + name).c_str(),
                                     [n](benchmark::State& s) { importFile(s, n); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("GreedyPartition/" + name).c_str(),
                                     [n](benchmark::State& s) { greedyPartition(s, n); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nMedians in ms; ratio = whole import / greedy partition of the cells:\n");
    std::printf("%-22s %8s %8s %10s %10s %7s\n", "model", "voxels", "cubes", "import", "partition",
                "ratio");
    for (const Scene& scene : scenes()) {
        const double import = reporter.time("VoxImport/" + scene.name);
        const double partition = reporter.time("GreedyPartition/" + scene.name);
        // A partition time of zero or less prints a ratio of 0.0 instead of dividing by it.
        std::printf("%-22s %8zu %8zu %10.1f %10.1f %7.2f\n", scene.name.c_str(), scene.voxels,
                    scene.cubes, import, partition, partition > 0 ? import / partition : 0.0);
    }
    benchmark::Shutdown();
    return 0;
}
