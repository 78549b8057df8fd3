// One preview frame (BuildPoints + Render) for three scenes, two image sizes
// and magnifications 1 and 4, "Hole fix" on: the production renderer beside
// the reference one, and the production renderer drawing every point (hidden
// bricks not skipped). Then "Show All Sections": 18 full sections of 40^3,
// each placed by its own turn and translation, at 400 x 400 and
// magnifications 1, 2 and 4, beside the reference renderer of placed
// sections. After the runs a summary prints the medians, the CPU
// time of all threads per frame and the ratios; before them, the peak memory
// of a production frame of the full grid.
//
//   kvadrel-bench-preview --benchmark_repetitions=5
//   kvadrel-bench-preview --benchmark_filter=Production/   (the fast one only)

#include "AllSectionsRenderer.h"
#include "PointSplatRenderer.h"
#include "ReferenceAllSections.h"
#include "ReferenceRenderer.h"
#include "TemplateVxl.h"
#include "VoxelSection.h"
#include "VxlModel.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

enum Scene { kFullGrid, kFortyCubes, kTemplate };
const char* const kSceneNames[] = {"full 255^3 grid", "255^3, 40 mixed cubes", "10^3 template"};

ColourTable benchPalette() {
    ColourTable palette{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = Rgb{uint8_t(i * 3), uint8_t(i * 5), uint8_t(i * 7)};
    return palette;
}

void fillFullGrid(VoxelSection& section) {
    section.resizeGrid(255, 255, 255);
    for (int x = 0; x < 255; ++x)
        for (int y = 0; y < 255; ++y)
            for (int z = 0; z < 255; ++z)
                section.setVoxel(x, y, z, UnpackedCell{uint8_t((x + y + z) % 256), 0, 0, 1});
}

// 40 boxes in list order, some of them erasing, as cubes are built.
void fillFortyCubes(VoxelSection& section) {
    section.resizeGrid(255, 255, 255);
    section.clearCells();
    std::mt19937 random(40);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int cube = 0; cube < 40; ++cube) {
        const int x0 = pick(0, 254), y0 = pick(0, 254), z0 = pick(0, 254);
        const int x1 = std::min(254, x0 + pick(0, 120)), y1 = std::min(254, y0 + pick(0, 120)),
                  z1 = std::min(254, z0 + pick(0, 120));
        const bool erase = cube % 5 == 4;
        const uint8_t colour = uint8_t(pick(0, 255));
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                for (int z = z0; z <= z1; ++z)
                    section.setVoxel(x, y, z, UnpackedCell{colour, 0, 0, uint8_t(erase ? 0 : 1)});
    }
}

struct SceneData {
    VxlModel document; // owns the template's section
    std::unique_ptr<VoxelSection> own;
    const VoxelSection* section = nullptr;
};

const VoxelSection& scene(int which) {
    static std::map<int, std::unique_ptr<SceneData>> scenes;
    std::unique_ptr<SceneData>& data = scenes[which];
    if (!data) {
        data = std::make_unique<SceneData>();
        if (which == kTemplate) {
            const auto bytes = templateVxl();
            if (!data->document.loadFromBytes(bytes.data(), bytes.size(), "template.vxl"))
                throw std::runtime_error("the built-in template does not load");
            data->section = data->document.Sections.at(0).get();
        } else {
            data->own = std::make_unique<VoxelSection>();
            if (which == kFullGrid)
                fillFullGrid(*data->own);
            else
                fillFortyCubes(*data->own);
            data->section = data->own.get();
        }
    }
    return *data->section;
}

const ColourTable kPalette = benchPalette();

double processCpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (double(usage.ru_utime.tv_sec) + double(usage.ru_stime.tv_sec)) * 1e3 +
           (double(usage.ru_utime.tv_usec) + double(usage.ru_stime.tv_usec)) / 1e3;
}

template <class Renderer, bool SkipHidden = true> void previewFrame(benchmark::State& state) {
    const VoxelSection& section = scene(int(state.range(0)));
    const int size = int(state.range(1));
    Renderer renderer;
    if constexpr (!SkipHidden)
        renderer.SkipHidden = false;
    renderer.Magnification = double(state.range(2));
    PreviewImage image;
    const double cpuBefore = processCpuMilliseconds();
    for (auto _ : state) {
        // Every cell gathered, as after a change of all of them (the scene's
        // section is the benchmark's own).
        const_cast<VoxelSection&>(section).allCellsChanging();
        renderer.buildPoints(section);
        renderer.render(image, size, size, &section, 180, 90, 0, kPalette, true);
        benchmark::DoNotOptimize(image.Pixels.data());
    }
    state.counters["points"] = renderer.PointCount;
    // CPU time of all threads per frame: what a frame costs on an idle machine
    // with enough cores, whatever else runs beside the benchmark.
    state.counters["cpu_ms"] = benchmark::Counter(processCpuMilliseconds() - cpuBefore,
                                                  benchmark::Counter::kAvgIterations);
}

void sceneArguments(benchmark::internal::Benchmark* bench) {
    for (int which : {kFullGrid, kFortyCubes, kTemplate})
        for (int size : {400, 1000})
            for (int magnification : {1, 4})
                bench->Args({which, size, magnification});
    bench->ArgNames({"scene", "size", "mag"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_TEMPLATE(previewFrame, PointSplatRenderer)->Name("Production")->Apply(sceneArguments);
BENCHMARK_TEMPLATE(previewFrame, PointSplatRenderer, false)
    ->Name("EveryPoint")
    ->Apply(sceneArguments);
BENCHMARK_TEMPLATE(previewFrame, ReferencePointSplatRenderer)
    ->Name("Reference")
    ->Apply(sceneArguments)
    ->Iterations(1)
    ->Repetitions(1);

// 18 sections of 40^3, every cell used, laid out three by six with a turn of
// their own each, at scale 1/12 with one unit per cell: the size of a large
// walker.
struct SectionsScene {
    std::vector<std::unique_ptr<VoxelSection>> grids;
    std::vector<PlacedSection> placed;
};

const SectionsScene& sectionsScene() {
    static const SectionsScene scene = [] {
        SectionsScene made;
        constexpr int kEdge = 40;
        for (int s = 0; s < 18; ++s) {
            auto grid = std::make_unique<VoxelSection>();
            grid->resizeGrid(kEdge, kEdge, kEdge);
            for (int x = 0; x < kEdge; ++x)
                for (int y = 0; y < kEdge; ++y)
                    for (int z = 0; z < kEdge; ++z)
                        grid->setVoxel(x, y, z,
                                       UnpackedCell{uint8_t((x + y + z + 9 * s) % 256), 0, 0, 1});
            PlacedSection placed;
            placed.Grid = grid.get();
            placed.Scale = 1.0f / 12;
            placed.MinBounds = {-20, -20, -20};
            placed.MaxBounds = {20, 20, 20};
            const double turn = s * 20 * 3.14159265358979323846 / 180;
            const float c = float(std::cos(turn)), n = float(std::sin(turn));
            // Turned about Z, spaced 30 cells apart (a translation of 30 x 12
            // units becomes 30 cells at this scale and these bounds).
            placed.Matrix = {c, -n, 0, float((s % 3 - 1) * 360),
                             n, c,  0, float((s / 3 - 2.5) * 360),
                             0, 0,  1, float((s % 2) * 120)};
            made.placed.push_back(placed);
            made.grids.push_back(std::move(grid));
        }
        return made;
    }();
    return scene;
}

template <bool Reference> void allSectionsFrame(benchmark::State& state) {
    const SectionsScene& scene = sectionsScene();
    const double magnification = double(state.range(0));
    AllSectionsRenderer renderer;
    PreviewImage image;
    const double cpuBefore = processCpuMilliseconds();
    for (auto _ : state) {
        if constexpr (Reference)
            image = referenceAllSections(scene.placed, 4, 400, 400, 180, 90, 0, kPalette,
                                         magnification, true);
        else
            renderer.render(image, 400, 400, scene.placed, 4, 180, 90, 0, kPalette,
                            AllSectionsLook{.Magnification = magnification, .HoleFix = true});
        benchmark::DoNotOptimize(image.Pixels.data());
    }
    state.counters["points"] = double(renderer.PointsDrawn);
    state.counters["cpu_ms"] = benchmark::Counter(processCpuMilliseconds() - cpuBefore,
                                                  benchmark::Counter::kAvgIterations);
}

void magnifications(benchmark::internal::Benchmark* bench) {
    for (int magnification : {1, 2, 4})
        bench->Args({magnification});
    bench->ArgNames({"mag"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_TEMPLATE(allSectionsFrame, false)->Name("AllSections")->Apply(magnifications);
BENCHMARK_TEMPLATE(allSectionsFrame, true)
    ->Name("AllSectionsReference")
    ->Apply(magnifications)
    ->Iterations(1)
    ->Repetitions(1);

// Collects the median (or the single) time of each run to print the ratios.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            // "Production/scene:0/size:400/mag:1/..." as "Production" and
            // "/scene:0/size:400/mag:1".
            const std::string full = run.run_name.str();
            const std::size_t end = full.find("/", full.find("/mag:") + 1);
            const std::string name = full.substr(0, end);
            const double ms = run.GetAdjustedRealTime(); // in the run's unit: ms
            if (median || !m_times.count(name)) {
                m_times[name] = ms;
                const auto cpu = run.counters.find("cpu_ms");
                m_cpu[name] = cpu != run.counters.end() ? cpu->second.value : 0.0;
            }
        }
    }

    void printSummary() const {
        std::printf("\nMedian frame times (ms; cpu: all threads per frame), production "
                    "beside drawing every point and beside the reference renderer, with the "
                    "ratios every point / production and reference / production:\n");
        for (const auto& [name, production] : m_times) {
            if (name.rfind("Production/", 0) != 0)
                continue;
            const std::string args = name.substr(std::string("Production").size());
            const auto reference = m_times.find("Reference" + args);
            const auto everyPoint = m_times.find("EveryPoint" + args);
            std::printf("  %-26s production %9.2f (cpu %8.2f)", args.c_str(), production,
                        m_cpu.at(name));
            if (everyPoint != m_times.end())
                std::printf("   every point %9.2f (cpu %8.2f, ratio %5.1f)", everyPoint->second,
                            m_cpu.at(everyPoint->first), everyPoint->second / production);
            if (reference != m_times.end())
                std::printf("   reference %10.2f   ratio %7.1f", reference->second,
                            reference->second / production);
            std::printf("\n");
        }
        std::printf("  (scene 0: %s; 1: %s; 2: %s)\n", kSceneNames[0], kSceneNames[1],
                    kSceneNames[2]);
        std::printf("\nShow All Sections, 18 sections of 40^3 at 400x400 (ms; cpu: all threads "
                    "per frame), beside the reference renderer of placed sections:\n");
        for (const auto& [name, production] : m_times) {
            if (name.rfind("AllSections/", 0) != 0)
                continue;
            const std::string args = name.substr(std::string("AllSections").size());
            const auto reference = m_times.find("AllSectionsReference" + args);
            std::printf("  %-10s production %8.2f (cpu %8.2f)", args.c_str(), production,
                        m_cpu.at(name));
            if (reference != m_times.end())
                std::printf("   reference %10.2f   ratio %7.1f", reference->second,
                            reference->second / production);
            std::printf("\n");
        }
    }

private:
    std::map<std::string, double> m_times;
    std::map<std::string, double> m_cpu; // CPU of all threads per frame, ms
};

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Peak memory of production frames of the full grid, above the grid itself,
// measured in this fresh process before any other benchmark runs.
void reportFrameMemory() {
    const VoxelSection& section = scene(kFullGrid);
    const double before = residentMegabytes();
    const double peakBefore = peakMegabytes();
    for (int size : {400, 1000}) {
        PointSplatRenderer renderer;
        PreviewImage image;
        renderer.buildPoints(section);
        renderer.render(image, size, size, &section, 180, 90, 0, kPalette, true);
        std::printf("Full-grid frame at %dx%d: peak %.1f MB above the grid (%.1f MB resident "
                    "with the grid, peak before %.1f MB)\n",
                    size, size, peakMegabytes() - before, before, peakBefore);
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    reportFrameMemory();
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
