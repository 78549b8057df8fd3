// The editor scenes the editor benchmark runs on, and the paints it times.

#include "EditorScenes.h"

#include "PaletteFile.h"
#include "ProjectFile.h"
#include "ReferenceViewPainting.h"
#include "ReferenceViewRefresh.h"
#include "SliceView.h"
#include "ViewPainting.h"

#include <QGuiApplication>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <random>

// Builds the editors that the benchmarks run on and supplies the painting steps they time. A scene
// key leads to a list of cubes, which is written as project bytes and opened in a fresh
// EditorCore; the result is cached by name. The drag helpers turn cells into pixels and send them
// through the core's pointer input. The paints come in a production and a reference form that fill
// the same kind of images, and the reference refresh writes straight into the section's views.
std::vector<SceneKey> scalingScenes() {
    std::vector<SceneKey> scenes;
    for (Kind kind : {Kind::Full, Kind::Empty})
        for (int size : {32, 64, 128, 255})
            scenes.push_back({kind, size, (kind == Kind::Full ? "F" : "E") + std::to_string(size)});
    return scenes;
}

Cube cube(int x1, int y1, int z1, int x2, int y2, int z2, int colour, bool draw) {
    Cube c;
    c.X1 = x1, c.Y1 = y1, c.Z1 = z1, c.X2 = x2, c.Y2 = y2, c.Z2 = z2;
    c.Colour = uint8_t(colour);
    c.Draw = draw ? 1 : 0;
    return c;
}

std::vector<Cube> cubesOf(Kind kind, int size) {
    std::vector<Cube> cubes;
    switch (kind) {
    case Kind::Full:
        cubes.push_back(cube(0, 0, 0, size - 1, size - 1, size - 1, 40, true));
        break;
    case Kind::Empty:
        break;
    case Kind::FortyCubes: {
        // The fixed seed makes the cubes the same on each run of the same build. The
        // distribution's results are left to the standard library, so another one may give other
        // cubes.
        std::mt19937 random(40);
        auto pick = [&](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };
        for (int n = 0; n < 40; ++n) {
            const int x0 = pick(0, size - 1), y0 = pick(0, size - 1), z0 = pick(0, size - 1);
            // The far corner is cut off at the grid's edge: a start of 200 with a pick of 100
            // gives 254 at size 255, not 300. n % 4 != 3 is false for each fourth cube, so 10 of
            // the 40 erase.
            cubes.push_back(cube(x0, y0, z0, std::min(size - 1, x0 + pick(0, 160)),
                                 std::min(size - 1, y0 + pick(0, 160)),
                                 std::min(size - 1, z0 + pick(0, 160)), pick(16, 250), n % 4 != 3));
        }
        break;
    }
    case Kind::Small:
        cubes.push_back(cube(1, 1, 1, 6, 6, 6, 20, true));
        cubes.push_back(cube(3, 0, 2, 9, 4, 9, 60, true));
        cubes.push_back(cube(2, 2, 2, 4, 8, 4, 0, false));
        break;
    }
    return cubes;
}

std::string benchFile(const std::string& name) {
    // The process id keeps the files of two runs at the same time apart.
    return "/tmp/kvadrel-bench-" + std::to_string(getpid()) + "-" + name;
}

// A palette of distinct colours, loaded through a palette file.
void fillPalette(EditorCore& core) {
    ColourTable palette{};
    // The casts wrap modulo 256, so entry 100 gets 300 - 256 = 44 as its first value. The last
    // value, 255 - i, differs for each index.
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = PaletteColour{uint8_t(i * 3), uint8_t(i * 5), uint8_t(255 - i)};
    const std::string path = benchFile("palette.vpal");
    const std::vector<uint8_t> bytes = writePaletteFile(palette);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    core.colours().loadPaletteFile(path);
    // The file may go only after loadPaletteFile has read it.
    std::remove(path.c_str());
}

// The editor's own grid, which the build benchmarks rebuild in place.
VoxelSection& sectionOf(EditorCore& core) {
    return const_cast<VoxelSection&>(core.currentSection());
}

// The pixel of in-plane cell (u, v) of a slice view after Open (zoom 4,
// columns and rows flipped).
std::pair<int, int> pixelOf(const EditorCore& core, int view, int u, int v) {
    const SliceView& image = *core.currentSection().Views[std::size_t(view)];
    // Cell 223 in a view 255 wide starts at (255 - 1 - 223) * 4 = 124, and the added 1 puts the
    // point inside the cell's four pixels, at 125.
    return {(image.Width - 1 - u) * 4 + 1, (image.Height - 1 - v) * 4 + 1};
}

// A left drag in SliceAlongZ from cell (u1, v1) to (u2, v2): a box across all of Z.
void drawBox(EditorCore& core, int u1, int v1, int u2, int v2) {
    const auto [x1, y1] = pixelOf(core, 2, u1, v1);
    const auto [x2, y2] = pixelOf(core, 2, u2, v2);
    core.pointer().pointerPressed(2, MouseButton::Left, x1, y1);
    core.pointer().pointerMoved(2, x2, y2);
    core.pointer().pointerReleased(2, MouseButton::Left, x2, y2);
}

// The size goes into the dialogs before the core is made from them. Palette and preview size are
// set before the project is opened, and refreshAll comes last, when all of it is in place.
void makeScene(Scene& scene, const SceneKey& key) {
    scene.dialogs.size = key.size;
    scene.core = std::make_unique<EditorCore>(scene.dialogs);
    EditorCore& core = *scene.core;
    fillPalette(core);
    core.preview().setViewSize(kPreviewSize, kPreviewSize);
    CubeList list;
    list.Cubes = cubesOf(key.kind, key.size);
    const uint8_t side = uint8_t(key.size);
    core.files().openProjectBytes(benchFile(key.name + ".svxl"),
                                  writeProjectFile(list, side, side, side));
    core.refreshAll();
}

// Returns the cached scene or makes it. Asking for a new scene above 128 a side frees the other
// big one, so a reference to a big scene must not be held across such a call.
Scene& scene(const SceneKey& key) {
    static std::map<std::string, std::unique_ptr<Scene>> scenes;
    // References into a std::map survive later insertions, and the loop below empties only the
    // pointers, not the entries, so slot stays valid.
    std::unique_ptr<Scene>& slot = scenes[key.name];
    if (!slot) {
        // One big scene at a time keeps the memory down.
        if (key.size > 128)
            for (auto& [name, other] : scenes)
                if (other && other.get() != slot.get() && other->core &&
                    other->core->currentSection().gridX() > 128)
                    other.reset();
        slot = std::make_unique<Scene>();
        makeScene(*slot, key);
    }
    return *slot;
}

ViewColours viewColours(const EditorCore& core) {
    ViewColours colours;
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = qRgb(core.palette()[i].R, core.palette()[i].G, core.palette()[i].B);
    return colours;
}

QImage viewImage(const SliceView& view, int zoom) {
    return QImage(view.Width * zoom, view.Height * zoom, QImage::Format_RGB32);
}

// The window's paint of the three views after a repaint request.
void paintViewsProduction(EditorCore& core, std::array<QImage, 3>& images) {
    const ViewColours colours = viewColours(core);
    for (int view = 0; view < 3; ++view) {
        // Asked anew for each view; on any other answer that view's image keeps its earlier
        // content.
        if (core.prepareViewPaint() != SliceViewPaint::Paint)
            continue;
        const VoxelSection& section = core.currentSection();
        paintView(images[std::size_t(view)], *section.Views[std::size_t(view)],
                  section.Viewport[std::size_t(view)], core.box().outlines()[view], colours, kFace,
                  QGuiApplication::font());
    }
}

// The reference rays of the three views, each into the view's canvas.
void referenceRefreshViews(VoxelSection& section) {
    for (auto& view : section.Views) {
        // The image is computed in full before the view is changed, and its canvas is then moved
        // rather than copied.
        ReferenceViewImage image = referenceViewImage(section, *view);
        view->Depth = image.Depth;
        view->Canvas = std::move(image.Canvas);
    }
    section.setX(section.Tailer.XSize);
    section.setY(section.Tailer.YSize);
    section.setZ(section.Tailer.ZSize);
}

void referencePaintViews(EditorCore& core, std::array<QImage, 3>& images) {
    const ViewColours colours = viewColours(core);
    const VoxelSection& section = core.currentSection();
    for (int view = 0; view < 3; ++view)
        referencePaintView(images[std::size_t(view)], *section.Views[std::size_t(view)],
                           section.Viewport[std::size_t(view)], core.box().outlines()[view],
                           colours, kFace, QGuiApplication::font());
}

std::array<QImage, 3> viewImages(const EditorCore& core) {
    const VoxelSection& section = core.currentSection();
    // The zoom of 4 has to agree with the factor in pixelOf and with the viewports the painters
    // use.
    return {viewImage(*section.Views[0], 4), viewImage(*section.Views[1], 4),
            viewImage(*section.Views[2], 4)};
}

ColourTable previewPalette(const EditorCore& core) {
    ColourTable palette{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = Rgb{core.palette()[i].R, core.palette()[i].G, core.palette()[i].B};
    return palette;
}
