// Repainting a slice view of a 255^3 grid while it is zoomed and scrolled:
// each step moves the viewport (a zoom step about the pointer, or a wheel
// notch of scrolling) and paints the 558 x 370 paint box a view has on a
// 1280 x 800 screen, beside the plain reference painter kept with the tests on
// the same viewports. The budget is one frame at 60 Hz: 16 ms.
//
//   kvadrel-bench-navigation --benchmark_repetitions=5

#include "ReferenceViewPainting.h"
#include "ViewNavigation.h"
#include "ViewPainting.h"

#include <BoxOutline.h>
#include <SliceView.h>
#include <VoxelSection.h>

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 255;
constexpr int kBoxWidth = 558;
constexpr int kBoxHeight = 370;
const QColor kFace(240, 240, 240);

// A 255^3 grid of 40 seeded random boxes, the views looking from the last slice.
VoxelSection& grid() {
    static VoxelSection* section = [] {
        auto* s = new VoxelSection();
        s->resizeGrid(kSize, kSize, kSize);
        std::mt19937 random(14);
        std::uniform_int_distribution<int> cell(0, kSize - 1);
        for (int n = 0; n < 40; ++n) {
            const int x0 = cell(random), y0 = cell(random), z0 = cell(random);
            const int x1 = std::min(kSize - 1, x0 + cell(random) / 2);
            const int y1 = std::min(kSize - 1, y0 + cell(random) / 2);
            const uint32_t packed = VoxelSection::packVoxel(UnpackedCell{uint8_t(16 + n), 0, 0, 1});
            for (int x = x0; x <= x1; ++x)
                for (int y = y0; y <= y1; ++y)
                    s->fillColumn(x, y, z0, std::min(kSize - 1, z0 + 60), packed);
        }
        s->setX(kSize - 1);
        s->setY(kSize - 1);
        s->setZ(kSize - 1);
        for (auto& view : s->Views) {
            view->setDir(1);
            view->refreshImage();
        }
        return s;
    }();
    return *section;
}

ViewColours colours() {
    ViewColours c{};
    for (std::size_t i = 0; i < c.size(); ++i)
        c[i] = qRgb(int(i * 7 % 256), int(i * 13 % 256), int(i * 29 % 256));
    return c;
}

// The viewports a user passes through: zooming in and out about the middle
// of the box, then scrolling across the image at zoom 16 and at zoom 1.
std::vector<SliceViewport> path() {
    const ViewExtent extent{kSize, kSize, kBoxWidth, kBoxHeight};
    std::vector<SliceViewport> steps;
    SliceViewport v{0, 0, kDefaultViewZoom};
    for (int i = 0; i < 4; ++i)
        steps.push_back(v = zoomedAbout(v, steppedZoom(v.Zoom, 1), 279, 185, extent));
    for (int i = 0; i < 40; ++i)
        steps.push_back(v = scrolledBy(v, -40, i % 2 == 0 ? -40 : 0, extent));
    for (int i = 0; i < 7; ++i)
        steps.push_back(v = zoomedAbout(v, steppedZoom(v.Zoom, -1), 279, 185, extent));
    for (int i = 0; i < 10; ++i)
        steps.push_back(v = scrolledBy(v, 40, 40, extent));
    return steps;
}

template <bool Reference> void repaintWhileMoving(benchmark::State& state) {
    const SliceView& view = *grid().Views[2];
    ViewOutline outline;
    outlineBox(10, 10, 0, 200, 180, kSize - 1, outline, 2);
    const ViewColours palette = colours();
    const std::vector<SliceViewport> viewports = path();
    QImage image(kBoxWidth, kBoxHeight, QImage::Format_RGB32);
    const QFont font = QGuiApplication::font();
    std::size_t step = 0;
    for (auto _ : state) {
        const SliceViewport& viewport = viewports[step++ % viewports.size()];
        if (Reference)
            referencePaintView(image, view, viewport, outline, palette, kFace, font);
        else
            paintView(image, view, viewport, outline, palette, kFace, font);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["viewports"] = double(viewports.size());
}

class MedianReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medians;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            std::string name = run.run_name.str();
            if (const std::size_t at = name.find("/real_time"); at != std::string::npos)
                name.resize(at);
            if (median || (run.run_type != Run::RT_Aggregate && !medians.count(name)))
                medians[name] = run.GetAdjustedRealTime();
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark("ZoomScrollRepaint/Production", repaintWhileMoving<false>)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("ZoomScrollRepaint/Reference", repaintWhileMoving<true>)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double production = reporter.medians["ZoomScrollRepaint/Production"];
    const double reference = reporter.medians["ZoomScrollRepaint/Reference"];
    std::printf("\nRepainting a 255^3 view of %dx%d while zooming and scrolling, median ms:\n"
                "production %.3f, reference %.3f, ratio reference / production %.1f; "
                "budget 16 ms: %s\n",
                kBoxWidth, kBoxHeight, production, reference,
                production > 0 ? reference / production : 0.0,
                production < 16.0 ? "met" : "MISSED");
    benchmark::Shutdown();
    return 0;
}
