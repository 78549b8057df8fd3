// Importing a VXL section as cubes: for each modelled unit the time coverCells
// takes beside the plain greedy same-colour partition it is measured against
// (the reference kept with the tests), the cube counts and their ratio, then
// the time a one-colour 255^3 section takes to become its one cube.
//
//   kvadrel-bench-import --benchmark_repetitions=5

#include "GreedyPartition.h"
#include "ImportModels.h"
#include "MedianReporter.h"
#include "SectionCover.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Covers voxel models with boxes by two algorithms and sets their times and box counts side by
// side. The models sit in one static list, and benchmarks are registered by index into it. A run
// writes its box count back into the list entry, while its time goes to the reporter under a name
// derived from the model. main has to register before it runs and run before it prints, because
// the closing table joins the counts from the list with the times from the reporter.
struct Measured {
    importmodels::Model model;
    std::size_t cubes = 0;
    std::size_t greedy = 0;
};

std::vector<Measured>& measured() {
    // The lambda runs once, at the first call, which main makes while registering; later calls
    // return the same list, so counts stored by the benchmarks are still there for the table.
    static std::vector<Measured> all = [] {
        std::vector<Measured> models;
        for (importmodels::Model& m : importmodels::measuredModels())
            models.push_back({std::move(m), 0, 0});
        importmodels::Model big = importmodels::shadedSphere(29.3);
        big.name = "large sphere";
        models.push_back({std::move(big), 0, 0});
        return models;
    }();
    return all;
}

// The count is stored for main's table; it stays 0 when a filter leaves this benchmark out. The
// used cells are counted after the loop, outside the timing.
void importModel(benchmark::State& state, std::size_t n) {
    Measured& m = measured()[n];
    for (auto _ : state) {
        const SectionCoverResult result =
            coverCells(m.model.cells, m.model.sizeX, m.model.sizeY, m.model.sizeZ);
        m.cubes = result.Boxes.size();
        benchmark::DoNotOptimize(result.Boxes.data());
    }
    state.counters["cells"] = double(m.model.usedCells());
    state.counters["cubes"] = double(m.cubes);
}

void greedyPartition(benchmark::State& state, std::size_t n) {
    Measured& m = measured()[n];
    for (auto _ : state)
        m.greedy = greedyPartitionCount(m.model.cells, m.model.sizeX, m.model.sizeY, m.model.sizeZ);
    state.counters["boxes"] = double(m.greedy);
}

void fullGrid(benchmark::State& state) {
    // The shift binds tighter than the or, so all 16,581,375 cells hold the same value, 0x12800.
    // The vector is filled before the timing starts.
    const std::vector<uint32_t> cells(std::size_t(255) * 255 * 255, 0x10000u | 40u << 8);
    for (auto _ : state) {
        const SectionCoverResult result = coverCells(cells, 255, 255, 255);
        // A uniform full grid is exactly one box, so another count marks the run as failed instead
        // of reporting its time.
        if (result.Boxes.size() != 1)
            state.SkipWithError("not one cube");
    }
}

// Registration and the table lookup both build their key here, so they agree: "Import" and "large
// sphere" give "Import/large_sphere".
std::string name(const std::string& what, const std::string& model) {
    std::string text = what + "/" + model;
    for (char& c : text)
        c = c == ' ' ? '_' : c;
    return text;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    for (std::size_t n = 0; n < measured().size(); ++n) {
        const std::string model = measured()[n].model.name;
        // The lambda takes n by value, because it runs after this loop has ended.
        benchmark::RegisterBenchmark(name("Import", model).c_str(),
                                     [n](benchmark::State& s) { importModel(s, n); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(name("GreedyPartition", model).c_str(),
                                     [n](benchmark::State& s) { greedyPartition(s, n); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("Import/full_255_one_colour", fullGrid)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nMedians in ms; ratio = import cubes / greedy partition boxes:\n");
    std::printf("%-14s %8s %8s %8s %7s %10s %10s\n", "model", "cells", "greedy", "cubes", "ratio",
                "import", "partition");
    for (const Measured& m : measured()) {
        // A model lacking either count has no ratio, and the skip also avoids dividing by zero.
        // With 30 cubes against 40 greedy boxes the ratio is 0.750; below 1 the import needs
        // fewer.
        if (m.greedy == 0 || m.cubes == 0)
            continue;
        std::printf("%-14s %8zu %8zu %8zu %7.3f %10.1f %10.1f\n", m.model.name.c_str(),
                    m.model.usedCells(), m.greedy, m.cubes, double(m.cubes) / double(m.greedy),
                    reporter.time(name("Import", m.model.name)),
                    reporter.time(name("GreedyPartition", m.model.name)));
    }
    std::printf("%-14s %10.1f ms for one cube\n", "full 255^3",
                reporter.time("Import/full_255_one_colour"));
    benchmark::Shutdown();
    return 0;
}
