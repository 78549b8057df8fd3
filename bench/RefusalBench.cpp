// Refusing a section too scattered to edit as cubes: the time from the VXL
// file's bytes to the import's refusal, for 128^3 sections of random colours
// (every cell used, and one cell in eight empty), against reading the same
// bytes as the import does (the plain reference: a refusal can take no less).
//
//   kvadrel-bench-refusal --benchmark_repetitions=5

#include "MedianReporter.h"

#include "ProjectErrors.h"
#include "VoxelProject.h"
#include "VxlImport.h"

#include <VxlModel.h>
#include <VxlOutput.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 128;

struct Scene {
    std::string name;
    unsigned emptyInEight;
    std::vector<uint8_t> bytes;
};

// One section of kSize^3 cells of random colours, emptyInEight of every
// eight cells empty at random, written by the project's writer.
std::vector<uint8_t> scatteredFile(unsigned emptyInEight) {
    std::unique_ptr<VxlModel> document = templateDocument();
    VoxelSection& section = *document->Sections.front();
    document->Sections.resize(1);
    document->Header.NumSections = document->Header.NumTailers = 1;
    section.resizeCells(kSize, kSize, kSize);
    std::mt19937 random(30);
    for (uint32_t& cell : section.Data) {
        const uint32_t colour = random() % 256;
        cell = random() % 8 < emptyInEight ? 0 : 0x10000u | colour << 8;
    }
    section.cellsChanged();
    MemoryOutput out;
    const VxlResult saved = document->saveToFile("scattered.vxl", out);
    if (!saved)
        throw std::runtime_error("the model did not write: " + saved.ErrorText);
    return out.bytes();
}

std::vector<Scene>& scenes() {
    static std::vector<Scene> all = [] {
        std::vector<Scene> made = {{"every_cell_used", 0, {}}, {"one_in_eight_empty", 1, {}}};
        for (Scene& scene : made)
            scene.bytes = scatteredFile(scene.emptyInEight);
        return made;
    }();
    return all;
}

void readFile(benchmark::State& state, const Scene& scene) {
    for (auto _ : state) {
        const auto document = decodeVxlForImport(scene.bytes, "scattered.vxl");
        benchmark::DoNotOptimize(document->Sections.front()->Data.data());
    }
}

void refuse(benchmark::State& state, const Scene& scene) {
    for (auto _ : state) {
        const auto document = decodeVxlForImport(scene.bytes, "scattered.vxl");
        try {
            importSection(*document, 0);
            state.SkipWithError("the section was imported");
            return;
        } catch (const ImportRefused&) {
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    for (const Scene& scene : scenes()) {
        benchmark::RegisterBenchmark(("Read/" + scene.name).c_str(),
                                     [&scene](benchmark::State& s) { readFile(s, scene); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("Refuse/" + scene.name).c_str(),
                                     [&scene](benchmark::State& s) { refuse(s, scene); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nMedians in ms (CPU in brackets); ratio = refusal / reading the file:\n");
    for (const Scene& scene : scenes()) {
        const double read = reporter.time("Read/" + scene.name);
        const double refused = reporter.time("Refuse/" + scene.name);
        std::printf("%-20s read %8.1f  refused %8.1f (%8.1f)  ratio %6.1f\n", scene.name.c_str(),
                    read, refused, reporter.cpuTime("Refuse/" + scene.name), refused / read);
    }
    benchmark::Shutdown();
    return 0;
}
