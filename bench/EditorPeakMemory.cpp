// The peak memory of the editor with S1 open and previewed.

#include "EditorScenes.h"

#include <QGuiApplication>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

// Measures the peak memory of one editor session in a forked child, so the benchmarks' own scenes
// stay out of the figure. The child opens a full 255^3 project, previews it, paints the three
// views and sends one line of text through a pipe. The parent waits for it and prints that line.
void reportEditorPeakMemory(int argc, char** argv) {
    int channel[2];
    if (pipe(channel) != 0)
        return;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        QGuiApplication app(argc, argv);
        BenchDialogs dialogs;
        auto core = std::make_unique<EditorCore>(dialogs);
        fillPalette(*core);
        core->preview().setViewSize(kPreviewSize, kPreviewSize);
        // S1 as a project file, opened as the user would.
        CubeList project;
        project.Cubes = {cube(0, 0, 0, 254, 254, 254, 40, true)};
        const std::string path = benchFile("memory.svxl");
        const auto bytes = writeProjectFile(project, 255, 255, 255);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        const bool opened = core->files().openProject(path);
        std::remove(path.c_str());
        core->refreshPreview();
        std::array<QImage, 3> images = viewImages(*core);
        paintViewsProduction(*core, images);
        rusage usage{};
        // On Linux ru_maxrss counts kilobytes, so dividing by 1024 gives megabytes.
        getrusage(RUSAGE_SELF, &usage);
        char text[160];
        const int n = std::snprintf(
            text, sizeof text, "%s: peak resident %.1f MB (%d used cells previewed)\n",
            opened ? "opened" : "NOT opened", double(usage.ru_maxrss) / 1024.0,
            core->preview().renderer().PointCount);
        (void)!write(channel[1], text, std::size_t(n));
        // _exit skips the exit handlers and the stdio buffers inherited from the parent, which
        // could otherwise be flushed twice.
        _exit(0);
    }
    // With its own write end still open, the parent would never see the end of the pipe if the
    // child wrote nothing.
    close(channel[1]);
    char text[160] = {};
    (void)!read(channel[0], text, sizeof text - 1);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    std::printf("Editor core with S1 opened, previewed at %dx%d and its views painted: %s",
                kPreviewSize, kPreviewSize, text);
}
