// The editor's interactions at the largest grid, each beside a plain reference
// implementation of the same algorithm on the same input, with the medians
// and their ratio printed in a closing table.
//
// Scenarios: S1 a 255^3 grid filled by one draw cube; S2 a 255^3 grid without
// a used cell; S3 a 255^3 grid of 40 seeded random cubes, a quarter of them
// erasing; S4 the 10^3 grid after New with three cubes. Operations 1, 2, 4
// and 5 also run on full grids ("F32" .. "F255") and empty grids ("E32" ..
// "E255") of 32^3, 64^3, 128^3 and 255^3 for the scaling.
//
//   kvadrel-bench-editor --benchmark_repetitions=5
//
// Operation 8 switches between the two 255^3 sections of one project (S3's
// cubes and S1's full grid), against a switch that builds the grid again.
//
// Before the runs a child process opens S1 as a project, previews it at
// 400 x 400 and paints the three views; its peak resident memory is printed.

#include "BoxOutline.h"
#include "BuildGrid.h"
#include "EditorCore.h"
#include "EditorScenes.h"
#include "MedianReporter.h"
#include "PaletteFile.h"
#include "PointSplatRenderer.h"
#include "ProjectFile.h"
#include "ReferenceBuild.h"
#include "ReferenceOutline.h"
#include "ReferenceRenderer.h"
#include "ReferenceViewPainting.h"
#include "ReferenceViewRefresh.h"
#include "SafeSave.h"
#include "SliceView.h"
#include "SliceViewPaint.h"
#include "ViewPainting.h"
#include "VoxelSection.h"
#include "VxlModel.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// ---- 1. buildGrid ----------------------------------------------------------

void buildProduction(benchmark::State& state, SceneKey key) {
    // Google Benchmark may call this function several times while it settles the iteration count.
    // scene() hands back the cached core for the same key, so making the scene stays outside the
    // timed loop.
    EditorCore& core = *scene(key).core;
    for (auto _ : state) {
        // The list does not change between iterations, and the cells go into the scene's own grid,
        // so the scene still fits its list afterwards.
        buildGrid(core.cubes(), sectionOf(core));
        // Makes the compiler treat memory as read here, so the stores into the grid cannot be
        // dropped although nothing in the loop reads them.
        benchmark::ClobberMemory();
    }
}

void buildReference(benchmark::State& state, SceneKey key) {
    EditorCore& core = *scene(key).core;
    for (auto _ : state) {
        // Takes the grid first and the list second, the other way round from buildGrid.
        referenceBuildGrid(sectionOf(core), core.cubes());
        benchmark::ClobberMemory();
    }
}

// memset of as many bytes as the grid holds.
void buildMemset(benchmark::State& state, SceneKey key) {
    // Four bytes a cell: a side of 255 gives 255 * 255 * 255 * 4 = 66,325,500 bytes. The cast on
    // the first factor carries the whole product in size_t.
    const std::size_t bytes = std::size_t(key.size) * key.size * key.size * 4;
    // Filling with ones touches the block's pages before the clock starts, so the first memset
    // does not pay for mapping them.
    std::vector<uint8_t> block(bytes, 1);
    for (auto _ : state) {
        std::memset(block.data(), 0, bytes);
        benchmark::ClobberMemory();
    }
}

// ---- 2. RefreshViews --------------------------------------------------------

void refreshProduction(benchmark::State& state, SceneKey key) {
    EditorCore& core = *scene(key).core;
    for (auto _ : state) {
        // Every ray cast, as after a change of every cell.
        sectionOf(core).allCellsChanging();
        core.refreshViews();
        benchmark::ClobberMemory();
    }
}

void refreshReference(benchmark::State& state, SceneKey key) {
    EditorCore& core = *scene(key).core;
    // No allCellsChanging is needed here: referenceRefreshViews computes each view's image anew on
    // every call.
    for (auto _ : state) {
        referenceRefreshViews(sectionOf(core));
        benchmark::ClobberMemory();
    }
    // The loop left the reference's Depth and Canvas in the views of a cached scene, so the
    // editor's own refresh runs once more, untimed, before another benchmark takes the scene up.
    core.refreshViews();
}

// ---- 3. Painting one view at zoom 4 with a 1016-cell outline ----------------

template <bool Reference> void paintOne(benchmark::State& state, SceneKey key) {
    EditorCore& core = *scene(key).core;
    const VoxelSection& section = core.currentSection();
    const SliceView& view = *section.Views[2];
    ViewOutline outline;
    // Cells run from 0 to last on each axis. At 255 last is 254 and the border of the square has 4
    // * 254 = 1016 cells; at 10 it has 4 * 9 = 36.
    const int last = key.size - 1;
    outlineBox(0, 0, 0, last, last, last, outline, 2);
    // Sized for zoom 4, so a view 255 cells wide needs 1020 pixels. The viewport below has to
    // carry the same 4.
    QImage image = viewImage(view, 4);
    // Converted once before the loop, so only the painter is timed here. paintViewsProduction, in
    // contrast, converts the palette on each call.
    const ViewColours colours = viewColours(core);
    const SliceViewport viewport{0, 0, 4};
    // Reference is a template argument, so the branch inside the loop has a constant condition and
    // the two painters get the same arguments.
    for (auto _ : state) {
        if (Reference)
            referencePaintView(image, view, viewport, outline, colours, kFace,
                               QGuiApplication::font());
        else
            paintView(image, view, viewport, outline, colours, kFace, QGuiApplication::font());
        // constBits gives the pixels without the deep copy that bits() makes when a QImage is
        // shared.
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["outline"] = double(outline.Cells.size());
}

// ---- 4. One drag step ---------------------------------------------------------

// A box whose far corner (its MaxUMaxV handle) is being dragged in SliceAlongZ.
void startDrag(EditorCore& core, int size) {
    // Leaves a margin of an eighth of the side, so the handle has room on both sides. At 255 low
    // is 31 and high 223; at 10 they are 1 and 8.
    const int low = size / 8, high = size - 1 - size / 8;
    drawBox(core, low, low, high, high);
    // The pixel has to fall on the corner cell just drawn, so that the press takes hold of that
    // handle. pixelOf allows for the flipped columns and rows.
    const auto [x, y] = pixelOf(core, 2, high, high);
    // The button is still down when this function returns. The caller moves the pointer as it
    // likes and must then call endDrag.
    core.pointer().pointerPressed(2, MouseButton::Left, x, y);
    if (core.box().grabbedHandle() != BoxHandle::MaxUMaxV)
        std::fprintf(stderr, "drag: handle %d grabbed\n", int(core.box().grabbedHandle()));
}

// Ends the press that startDrag left open and goes back to cube mode. The scene is cached and
// shared, so a drag left open would reach into the next benchmark on it.
void endDrag(EditorCore& core) {
    core.pointer().pointerReleased(2, MouseButton::Left, 1, 1);
    core.edit().enterCubeMode();
}

// Times one pointer move and the repaint of the three views after it. Press and release lie
// outside the loop, so each iteration is a further step of the same drag.
void dragProduction(benchmark::State& state, SceneKey key) {
    EditorCore& core = *scene(key).core;
    std::array<QImage, 3> images = viewImages(core);
    startDrag(core, key.size);
    int step = 0;
    for (auto _ : state) {
        // The pointer moves between two cells near the image's middle.
        const int pixel = (key.size / 2 + (step++ % 2)) * 4 + 1;
        // Two successive pixels always lie in neighbouring cells, so no move stays within the cell
        // of the one before. At 255 they are 127 * 4 + 1 = 509 and 128 * 4 + 1 = 513, which at
        // zoom 4 are columns 127 and 128.
        core.pointer().pointerMoved(2, pixel, pixel);
        paintViewsProduction(core, images);
        benchmark::DoNotOptimize(images[2].constBits());
    }
    endDrag(core);
}

// Repeats the reference work of one step on the box as startDrag left it, without moving the
// pointer: three rectangles, three view images, three paints.
void dragReference(benchmark::State& state, SceneKey key) {
    EditorCore& core = *scene(key).core;
    std::array<QImage, 3> images = viewImages(core);
    startDrag(core, key.size);
    // The rectangles are built into this local outline; referencePaintViews takes the ones it
    // paints from the core's own box.
    BoxOutline outlines;
    for (auto _ : state) {
        const VoxelBox& box = core.box().box();
        for (int view = 0; view < 3; ++view)
            referenceRectangle(box.MinX, box.MinY, box.MinZ, box.MaxX, box.MaxY, box.MaxZ,
                               outlines[view], view);
        referenceRefreshViews(sectionOf(core));
        referencePaintViews(core, images);
        benchmark::DoNotOptimize(images[2].constBits());
    }
    endDrag(core);
    // Puts the editor's own images back in the views, which the reference rays replaced in the
    // loop.
    core.refreshViews();
}

// ---- 5. Preview frame ---------------------------------------------------------

template <class Renderer> void previewFrame(benchmark::State& state, SceneKey key, int size) {
    EditorCore& core = *scene(key).core;
    const VoxelSection& section = core.currentSection();
    const ColourTable palette = previewPalette(core);
    // Renderer and image live through all the iterations, whereas createCubeReference makes new
    // ones for each frame.
    auto renderer = std::make_unique<Renderer>();
    PreviewImage image;
    for (auto _ : state) {
        sectionOf(core).allCellsChanging(); // every cell gathered
        // The points have to be gathered before render can draw them. Each render call in these
        // benchmarks passes the same 180, 90, 0 and final true, so their frames are comparable.
        renderer->buildPoints(section);
        renderer->render(image, size, size, &section, 180, 90, 0, palette, true);
        benchmark::DoNotOptimize(image.Pixels.data());
    }
    // Read after the loop, so it is the count of the last frame. It shows how much work lies
    // behind the time.
    state.counters["points"] = renderer->PointCount;
}

// ---- 6. Create Cube end to end -------------------------------------------------

// The box of the new cube: a block through the middle of the grid, all of Z.
void defineBox(EditorCore& core, int size) {
    // At 255 the drag goes from cell (63, 85) to (203, 127), a block of 141 by 43 cells; at 10 it
    // goes from (2, 3) to (7, 5).
    drawBox(core, size / 4, size / 3, size - 1 - size / 5, size / 2);
}

void createCubeProduction(benchmark::State& state, SceneKey key) {
    EditorCore& core = *scene(key).core;
    std::array<QImage, 3> images = viewImages(core);
    for (auto _ : state) {
        // Drawing the box is part of the timed work, here as in the reference, because each
        // iteration needs a box of its own.
        defineBox(core, key.size);
        const std::size_t before = core.cubes().Cubes.size();
        core.edit().createCubeFromBox(); // store, buildGrid, RefreshAll (views and preview)
        paintViewsProduction(core, images);
        benchmark::DoNotOptimize(images[2].constBits());
        // The check and the undo run with the clock stopped. Without the undo the list would grow
        // by a cube with each iteration, and later ones would build more than earlier ones.
        state.PauseTiming();
        if (core.cubes().Cubes.size() != before + 1)
            state.SkipWithError("Create Cube stored nothing");
        core.edit().undo(); // the cube list as before, rebuilt
        state.ResumeTiming();
    }
}

void createCubeReference(benchmark::State& state, SceneKey key) {
    EditorCore& core = *scene(key).core;
    std::array<QImage, 3> images = viewImages(core);
    const ColourTable palette = previewPalette(core);
    for (auto _ : state) {
        defineBox(core, key.size);
        // The new cube goes into a copy, so the editor's list stays as it is and no undo is
        // needed. Making the copy is timed.
        CubeList project = core.cubes();
        project.Cubes.push_back(cube(core.box().box().MinX, core.box().box().MinY,
                                     core.box().box().MinZ, core.box().box().MaxX,
                                     core.box().box().MaxY, core.box().box().MaxZ,
                                     core.colours().activeColour(), true));
        // This writes the copy's cells into the editor's own grid. From here until the rebuild
        // after the loop, the grid holds a cube that core.cubes() does not.
        referenceBuildGrid(sectionOf(core), project);
        referenceRefreshViews(sectionOf(core));
        auto renderer = std::make_unique<ReferencePointSplatRenderer>();
        PreviewImage frame;
        renderer->buildPoints(core.currentSection());
        renderer->render(frame, kPreviewSize, kPreviewSize, &core.currentSection(), 180, 90, 0,
                         palette, true);
        referencePaintViews(core, images);
        benchmark::DoNotOptimize(images[2].constBits());
    }
    core.edit().enterCubeMode();
    // The grid has to be rebuilt from the editor's real list before refreshAll; the other way
    // round, views and preview would still show the extra cube.
    buildGrid(core.cubes(), sectionOf(core));
    core.refreshAll();
}

// ---- 7. Export and Open -----------------------------------------------------------

// What the export writes (SaveToFile through the safe-save output).
void saveToFileProduction(benchmark::State& state, SceneKey key) {
    EditorCore& core = *scene(key).core;
    const std::string path = benchFile(key.name + ".vxl");
    // The document is reached through a const accessor, hence the cast. The value is set before
    // the first save and stays in the cached scene after this run.
    const_cast<VxlModel&>(core.project().document()).Sections.front()->Tailer.NormalsType = 4;
    for (auto _ : state)
        if (!saveVoxelFile(const_cast<VxlModel&>(core.project().document()),
                           QString::fromStdString(path)))
            state.SkipWithError("save failed");
    // Opening at the end makes tellg return the file's size. This has to happen before the file is
    // removed.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    state.counters["bytes"] = double(file.tellg());
    std::remove(path.c_str());
}

// One write call of as many bytes as the exported file holds.
void plainWrite(benchmark::State& state, SceneKey key) {
    EditorCore& core = *scene(key).core;
    const std::string path = benchFile(key.name + ".raw");
    // A save outside the timing supplies the bytes, so the plain write handles the same content
    // and length as the real export.
    if (!saveVoxelFile(const_cast<VxlModel&>(core.project().document()),
                       QString::fromStdString(path)))
        state.SkipWithError("save failed");
    std::vector<uint8_t> bytes;
    {
        // The block closes the reader before the loop truncates the same path. istreambuf_iterator
        // takes the bytes raw, without skipping white space.
        std::ifstream file(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), {});
    }
    for (auto _ : state) {
        // O_TRUNC empties the file each time, so each iteration writes it in full. Open and close
        // are timed too, but no sync is requested, so the time covers handing the bytes to the
        // kernel.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        ::close(fd);
        // The size is cast to the signed type because write returns -1 on failure. A failed open
        // ends here as well, since writing to descriptor -1 also returns -1.
        if (written != ssize_t(bytes.size()))
            state.SkipWithError("short write");
    }
    state.counters["bytes"] = double(bytes.size());
    std::remove(path.c_str());
}

// The whole export command: buildGrid, RefreshAll, the save.
void exportCommand(benchmark::State& state, SceneKey key) {
    EditorCore& core = *scene(key).core;
    // The suffix keeps this file apart from the one saveToFileProduction writes for the same
    // scene.
    const std::string path = benchFile(key.name + "-export.vxl");
    for (auto _ : state)
        if (!core.files().exportFor(Game::RedAlert2, path))
            state.SkipWithError("export failed");
    std::remove(path.c_str());
}

// Writes the scene's cubes as a project file on the first call and returns the remembered path
// afterwards. The path lives in the Scene, so a scene that was dropped and made again writes its
// file again.
std::string projectFor(const SceneKey& key) {
    Scene& s = scene(key);
    if (s.projectPath.empty()) {
        s.projectPath = benchFile(key.name + ".svxl");
        // Sides are passed as uint8_t, so 255 is the largest that fits; 256 would turn into 0.
        const auto bytes = writeProjectFile(s.core->cubes(), uint8_t(key.size), uint8_t(key.size),
                                            uint8_t(key.size));
        // The stream is a temporary, destroyed at the end of this statement. The file is therefore
        // flushed and closed before its path is handed out.
        std::ofstream(s.projectPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    return s.projectPath;
}

void openProduction(benchmark::State& state, SceneKey key) {
    const std::string path = projectFor(key);
    BenchDialogs dialogs;
    // A separate editor does the opening, so the cached scene is left alone. The dialogs are
    // declared first and so outlive the core that was given them.
    EditorCore core(dialogs);
    fillPalette(core);
    core.preview().setViewSize(kPreviewSize, kPreviewSize);
    for (auto _ : state)
        if (!core.files().openProject(path))
            state.SkipWithError("open failed");
}

// Open with the grid built cell by cell and every view image (CreateViews,
// the three SetDir and RefreshViews: nine) ray by ray; the same preview.
void openReference(benchmark::State& state, SceneKey key) {
    const std::string path = projectFor(key);
    const ColourTable palette = previewPalette(*scene(key).core);
    for (auto _ : state) {
        // Reading and parsing the file is timed here too, as openProject has to do both.
        std::ifstream file(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
        ProjectFileContents contents;
        std::string problem;
        readProjectFile(bytes.data(), bytes.size(), contents, problem);
        VoxelSection section;
        section.resizeGrid(contents.XSize, contents.YSize, contents.ZSize); // creates the views
        // The cells must be in place before the rays are cast, since the view images are made from
        // them.
        referenceBuildGrid(section, contents.Project);
        referenceRefreshViews(section); // CreateViews' images
        // The pass above used the views as resizeGrid left them. The two passes below run with Dir
        // at 1, which makes three passes over three views, nine images in all.
        for (auto& view : section.Views) {
            view->Dir = 1;
            view->calcFlips();
        }
        referenceRefreshViews(section); // SetDir
        referenceRefreshViews(section); // RefreshViews
        PointSplatRenderer renderer;
        PreviewImage frame;
        renderer.buildPoints(section);
        renderer.render(frame, kPreviewSize, kPreviewSize, &section, 180, 90, 0, palette, true);
        benchmark::DoNotOptimize(frame.Pixels.data());
    }
}

// ---- 8. Switching the section -------------------------------------------------------

// An editor on a project of two 255^3 sections: the 40 cubes of S3 and the
// full grid of S1, the first current.
struct TwoSections {
    // Members are built in this order and destroyed in reverse, so the dialogs exist before the
    // core takes them and until it is gone.
    BenchDialogs dialogs;
    EditorCore core{dialogs};
    TwoSections() {
        fillPalette(core);
        core.preview().setViewSize(kPreviewSize, kPreviewSize);
        CubeList list;
        list.Cubes = cubesOf(Kind::FortyCubes, 255);
        VoxelProject project = projectFromBytes(writeProjectFile(list, 255, 255, 255), "two.svxl");
        // addCube names no section, so the full cube has to be added after newSection and before
        // section 0 is selected again.
        project.sections().newSection("full", 255, 255, 255);
        for (const Cube& full : cubesOf(Kind::Full, 255))
            project.edit().addCube(full);
        project.sections().selectSection(0);
        // The editor receives the project as bytes, so the local project object need not outlive
        // this constructor.
        core.files().openProjectBytes(benchFile("two.svxl"), projectBytes(project));
        core.refreshAll();
    }
};

TwoSections& twoSections() {
    // Built on the first call, so a filter that leaves these benchmarks out never pays for two
    // grids of 255^3. Both switch benchmarks then share it.
    static TwoSections scene;
    return scene;
}

// Ctrl+PgDown or Ctrl+PgUp end to end: the views, the preview and the
// window's paint of the three views on the other section.
void switchSectionProduction(benchmark::State& state) {
    EditorCore& core = twoSections().core;
    std::array<QImage, 3> images = viewImages(core);
    for (auto _ : state) {
        // 1 - 0 is 1 and 1 - 1 is 0, which works because the project has exactly two sections.
        // Iterations alternate between the sparse and the full one, so the time is a mean over
        // both directions.
        const int32_t other = 1 - core.project().sections().currentSection();
        core.sections().selectSection(other);
        paintViewsProduction(core, images);
        benchmark::DoNotOptimize(images[2].constBits());
        if (core.project().sections().currentSection() != other)
            state.SkipWithError("the section did not change");
    }
}

// A plain switch: the other section's grid built cell by cell from its
// list, its views ray by ray, the same preview and the reference painter.
void switchSectionReference(benchmark::State& state) {
    EditorCore& core = twoSections().core;
    std::array<QImage, 3> images = viewImages(core);
    const ColourTable palette = previewPalette(core);
    for (auto _ : state) {
        const int32_t other = 1 - core.project().sections().currentSection();
        VoxelSection& grid = const_cast<VoxelSection&>(core.project().sections().gridOf(other));
        // Grid and list have to come from the same index. The section being built is not yet the
        // current one.
        referenceBuildGrid(grid, core.project().sections().cubesOf(other));
        referenceRefreshViews(grid);
        PointSplatRenderer renderer;
        PreviewImage frame;
        renderer.buildPoints(grid);
        renderer.render(frame, kPreviewSize, kPreviewSize, &grid, 180, 90, 0, palette, true);
        // The editor's own switch only makes the painter see the other section. Its cost belongs
        // to switchSectionProduction, so the clock stands still for it.
        state.PauseTiming();
        core.sections().selectSection(other); // the images below are the other section's
        state.ResumeTiming();
        referencePaintViews(core, images);
        benchmark::DoNotOptimize(images[2].constBits());
    }
}

// ---- Registration and the closing table --------------------------------------------

struct Row {
    // An empty name stands for a column with nothing to run.
    std::string op, scene, production, reference, baseline; // benchmark names
};
// Filled by registerAll and read by printTable; its order is the order of the table's lines.
std::vector<Row> g_rows;

// Registers fn under name and returns that name, so a table row and its benchmark share one
// string. fn runs long after this call, which is why the lambdas capture their keys by value.
template <class Fn> std::string add(const std::string& name, Fn fn, bool once = false) {
    auto* bench = benchmark::RegisterBenchmark(name.c_str(), fn);
    // Wall time decides, so waiting for the disk counts as well, which CPU time would leave out.
    bench->Unit(benchmark::kMillisecond)->UseRealTime();
    // For runs too slow to repeat: one iteration, and a repetition count of its own that takes
    // precedence over the command line's.
    if (once)
        bench->Iterations(1)->Repetitions(1);
    return name;
}

void registerAll() {
    std::vector<SceneKey> all = kScenarios;
    // S1 and S2 already are the full and the empty grid of 255^3. Leaving out that size adds six
    // scenes: 32, 64 and 128, each full and empty.
    for (const SceneKey& key : scalingScenes())
        if (key.size != 255)
            all.push_back(key);
    auto has = [](const SceneKey& key, std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (key.name == name)
                return true;
        return false;
    };
    // All operations of one scene are registered together and run in that order. scene() keeps a
    // single grid above 128 a side, so grouping by operation instead would make the big scenes
    // again and again.
    for (const SceneKey& key : all) {
        const bool big = key.size == 255;
        // Braced lists are evaluated left to right, so the production run is registered, and runs,
        // before its reference.
        g_rows.push_back({"1 buildGrid", key.name,
                          add("buildGrid/Production/" + key.name,
                              [key](benchmark::State& s) { buildProduction(s, key); }),
                          add(
                              "buildGrid/Reference/" + key.name,
                              [key](benchmark::State& s) { buildReference(s, key); }, big),
                          add("buildGrid/Memset/" + key.name,
                              [key](benchmark::State& s) { buildMemset(s, key); })});
        g_rows.push_back({"2 RefreshViews", key.name,
                          add("RefreshViews/Production/" + key.name,
                              [key](benchmark::State& s) { refreshProduction(s, key); }),
                          add(
                              "RefreshViews/Reference/" + key.name,
                              [key](benchmark::State& s) { refreshReference(s, key); }, big),
                          ""});
        // The scaling scenes sit out this operation, which leaves one row for each named scenario.
        if (has(key, {"S1", "S2", "S3", "S4"}))
            g_rows.push_back({"3 paint one view", key.name,
                              add("PaintView/Production/" + key.name,
                                  [key](benchmark::State& s) { paintOne<false>(s, key); }),
                              add(
                                  "PaintView/Reference/" + key.name,
                                  [key](benchmark::State& s) { paintOne<true>(s, key); }, true),
                              ""});
        g_rows.push_back({"4 drag step", key.name,
                          add("DragStep/Production/" + key.name,
                              [key](benchmark::State& s) { dragProduction(s, key); }),
                          add(
                              "DragStep/Reference/" + key.name,
                              [key](benchmark::State& s) { dragReference(s, key); }, true),
                          ""});
        for (int size : {400, 1000}) {
            if (size == 1000 && !has(key, {"S1", "S2", "S3", "S4"}))
                continue;
            const std::string suffix = key.name + "/" + std::to_string(size);
            // The reference renderer holds about 100 bytes per used cell: one
            // frame each, and none at 1000 for the full 255^3 grid.
            const bool reference = !(key.size == 255 && size == 1000 && key.kind != Kind::Empty);
            // At 1000 the test above rules out S1 and S3, 255 a side with cells in them. S2 has
            // none and S4 is small, so both keep their reference.
            g_rows.push_back({"5 preview frame", suffix,
                              add("Preview/Production/" + suffix,
                                  [key, size](benchmark::State& s) {
                                      previewFrame<PointSplatRenderer>(s, key, size);
                                  }),
                              reference ? add(
                                              "Preview/Reference/" + suffix,
                                              [key, size](benchmark::State& s) {
                                                  previewFrame<ReferencePointSplatRenderer>(s, key,
                                                                                            size);
                                              },
                                              true)
                                        : "",
                              ""});
        }
        if (has(key, {"S1", "S2", "S3", "S4"})) {
            // The reference runs only for S3 and S4; the other two rows get an empty name in that
            // column.
            g_rows.push_back(
                {"6 Create Cube", key.name,
                 add("CreateCube/Production/" + key.name,
                     [key](benchmark::State& s) { createCubeProduction(s, key); }),
                 has(key, {"S3", "S4"})
                     ? add(
                           "CreateCube/Reference/" + key.name,
                           [key](benchmark::State& s) { createCubeReference(s, key); }, true)
                     : "",
                 ""});
            g_rows.push_back({"7 SaveToFile", key.name,
                              add("SaveToFile/Production/" + key.name,
                                  [key](benchmark::State& s) { saveToFileProduction(s, key); }),
                              "",
                              add("SaveToFile/PlainWrite/" + key.name,
                                  [key](benchmark::State& s) { plainWrite(s, key); })});
            g_rows.push_back({"7 export command", key.name,
                              add("ExportCommand/Production/" + key.name,
                                  [key](benchmark::State& s) { exportCommand(s, key); }),
                              "", ""});
            g_rows.push_back({"7 Open project", key.name,
                              add("Open/Production/" + key.name,
                                  [key](benchmark::State& s) { openProduction(s, key); }),
                              add(
                                  "Open/Reference/" + key.name,
                                  [key](benchmark::State& s) { openReference(s, key); }, big),
                              ""});
        }
    }
    // These two take no scene key, since they work on the project of twoSections, so they are
    // registered once, after the loop.
    g_rows.push_back({"8 switch section", "S3+S1",
                      add("SwitchSection/Production", switchSectionProduction),
                      add("SwitchSection/Reference", switchSectionReference), ""});
}

class TableReporter : public MedianReporter {
public:
    // Looks up the medians by the names in g_rows, so it has to be called after the benchmarks
    // have run.
    void printTable() const {
        std::printf("\nMedians in ms; ratio = reference / production, or production / baseline "
                    "(memset of the grid's bytes, one write call of the file's bytes):\n");
        std::printf("%-18s %-9s %12s %12s %9s %12s %9s\n", "operation", "scene", "production",
                    "reference", "ratio", "baseline", "x base");
        for (const Row& row : g_rows) {
            // A negative time means no result. Without a production time, for instance when a
            // filter left the run out, the whole row is dropped, as both ratios need it.
            const double p = time(row.production), l = time(row.reference), b = time(row.baseline);
            if (p < 0)
                continue;
            std::printf("%-18s %-9s %12.3f", row.op.c_str(), row.scene.c_str(), p);
            if (l >= 0)
                std::printf(" %12.3f %9.1f", l, l / p);
            else
                std::printf(" %12s %9s", "-", "-");
            // This ratio is turned the other way from the one above. With production at 3 ms, a
            // reference of 12 ms gives 4.0, and a baseline of 2 ms gives 1.50.
            if (b >= 0)
                std::printf(" %12.3f %9.2f", b, p / b);
            std::printf("\n");
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    // Qt reads the variable when the application object is built, so it must be set before that,
    // and before the fork, so the child inherits it. A platform chosen by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes the library's own flags out of argv; whatever is left over is then rejected as
    // unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Has to come before this process makes its QGuiApplication and its scenes: the child makes
    // its own application, and memory already in use here would count in its peak.
    reportEditorPeakMemory(argc, argv);
    // The paint benchmarks ask for QGuiApplication::font(), so this object must live until they
    // have run.
    QGuiApplication app(argc, argv);
    registerAll();
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printTable();
    benchmark::Shutdown();
    return 0;
}
