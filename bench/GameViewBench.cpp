// The game view (GameView.h): one frame of the full 255^3 grid at several
// facings and magnifications beside the plain reference game view, and the
// 32-facing sheet of an 18-section unit, in this process and as a run of
// kvadrel-cli render --game-view --sheet on the unit's VXL file. A summary
// prints the medians and the ratios reference / production.
//
//   kvadrel-bench-gameview --benchmark_repetitions=5

#include "MedianReporter.h"

#include "GameView.h"
#include "ReferenceGameView.h"
#include "VoxelProject.h"
#include "VoxelSection.h"
#include "VxlOutput.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Times the drawing of voxel sections and compares the medians at the end. The inputs are built
// before the timed loops: one dense grid, made once and shared by the frame benchmarks, and a
// model of many sections, built anew for each sheet benchmark. The frame benchmark is a template
// whose flag picks the reference or the production renderer, so both get the same sections,
// palette and look. The model is drawn in process, or saved to a temporary file for a child
// process. main reads the times back by benchmark name, so registered names, argument names and
// lookup strings have to agree.
ColourTable benchPalette() {
    ColourTable palette{};
    // The casts keep the low byte, so a channel wraps once its product passes 255: at i = 86 the
    // first one is 258 and is stored as 2.
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = Rgb{uint8_t(i * 3), uint8_t(i * 5), uint8_t(i * 7)};
    return palette;
}
const ColourTable kPalette = benchPalette();

// The full grid standing on the ground, centred on the turning axis.
struct FullGrid {
    // Sections holds a raw pointer into the buffer of Normals, so Normals must not be resized once
    // the constructor is done, and a copy of this struct would still point at the source's buffer.
    VoxelSection Grid;
    std::vector<uint8_t> Normals;
    std::vector<GameSection> Sections;
    FullGrid() {
        Grid.resizeGrid(255, 255, 255);
        // The colour follows the diagonal x + y and stays within 16 to 215: at x = y = 254 it is
        // 16 + 508 % 200 = 124.
        for (int x = 0; x < 255; ++x)
            for (int y = 0; y < 255; ++y)
                Grid.fillColumn(
                    x, y, 0, 254,
                    VoxelSection::packVoxel(UnpackedCell{uint8_t(16 + (x + y) % 200), 0, 0, 1}));
        // One normal per entry of Data, cycling through 0 to 243; the size is taken after
        // resizeGrid so that the two arrays match.
        Normals.resize(Grid.Data.size());
        for (std::size_t i = 0; i < Normals.size(); ++i)
            Normals[i] = uint8_t(i % 244);
        GameSection section;
        // The tailer gives the starting values; scale, bounds and matrix are then replaced. The
        // bounds span 255 units for 255 cells on each axis, so a cell is one unit, and the matrix
        // is three rows of four: no turn and no translation.
        section.Placed = placedByTailer(Grid);
        section.Placed.Scale = 1.0f / 12;
        section.Placed.MinBounds = {-127.5f, -127.5f, 0};
        section.Placed.MaxBounds = {127.5f, 127.5f, 255};
        section.Placed.Matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
        section.Normals = Normals.data();
        Sections.push_back(section);
    }
};
const FullGrid& fullGrid() {
    // Built at the first call and kept for the whole process. Callers fetch it before their timed
    // loop, so filling the grid is not measured.
    static const FullGrid grid;
    return grid;
}

// The arguments arrive by position as facing, magnification and threads, in the order
// facingsAndMagnifications registers them. The view and the picture live outside the loop, so the
// production renderer gets the same two objects in each iteration, while the reference returns a
// new picture that is assigned over the old one.
template <bool Reference> void fullGridFrame(benchmark::State& state) {
    const FullGrid& grid = fullGrid();
    const GameLook look{kNormalsTypeRedAlert2, int32_t(state.range(0)), int32_t(state.range(1)),
                        true};
    GameView view;
    // Raising the cells per thread to the largest 64-bit value means no grid can have enough cells
    // to call for a second thread. With 0 the view's default stays.
    if (state.range(2) == 1)
        view.CellsPerThread = INT64_MAX; // one thread
    PreviewImage picture;
    for (auto _ : state) {
        if constexpr (Reference)
            picture = referenceGameView(grid.Sections, kPalette, look);
        else
            view.render(picture, grid.Sections, kPalette, look);
        benchmark::DoNotOptimize(picture.Pixels.data());
    }
}
// threads: 1 draws on one thread, 0 as the view chooses (two on two cores).
void facingsAndMagnifications(benchmark::internal::Benchmark* b, bool OneThreadToo) {
    // These names become part of the benchmark name, as in "FullGrid/facing:5/mag:2/threads:1",
    // which main spells out again for its lookup.
    b->ArgNames({"facing", "mag", "threads"});
    for (const int facing : {0, 5})
        for (const int mag : {1, 2}) {
            b->Args({facing, mag, 0});
            if (OneThreadToo)
                b->Args({facing, mag, 1});
        }
    // Wall time is what shows the gain from several threads; the default CPU time counts the main
    // thread alone.
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK_TEMPLATE(fullGridFrame, false)->Name("FullGrid")->Apply([](auto* b) {
    facingsAndMagnifications(b, true);
});
// One iteration per repetition bounds the cost of the slow reference. The "/iterations:1" this
// adds to the name is cut off again by MedianReporter.
BENCHMARK_TEMPLATE(fullGridFrame, true)
    ->Name("FullGridReference")
    ->Apply([](auto* b) { facingsAndMagnifications(b, false); }) -> Iterations(1);

// 18 sections of 40^3, every cell used, each placed by its own turn and
// translation, as a VXL file on the built-in template's header.
std::unique_ptr<VxlModel> eighteenSections() {
    std::unique_ptr<VxlModel> document = templateDocument();
    // Copied by value, because the clear on the next line destroys the section it comes from.
    const SectionHeader header = document->Sections.front()->Header;
    document->Sections.clear();
    for (int s = 0; s < 18; ++s) {
        auto section = std::make_unique<VoxelSection>();
        section->resizeGrid(40, 40, 40);
        section->Header = header;
        // The copy below writes no terminator, so the zero fill supplies it; the longest name,
        // "part 17", takes 7 characters.
        std::fill(std::begin(section->Header.Name), std::end(section->Header.Name), '\0');
        const std::string name = "part " + std::to_string(s);
        std::copy(name.begin(), name.end(), section->Header.Name);
        section->Header.Number = s;
        // Colours run from 20 + 10 * s to 28 + 10 * s, so no two sections share one, and the last,
        // s = 17, ends at 198, still within a byte.
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 40; ++y)
                section->fillColumn(
                    x, y, 0, 39,
                    VoxelSection::packVoxel(UnpackedCell{uint8_t(20 + 10 * s + (x + y) % 9),
                                                         uint8_t((x * 7 + y) % 244), 0, 1}));
        // The reset comes before the assignments below, so it cannot overwrite the values set
        // there.
        section->resetTailerRecord();
        section->Tailer.Scale = 1.0f / 12;
        section->Tailer.NormalsType = kNormalsTypeRedAlert2;
        // A turn about Z of 0.35 radians per section, just short of a full circle at s = 17
        // (5.95). The last column lays the sections out six to a row in three rows. For s = 8 the
        // turn is 2.8 and the translation (2 * 20 - 50, 1 * 20 - 20, 2 * 10) = (-10, 0, 20); s / 6
        // is an integer division on purpose of the row number.
        const float a = 0.35f * float(s);
        const float transform[3][4] = {{std::cos(a), -std::sin(a), 0, float(s % 6) * 20 - 50},
                                       {std::sin(a), std::cos(a), 0, float(s / 6) * 20 - 20},
                                       {0, 0, 1, float(s % 3) * 10}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                section->Tailer.Transform[r][c] = transform[r][c];
        // X and Y run from -20 to 20 and Z from 0 to 40, so the section turns about its own middle
        // and a cell is one unit, as in the full grid.
        for (int axis = 0; axis < 3; ++axis) {
            section->Tailer.MinBounds[axis] = axis == 2 ? 0.0f : -20.0f;
            section->Tailer.MaxBounds[axis] = section->Tailer.MinBounds[axis] + 40;
        }
        document->Sections.push_back(std::move(section));
    }
    // Both counts have to match the number of sections pushed above.
    document->Header.NumSections = 18;
    document->Header.NumTailers = 18;
    return document;
}

// The document stays alive for the whole loop, since the sections are derived from it. Building it
// and placing the sections is not timed.
void unitSheet(benchmark::State& state) {
    const std::unique_ptr<VxlModel> document = eighteenSections();
    std::vector<GameSection> sections;
    for (const auto& section : document->Sections)
        sections.push_back({placedByTailer(*section), nullptr});
    GameView view;
    for (auto _ : state) {
        PreviewImage sheet =
            gameSheet(view, sections, kPalette, {kNormalsTypeRedAlert2, 0, 1, true});
        benchmark::DoNotOptimize(sheet.Pixels.data());
    }
}
BENCHMARK(unitSheet)->Name("Sheet18Sections")->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole command: start, read the file, draw the sheet, write the PNG.
void unitSheetProcess(benchmark::State& state) {
    // The process id in the folder name keeps two runs at the same time from sharing files.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("kvadrel-bench-sheet-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string vxl = (folder / "unit.vxl").string();
    {
        MemoryOutput out;
        if (!eighteenSections()->saveToFile("unit.vxl", out)) {
            state.SkipWithError("the unit could not be written");
            return;
        }
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the command reads the file.
        std::ofstream(vxl, std::ios::binary)
            .write(reinterpret_cast<const char*>(out.bytes().data()),
                   std::streamsize(out.bytes().size()));
    }
    // The single quotes keep a temporary path with spaces as one argument to the shell.
    const std::string command = std::string(KVADREL_BIN_DIR) +
                                "/kvadrel-cli render --game-view --sheet '" + vxl + "' '" +
                                (folder / "sheet.png").string() + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("kvadrel-cli render failed");
    std::filesystem::remove_all(folder);
}
BENCHMARK(unitSheetProcess)
    ->Name("Sheet18SectionsProcess")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken out the flags it knows, so whatever remains is a mistake and
    // ends the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nGame view, median times (ms) and reference / production:\n");
    for (const char* args :
         {"/facing:0/mag:1", "/facing:0/mag:2", "/facing:5/mag:1", "/facing:5/mag:2"}) {
        // A benchmark left out by a filter reads as -1. The test for production > 0 below then
        // prints a ratio of 0.0; with 20 ms against 400 ms it prints 20.0.
        const double production = reporter.time(std::string("FullGrid") + args + "/threads:0");
        const double oneThread = reporter.time(std::string("FullGrid") + args + "/threads:1");
        const double reference =
            reporter.time(std::string("FullGridReference") + args + "/threads:0");
        std::printf("  full 255^3 grid %-16s production %8.2f   one thread %8.2f   reference %9.2f"
                    "   ratio %6.1f\n",
                    args, production, oneThread, reference,
                    production > 0 ? reference / production : 0.0);
    }
    std::printf("  32-facing sheet, 18 sections of 40^3: in process %8.2f, kvadrel-cli %8.2f\n",
                reporter.time("Sheet18Sections"), reporter.time("Sheet18SectionsProcess"));
    benchmark::Shutdown();
    return 0;
}
