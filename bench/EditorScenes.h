#pragma once

// The scenes of the editor benchmark: an editor core after opening a project
// of a given kind and size, refreshed and previewed, and the paints of its
// three slice views, production and reference.
//
// Scenes: S1 a 255^3 grid filled by one draw cube; S2 a 255^3 grid without a
// used cell; S3 a 255^3 grid of 40 seeded random cubes, a quarter of them
// erasing; S4 the 10^3 grid after New with three cubes; "F32".."F255" and
// "E32".."E255" full and empty grids for the scaling.

#include "BenchDialogs.h"
#include "EditorCore.h"
#include "ProjectFile.h"
#include "ViewPainting.h"
#include "VoxelSection.h"

#include <QColor>
#include <QImage>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

inline constexpr int kPreviewSize = 400;

enum class Kind { Full, Empty, FortyCubes, Small };

struct SceneKey {
    Kind kind;
    int size;
    std::string name;
};

inline const std::vector<SceneKey> kScenarios = {{Kind::Full, 255, "S1"},
                                                 {Kind::Empty, 255, "S2"},
                                                 {Kind::FortyCubes, 255, "S3"},
                                                 {Kind::Small, 10, "S4"}};
// Full and empty grids of 32^3 .. 255^3.
std::vector<SceneKey> scalingScenes();

Cube cube(int x1, int y1, int z1, int x2, int y2, int z2, int colour, bool draw);
std::vector<Cube> cubesOf(Kind kind, int size);

// An editor after New with the scene's cubes built and everything refreshed,
// the preview 400 x 400.
struct Scene {
    BenchDialogs dialogs;
    std::unique_ptr<EditorCore> core;
    std::string projectPath;
};

// The scene of the key, made at its first use; one big scene lives at a time.
Scene& scene(const SceneKey& key);
// A file name of this process under /tmp.
std::string benchFile(const std::string& name);
// A palette of distinct colours, loaded through a palette file.
void fillPalette(EditorCore& core);
// The editor's own grid, which the build benchmarks rebuild in place.
VoxelSection& sectionOf(EditorCore& core);
// The pixel of in-plane cell (u, v) of a slice view after Open (zoom 4,
// columns and rows flipped).
std::pair<int, int> pixelOf(const EditorCore& core, int view, int u, int v);
// A left drag in SliceAlongZ from cell (u1, v1) to (u2, v2): a box across all of Z.
void drawBox(EditorCore& core, int u1, int v1, int u2, int v2);

inline const QColor kFace(212, 208, 200);
ViewColours viewColours(const EditorCore& core);
// An image for a view at the zoom.
QImage viewImage(const SliceView& view, int zoom);
// The window's paint of the three views after a repaint request.
void paintViewsProduction(EditorCore& core, std::array<QImage, 3>& images);
// The reference rays of the three views, each into the view's canvas.
void referenceRefreshViews(VoxelSection& section);
void referencePaintViews(EditorCore& core, std::array<QImage, 3>& images);
// Images for the three views at zoom 4.
std::array<QImage, 3> viewImages(const EditorCore& core);
ColourTable previewPalette(const EditorCore& core);

// A child process opens S1 as a project file, previews it at 400 x 400 and
// paints the three views; its peak resident memory is printed.
void reportEditorPeakMemory(int argc, char** argv);
