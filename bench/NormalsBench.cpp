// Computing normals: accuracy on shapes with known normals for each radius,
// then the speed on a full 255^3 grid against exporting the same grid and
// against the plain reference computation, with the medians and their
// ratios in a closing table, and the memory computing takes above the grid.
//
//   kvadrel-bench-normals --benchmark_repetitions=5
//   kvadrel-bench-normals --accuracy   (the accuracy table only)
//
// The normals command's work on the export of each scene (read the file,
// patch its normal bytes in place, safe-save it) is timed against the plain
// way of doing it (load the document, computeNormals, write it again).
//
// Scenes: B255, a 255^3 grid whose every cell is used (one draw cube over
// the whole grid); S255, a ball of radius 127 centred in a 255^3 grid (one
// cube per column in the editor's project).
// Normals use the Red Alert 2 table (the larger one) and its default radius.

#include "BenchDialogs.h"
#include "EditorCore.h"
#include "MedianReporter.h"
#include "NormalEstimator.h"
#include "NormalShapes.h"
#include "ProjectFile.h"
#include "ReferenceNormals.h"
#include "SafeSave.h"
#include "TemplateVxl.h"
#include "VxlModel.h"
#include "VxlNormalsPatch.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using normalshapes::Vec;

constexpr uint8_t kBenchType = kNormalsTypeRedAlert2;

// ---- Accuracy ---------------------------------------------------------------------

struct Shape {
    std::string name;
    int grid[3];
    std::function<std::vector<normalshapes::SurfaceCell>(VoxelSection&)> make;
};

std::vector<Shape> accuracyShapes() {
    using namespace normalshapes;
    return {
        {"sphere r8", {24, 24, 24}, [](VoxelSection& s) { return sphere(s, 8.0); }},
        {"sphere r20", {48, 48, 48}, [](VoxelSection& s) { return sphere(s, 20.0); }},
        {"sphere r40", {88, 88, 88}, [](VoxelSection& s) { return sphere(s, 40.0); }},
        {"cylinder r20", {48, 48, 40}, [](VoxelSection& s) { return cylinder(s, 20.0, 3, 8); }},
        {"slope 1,0,1",
         {48, 48, 48},
         [](VoxelSection& s) {
             return slope(s, {1, 0, 1}, 8);
         }},
        {"slope 1,2,3",
         {48, 48, 48},
         [](VoxelSection& s) {
             return slope(s, {1, 2, 3}, 8);
         }},
        {"slope 0,1,4",
         {48, 48, 48},
         [](VoxelSection& s) {
             return slope(s, {0, 1, 4}, 8);
         }},
        {"slope 3,-1,1",
         {48, 48, 48},
         [](VoxelSection& s) {
             return slope(s, {3, -1, 1}, 8);
         }},
    };
}

// Share of the face cells of a 24 x 22 x 20 box two or more cells from its
// edges that get the entry closest to their face's axis.
double boxFaceShare(std::span<const NormalVector> table, int radius) {
    VoxelSection section;
    section.resizeGrid(30, 30, 30);
    const int low[3] = {3, 4, 5}, high[3] = {26, 25, 24};
    normalshapes::fill(section, [&](const Vec& p) {
        for (int a = 0; a < 3; ++a)
            if (p[a] < low[a] || p[a] > high[a] + 1)
                return false;
        return true;
    });
    computeNormals(section, table, radius);
    int good = 0, all = 0;
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            Vec n{};
            n[axis] = side == 0 ? -1.0 : 1.0;
            const uint8_t expected = nearestNormalIndex(table, n[0], n[1], n[2]);
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            for (int i = low[u] + 2; i <= high[u] - 2; ++i)
                for (int j = low[v] + 2; j <= high[v] - 2; ++j) {
                    int p[3];
                    p[axis] = side == 0 ? low[axis] : high[axis];
                    p[u] = i;
                    p[v] = j;
                    ++all;
                    good += section.getVoxel(p[0], p[1], p[2]).Normal == expected ? 1 : 0;
                }
        }
    return 100.0 * good / all;
}

void printAccuracy() {
    std::printf("Mean angle in degrees over the surface cells between the true normal and: the "
                "raw estimate (before the table), the stored table entry, the table's best "
                "entry.\n");
    std::printf("%-5s %-14s %6s %8s %8s %8s %8s %7s\n", "game", "shape", "radius", "cells", "raw",
                "stored", "best", "excess");
    for (uint8_t type : {kNormalsTypeTiberianSun, kNormalsTypeRedAlert2}) {
        const auto table = normalTableFor(type);
        const char* game = type == kNormalsTypeTiberianSun ? "ts" : "ra2";
        for (const Shape& shape : accuracyShapes()) {
            VoxelSection section;
            section.resizeGrid(shape.grid[0], shape.grid[1], shape.grid[2]);
            const auto cells = shape.make(section);
            for (int radius = 2; radius <= 7; ++radius) {
                computeNormals(section, table, radius);
                const normalshapes::Accuracy a = normalshapes::accuracy(section, table, cells);
                double raw = 0.0;
                for (const auto& c : cells) {
                    const ReferenceNormalSum sum =
                        referenceNormalSum(section, c.x, c.y, c.z, radius);
                    const NormalVector v{float(sum.sum[0]), float(sum.sum[1]), float(sum.sum[2])};
                    raw += sum.sum == std::array<int, 3>{}
                               ? 90.0
                               : normalshapes::angleDegrees(c.normal, v);
                }
                raw /= double(cells.size());
                std::printf("%-5s %-14s %6d %8zu %8.2f %8.2f %8.2f %7.2f\n", game,
                            shape.name.c_str(), radius, a.cells, raw, a.stored, a.best,
                            a.stored - a.best);
            }
        }
        for (int radius = 2; radius <= 7; ++radius)
            std::printf("%-5s box faces, cells >= 2 from edges with their axis entry, radius %d: "
                        "%.1f%%\n",
                        game, radius, boxFaceShare(table, radius));
    }
    std::printf("\n");
}

// ---- Speed --------------------------------------------------------------------------

// A document holding one 255^3 section: the template, resized.
struct Scene {
    VxlModel voxel;
    VoxelSection& section() { return *voxel.Sections.front(); }
};

std::unique_ptr<Scene> makeScene(const std::string& name) {
    auto scene = std::make_unique<Scene>();
    const auto bytes = templateVxl();
    (void)scene->voxel.loadFromBytes(bytes.data(), bytes.size(), "template.vxl");
    VoxelSection& section = scene->section();
    section.resizeGrid(255, 255, 255);
    section.Tailer.NormalsType = kBenchType;
    if (name == "B255") {
        for (int x = 0; x < 255; ++x)
            for (int y = 0; y < 255; ++y)
                section.fillColumn(x, y, 0, 254, kUsedBit | 40u << 8);
    } else {
        normalshapes::sphere(section, 127.0);
    }
    return scene;
}

Scene& scene(const std::string& name) {
    static std::map<std::string, std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene>& slot = scenes[name];
    if (!slot) {
        for (auto& [other, kept] : scenes)
            kept.reset(); // one big grid at a time
        slot = makeScene(name);
    }
    return *slot;
}

std::string benchFile(const std::string& name) {
    return "/tmp/kvadrel-bench-normals-" + std::to_string(getpid()) + "-" + name;
}

void normalsProduction(benchmark::State& state, const std::string& name, int threads) {
    VoxelSection& section = scene(name).section();
    for (auto _ : state)
        computeNormals(section, normalTableFor(kBenchType), defaultNormalRadius(kBenchType),
                       threads);
}

void normalsReference(benchmark::State& state, const std::string& name) {
    VoxelSection& section = scene(name).section();
    for (auto _ : state)
        referenceComputeNormals(section, normalTableFor(kBenchType),
                                defaultNormalRadius(kBenchType));
}

// What both exports write: the document through the safe save.
void exportSave(benchmark::State& state, const std::string& name) {
    VxlModel& voxel = scene(name).voxel;
    const std::string path = benchFile(name + ".vxl");
    for (auto _ : state)
        if (!saveVoxelFile(voxel, QString::fromStdString(path)))
            state.SkipWithError("save failed");
    std::remove(path.c_str());
}

// The editor's whole export command (buildGrid, RefreshAll, the save) of a
// project after New at 255^3: for B255 one cube over the grid; for S255 one
// cube per column of the ball, spanning the column's cells of the ball.
void exportCommand(benchmark::State& state, const std::string& name) {
    BenchDialogs dialogs;
    EditorCore core(dialogs);
    CubeList cubes;
    const auto addCube = [&cubes](int x1, int y1, int z1, int x2, int y2, int z2) {
        Cube c;
        c.X1 = x1, c.Y1 = y1, c.Z1 = z1, c.X2 = x2, c.Y2 = y2, c.Z2 = z2;
        c.Colour = 40;
        c.Draw = 1;
        cubes.Cubes.push_back(c);
    };
    if (name == "B255") {
        addCube(0, 0, 0, 254, 254, 254);
    } else {
        // The cells whose centre lies in the ball, as normalshapes::sphere.
        const double centre = 127.5, radius = 127.0;
        for (int x = 0; x < 255; ++x)
            for (int y = 0; y < 255; ++y) {
                const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
                int z0 = -1, z1 = -1;
                for (int z = 0; z < 255; ++z) {
                    const double dz = z + 0.5 - centre;
                    if (dx * dx + dy * dy + dz * dz <= radius * radius) {
                        z0 = z0 < 0 ? z : z0;
                        z1 = z;
                    }
                }
                if (z0 >= 0)
                    addCube(x, y, z0, x, y, z1);
            }
    }
    if (!core.files().openProjectBytes(name + ".svxl", writeProjectFile(cubes, 255, 255, 255)))
        state.SkipWithError("open failed");
    const std::string path = benchFile(name + "-export.vxl");
    for (auto _ : state)
        if (!core.files().exportFor(
                kBenchType == kNormalsTypeTiberianSun ? Game::TiberianSun : Game::RedAlert2, path))
            state.SkipWithError("export failed");
    std::remove(path.c_str());
}

// The scene's document as a file, written once for the file benchmarks.
std::string sceneFile(const std::string& name) {
    const std::string path = benchFile(name + "-in.vxl");
    static std::map<std::string, bool> written;
    if (!written[name]) {
        if (!saveVoxelFile(scene(name).voxel, QString::fromStdString(path)))
            return {};
        written[name] = true;
    }
    return path;
}

// What kvadrel-cli normals does after it has started: the file read once,
// its normal bytes patched where they are, the bytes safely saved.
void fileNormals(benchmark::State& state, const std::string& name) {
    const std::string in = sceneFile(name);
    const std::string out = benchFile(name + "-normals.vxl");
    for (auto _ : state) {
        HugePageBytes bytes = readVxlFileBytes(in);
        VxlNormalsPatch patch;
        if (!patch.read(bytes)) {
            state.SkipWithError("read failed");
            break;
        }
        std::vector<SectionNormalsChoice> choices(patch.sectionCount(),
                                                  {kBenchType, defaultNormalRadius(kBenchType)});
        patch.patchInPlace(bytes, choices);
        safeSave(QString::fromStdString(out), bytes);
    }
    std::remove(out.c_str());
}

// The plain way to the same bytes: load the document, compute, write.
void fileNormalsPlain(benchmark::State& state, const std::string& name) {
    const std::string in = sceneFile(name);
    const std::string out = benchFile(name + "-plain.vxl");
    for (auto _ : state) {
        VxlModel voxel;
        if (!voxel.loadFromFile(in)) {
            state.SkipWithError("load failed");
            break;
        }
        for (auto& section : voxel.Sections)
            computeNormals(*section, normalTableFor(kBenchType), defaultNormalRadius(kBenchType));
        if (!saveVoxelFile(voxel, QString::fromStdString(out)))
            state.SkipWithError("save failed");
    }
    std::remove(out.c_str());
}

struct Row {
    std::string scene, production, onePass, reference, save, command, file, filePlain;
};
std::vector<Row> g_rows;

std::string add(const std::string& name, std::function<void(benchmark::State&)> run,
                bool once = false) {
    auto* b = benchmark::RegisterBenchmark(name.c_str(), run);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
    if (once)
        b->Iterations(1)->Repetitions(1);
    return name;
}

void registerAll() {
    for (const std::string name : {"B255", "S255"}) {
        Row row;
        row.scene = name;
        row.production = add("Normals/Production/" + name,
                             [name](benchmark::State& s) { normalsProduction(s, name, 0); });
        row.onePass = add("Normals/OneThread/" + name,
                          [name](benchmark::State& s) { normalsProduction(s, name, 1); });
        row.save =
            add("Export/SaveToFile/" + name, [name](benchmark::State& s) { exportSave(s, name); });
        row.reference = add(
            "Normals/Reference/" + name, [name](benchmark::State& s) { normalsReference(s, name); },
            true);
        row.command =
            add("Export/Command/" + name, [name](benchmark::State& s) { exportCommand(s, name); });
        row.file =
            add("File/Normals/" + name, [name](benchmark::State& s) { fileNormals(s, name); });
        row.filePlain = add("File/LoadComputeWrite/" + name,
                            [name](benchmark::State& s) { fileNormalsPlain(s, name); });
        g_rows.push_back(row);
    }
}

class TableReporter : public MedianReporter {
public:
    void printTable() const {
        std::printf("\nMedians in ms. normals: computeNormals (all hardware threads, one thread); "
                    "export: SaveToFile through the safe save, and the editor's whole export "
                    "command; reference: the plain reference computation.\n");
        std::printf("%-6s %10s %10s %10s %10s %10s %14s %14s %17s\n", "scene", "normals",
                    "1 thread", "save", "command", "reference", "normals/save", "normals/cmd",
                    "reference/normals");
        for (const Row& row : g_rows) {
            const double p = time(row.production), one = time(row.onePass), s = time(row.save),
                         c = time(row.command), l = time(row.reference);
            const auto ratio = [](double a, double b) { return a < 0 || b < 0 ? -1.0 : a / b; };
            std::printf("%-6s %10.1f %10.1f %10.1f %10.1f %10.1f %14.2f %14.2f %17.1f\n",
                        row.scene.c_str(), p, one, s, c, l, ratio(p, s), ratio(p, c), ratio(l, p));
        }
        std::printf("\nMedians in ms. file: the normals command's work on the scene's export "
                    "(read, patch in place, safe save); plain: load, computeNormals, write.\n");
        std::printf("%-6s %10s %10s %10s %14s\n", "scene", "file", "plain", "command",
                    "file/command");
        for (const Row& row : g_rows) {
            const double f = time(row.file), plain = time(row.filePlain), c = time(row.command);
            std::printf("%-6s %10.1f %10.1f %10.1f %14.2f   plain/file %.1f\n", row.scene.c_str(),
                        f, plain, c, c < 0 || f < 0 ? -1.0 : f / c,
                        f <= 0 || plain < 0 ? -1.0 : plain / f);
        }
        std::printf("(-1: not measured)\n");
    }
};

// Peak resident memory of a child that fills the B255 grid and then computes
// its normals: the growth during the computation is what it needs above the
// grid.
void reportMemory() {
    const pid_t child = fork();
    if (child == 0) {
        VoxelSection section;
        section.resizeGrid(255, 255, 255);
        for (int x = 0; x < 255; ++x)
            for (int y = 0; y < 255; ++y)
                section.fillColumn(x, y, 0, 254, kUsedBit | 40u << 8);
        section.usedMasks();
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        computeNormals(section, normalTableFor(kBenchType), defaultNormalRadius(kBenchType));
        getrusage(RUSAGE_SELF, &after);
        std::printf("Memory: peak resident %.1f MB with the B255 grid, %.1f MB after computing "
                    "its normals (%.1f MB above the grid)\n\n",
                    before.ru_maxrss / 1024.0, after.ru_maxrss / 1024.0,
                    (after.ru_maxrss - before.ru_maxrss) / 1024.0);
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

} // namespace

int main(int argc, char** argv) {
    bool accuracyOnly = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--accuracy") == 0) {
            accuracyOnly = true;
            std::memmove(argv + i, argv + i + 1, sizeof(char*) * std::size_t(argc - i));
            --argc;
            --i;
        }
    if (accuracyOnly) {
        printAccuracy();
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    reportMemory();
    QGuiApplication app(argc, argv);
    registerAll();
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printTable();
    for (const std::string name : {"B255", "S255"})
        std::remove(benchFile(name + "-in.vxl").c_str());
    benchmark::Shutdown();
    return 0;
}
