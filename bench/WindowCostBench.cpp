// What the editor's window costs while the user only moves the pointer or
// does nothing, with 1, 20,000 and 500,000 cubes open: the real MainWindow on
// Qt's offscreen platform opens a project of one-cell cubes in a 100^3 grid
// (every other cell, as an imported checkerboard has them), shows Edit Mode's
// cube list, then
//   PointerMoves: 200 pointer moves across a slice view, each forwarded to
//                 the core and mirrored into the widgets as the window does;
//   IdleSecond:   one second of the event loop with nothing to do.
//   CubeListOpen: Edit Mode's cube list opened (its pop-up list shown, as a
//                 click shows it) and closed again.
// CPU time of the whole process; the closing table gives each as a ratio to
// the one-cube window (1.0: the cost does not grow with the cubes).
//
//   kvadrel-bench-window --benchmark_repetitions=5

#include "BenchDialogs.h"
#include "EditorCore.h"
#include "MainWindow.h"
#include "MedianReporter.h"
#include "PaintBox.h"
#include "ProjectFile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kGrid = 100;
constexpr int kCubeCounts[] = {1, 20000, 500000};

// A project of `count` one-cell cubes on every other cell of the grid.
std::string projectOf(int count) {
    CubeList cubes;
    for (int n = 0; n < count; ++n) {
        const int cell = 2 * n + ((n / (kGrid / 2)) % 2);
        const int x = cell % kGrid, y = (cell / kGrid) % kGrid, z = cell / (kGrid * kGrid);
        cubes.Cubes.push_back({x, y, z, x, y, z, uint8_t(16 + n % 200), 1, {}});
    }
    const std::vector<uint8_t> bytes = writeProjectFile(cubes, kGrid, kGrid, kGrid);
    const std::string path =
        QDir::temp().filePath("kvadrel-bench-window-%1.svxl").arg(count).toStdString();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

struct OpenWindow {
    BenchDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};

// The window of the running benchmark; closed before the application ends.
OpenWindow benchWindow;

// The window with the project of `count` cubes open in Edit Mode; one lives at a time.
MainWindow& windowWith(int count) {
    static int shown = -1;
    if (shown != count) {
        benchWindow.window.reset();
        benchWindow.window = std::make_unique<MainWindow>(&benchWindow.dialogs);
        benchWindow.window->resize(1280, 800);
        benchWindow.window->show();
        QApplication::processEvents();
        MainWindow& w = *benchWindow.window;
        const std::string path = projectOf(count);
        w.command([&w, &path] {
            w.core().files().openProject(path);
            w.core().edit().enterEditMode();
        });
        QApplication::processEvents();
        shown = count;
    }
    return *benchWindow.window;
}

void moveOver(QWidget& view, int x, int y) {
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), view.mapToGlobal(QPointF(x, y)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
}

void pointerMoves(benchmark::State& state) {
    MainWindow& w = windowWith(int(state.range(0)));
    QWidget& view = *w.sliceView(2);
    for (auto _ : state) {
        for (int n = 0; n < 200; ++n)
            moveOver(view, 5 + n % (view.width() - 10), 5 + (n * 7) % (view.height() - 10));
        QApplication::processEvents();
    }
}

void idleSecond(benchmark::State& state) {
    windowWith(int(state.range(0)));
    for (auto _ : state) {
        // The event loop sleeps until an event comes or the second is over.
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void cubeListOpen(benchmark::State& state) {
    MainWindow& w = windowWith(int(state.range(0)));
    QComboBox& list = *w.findChild<QComboBox*>(QStringLiteral("CubeListBox"));
    for (auto _ : state) {
        list.showPopup();
        QApplication::processEvents();
        list.hidePopup();
        QApplication::processEvents();
    }
}

} // namespace

BENCHMARK(cubeListOpen)
    ->Name("CubeListOpen")
    ->Arg(1)
    ->Arg(20000)
    ->Arg(500000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(pointerMoves)
    ->Name("PointerMoves")
    ->Arg(1)
    ->Arg(20000)
    ->Arg(500000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(idleSecond)
    ->Name("IdleSecond")
    ->Arg(1)
    ->Arg(20000)
    ->Arg(500000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Q_INIT_RESOURCE(icons);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    std::printf("\nCPU time against the one-cube window (medians):\n");
    for (const char* name : {"CubeListOpen", "PointerMoves", "IdleSecond"}) {
        const double one = reporter.cpuTime(std::string(name) + "/1");
        for (const int count : kCubeCounts) {
            const double cpu = reporter.cpuTime(std::string(name) + "/" + std::to_string(count));
            if (one > 0 && cpu >= 0)
                std::printf("  %-13s %7d cubes: %9.2f ms CPU  x%.2f\n", name, count, cpu,
                            cpu / one);
        }
    }
    benchWindow.window.reset();
    benchmark::Shutdown();
    return 0;
}
