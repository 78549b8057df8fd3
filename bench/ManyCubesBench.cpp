// The editor with a project of 20,000 and of 500,000 cubes on a 255^3 grid,
// as an import of a large model gives: opening it, Create, Edit, Delete,
// Duplicate, Move Up and Down, Mirror Copy, Go to Cube, Undo, Redo and a
// switch of section end to end (the command, the rebuild, the three views
// painted), saving it, the undo history's bytes after 500 steps and the peak
// memory of all that. Each is set beside a plain reference: the same command
// on the same project with one cube (two for the moves, which need a
// neighbour), where the work is that of the grid alone.
//
//   kvadrel-bench-cubes --benchmark_repetitions=5
//   kvadrel-bench-cubes --memory 500000   (the history and peak memory alone)

#include "BenchDialogs.h"
#include "EditorScenes.h"
#include "MedianReporter.h"
#include "ProjectFile.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <random>

namespace {

constexpr int kGrid = 255;

// count seeded cubes of 1 to 16 cells a side across the grid, one in ten
// erasing, colours from the palette's shaded ramps.
CubeList manyCubes(int count) {
    std::mt19937 random(20);
    CubeList list;
    for (int n = 0; n < count; ++n) {
        const auto corner = [&] { return int(random() % (kGrid - 16)); };
        const auto side = [&] { return int(random() % 16); };
        const int x = corner(), y = corner(), z = corner();
        list.Cubes.push_back(cube(x, y, z, x + side(), y + side(), z + side(),
                                  16 + int(random() % 160), random() % 10 != 0));
    }
    return list;
}

struct Project {
    std::string path;
    std::size_t cubes = 0;
};

const Project& projectOf(int cubes) {
    static std::map<int, Project> made;
    Project& p = made[cubes];
    if (p.path.empty()) {
        p.path = benchFile("cubes-" + std::to_string(cubes) + ".svxl");
        const auto bytes = writeProjectFile(manyCubes(cubes), kGrid, kGrid, kGrid);
        std::ofstream(p.path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        p.cubes = std::size_t(cubes);
    }
    return p;
}

// An editor with the project open, its views painted and its preview shown.
struct Editor {
    BenchDialogs dialogs;
    EditorCore core{dialogs};
    std::array<QImage, 3> images;
    explicit Editor(int cubes) {
        fillPalette(core);
        core.preview().setViewSize(kPreviewSize, kPreviewSize);
        if (!core.files().openProject(projectOf(cubes).path))
            std::fprintf(stderr, "the project did not open\n");
        images = viewImages(core);
        paint();
    }
    void paint() {
        paintViewsProduction(core, images);
        benchmark::DoNotOptimize(images[2].constBits());
    }
    // A box through the middle of the grid, all of Z.
    void defineBox() { drawBox(core, 60, 80, 200, 120); }
};

void open(benchmark::State& state, int cubes) {
    const std::string path = projectOf(cubes).path;
    BenchDialogs dialogs;
    EditorCore core(dialogs);
    fillPalette(core);
    core.preview().setViewSize(kPreviewSize, kPreviewSize);
    std::array<QImage, 3> images;
    for (auto _ : state) {
        if (!core.files().openProject(path))
            state.SkipWithError("open failed");
        images = viewImages(core);
        paintViewsProduction(core, images);
    }
}

void createCube(benchmark::State& state, int cubes) {
    Editor e(cubes);
    for (auto _ : state) {
        e.defineBox();
        e.core.edit().createCubeFromBox();
        e.paint();
        state.PauseTiming();
        e.core.edit().undo();
        state.ResumeTiming();
    }
}

// Cube `at` selected in Edit Mode with another colour active, stored back.
void editCube(benchmark::State& state, int cubes) {
    Editor e(cubes);
    e.core.edit().enterEditMode();
    for (auto _ : state) {
        state.PauseTiming();
        e.core.edit().selectCube(cubes / 2);
        e.core.colours().setActiveColour(e.core.colours().activeColour() == 200 ? 201 : 200);
        state.ResumeTiming();
        e.core.edit().editSelectedCube();
        e.paint();
    }
}

void deleteCube(benchmark::State& state, int cubes) {
    Editor e(cubes);
    e.core.edit().enterEditMode();
    for (auto _ : state) {
        state.PauseTiming();
        e.core.edit().selectCube(cubes / 2);
        state.ResumeTiming();
        e.core.edit().deleteSelectedCube();
        e.paint();
        state.PauseTiming();
        e.core.edit().undo();
        state.ResumeTiming();
    }
}

// Undo of a Create Cube, then (redo) its Redo.
void undoRedo(benchmark::State& state, int cubes, bool redo) {
    Editor e(cubes);
    for (auto _ : state) {
        state.PauseTiming();
        e.defineBox();
        e.core.edit().createCubeFromBox();
        if (redo)
            e.core.edit().undo();
        state.ResumeTiming();
        redo ? e.core.edit().redo() : e.core.edit().undo();
        e.paint();
        state.PauseTiming();
        if (redo)
            e.core.edit().undo();
        state.ResumeTiming();
    }
}

// Each command on the cube in the middle of the list, undone untimed.
void onMiddleCube(benchmark::State& state, int cubes, int select,
                  const std::function<void(CubeCommands&)>& command) {
    Editor e(cubes);
    e.core.edit().enterEditMode();
    for (auto _ : state) {
        state.PauseTiming();
        e.core.edit().selectCube(select);
        state.ResumeTiming();
        command(e.core.edit());
        e.paint();
        state.PauseTiming();
        e.core.edit().undo();
        e.core.edit().enterEditMode();
        state.ResumeTiming();
    }
}

// Go to Cube, between two cubes of the list (one and the same with one cube).
void goToCube(benchmark::State& state, int cubes) {
    Editor e(cubes);
    int turn = 0;
    for (auto _ : state) {
        e.dialogs.cubeNumber = (turn++ % 2 == 0 ? cubes / 2 : cubes / 4) + 1;
        e.core.edit().goToCube();
        e.paint();
    }
}

// The list's section and an empty one of the same grid, in turn.
void switchSection(benchmark::State& state, int cubes) {
    Editor e(cubes);
    e.dialogs.section = SectionDialogAnswer{"Second", kGrid, kGrid, kGrid};
    e.core.sections().newSection();
    if (e.core.project().sections().sectionCount() != 2)
        state.SkipWithError("no second section");
    int turn = 0;
    for (auto _ : state) {
        e.core.sections().selectSection(turn++ % 2);
        e.paint();
    }
}

void save(benchmark::State& state, int cubes) {
    Editor e(cubes);
    for (auto _ : state)
        if (!e.core.files().save())
            state.SkipWithError("save failed");
}

// 500 edits of the project of count cubes, each an undo step, then the
// history's bytes and the process's peak memory so far.
void reportHistoryAndPeakMemory(int count) {
    Editor e(count);
    std::printf("%d cubes on 255^3 (%zu in the list)", count, e.core.project().cubes().Cubes.size());
    e.core.edit().enterEditMode();
    for (int n = 0; n < 500; ++n) {
        e.core.edit().selectCube(int(n * 37L % count));
        e.core.colours().setActiveColour(16 + n % 100);
        e.core.edit().editSelectedCube();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(", 500 edits: undo history %.1f KB; peak resident %.1f MB\n",
                double(e.core.project().history().byteCount()) / 1024.0,
                double(usage.ru_maxrss) / 1024.0);
}

constexpr int kMany = 500000, kSome = 20000;

struct Row {
    std::string op;
    int reference = 1;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QGuiApplication app(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "--memory") {
        reportHistoryAndPeakMemory(argc > 2 ? std::atoi(argv[2]) : kSome);
        return 0;
    }
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    reportHistoryAndPeakMemory(kSome);
    reportHistoryAndPeakMemory(kMany);
    std::vector<Row> rows;
    const auto add = [&rows](const std::string& op, auto run, int reference = 1) {
        for (int cubes : {kMany, kSome, reference})
            benchmark::RegisterBenchmark((op + "/" + std::to_string(cubes)).c_str(),
                                         [run, cubes](benchmark::State& s) { run(s, cubes); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        rows.push_back(Row{op, reference});
    };
    add("Open", open);
    add("CreateCube", createCube);
    add("EditCube", editCube);
    add("DeleteCube", deleteCube);
    add("Duplicate", [](benchmark::State& s, int n) {
        onMiddleCube(s, n, n / 2, [](CubeCommands& c) { c.duplicateSelectedCube(); });
    });
    add("MirrorCopy", [](benchmark::State& s, int n) {
        onMiddleCube(s, n, n / 2, [](CubeCommands& c) { c.mirrorCopySelectedCube(1); });
    });
    add(
        "MoveUp",
        [](benchmark::State& s, int n) {
            onMiddleCube(s, n, n / 2, [](CubeCommands& c) { c.moveSelectedCube(-1); });
        },
        2);
    add(
        "MoveDown",
        [](benchmark::State& s, int n) {
            onMiddleCube(s, n, n / 2 - 1, [](CubeCommands& c) { c.moveSelectedCube(1); });
        },
        2);
    add("GoToCube", goToCube);
    add("Undo", [](benchmark::State& s, int n) { undoRedo(s, n, false); });
    add("Redo", [](benchmark::State& s, int n) { undoRedo(s, n, true); });
    add("SwitchSection", switchSection);
    add("Save", save);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Real time, and the CPU time of the thread that runs the commands, which
    // a machine busy with other work changes less.
    for (const bool cpu : {false, true}) {
        std::printf("\n%s medians in ms on a 255^3 grid; ratio = 500,000 cubes / the reference "
                    "(one cube, two for the moves):\n",
                    cpu ? "CPU" : "Real-time");
        std::printf("%-14s %14s %12s %10s %8s\n", "command", "500000 cubes", "20000 cubes",
                    "reference", "ratio");
        for (const Row& row : rows) {
            const auto time = [&](int cubes) {
                const std::string name = row.op + "/" + std::to_string(cubes);
                return cpu ? reporter.cpuTime(name) : reporter.time(name);
            };
            const double many = time(kMany), some = time(kSome), one = time(row.reference);
            std::printf("%-14s %14.2f %12.2f %10.2f %8.2f\n", row.op.c_str(), many, some, one,
                        many / one);
        }
    }
    benchmark::Shutdown();
    return 0;
}
