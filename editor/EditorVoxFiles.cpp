// MagicaVoxel's files in the editor: File > "Import VXL..." (and a drop or the
// command line) of a "*.vox" file, and File > Export > "MagicaVoxel (*.vox)".

#include "EditorCore.h"

#include "VoxExport.h"
#include "VoxImport.h"

#include <Errors.h>
#include <VoxFormat.h>

#include <QFileInfo>
#include <QString>

#include <algorithm>

namespace {

// Entries 0..255 of the palette in use.
GamePalette voxelColours(const PaletteTable& palette) {
    GamePalette colours{};
    // The count comes from the destination, so the palette must hold at least that many entries;
    // any beyond them are left out.
    std::copy_n(palette.begin(), colours.size(), colours.begin());
    return colours;
}

} // namespace

// Everything that can refuse or be cancelled comes before openContents, so a return of false from
// the scene question or from a refused import leaves the open project as it was.
bool EditorCore::importVoxAt(const std::string& path) {
    return runCommand([&] {
        // The file is read, the scene's question answered and every model's
        // cubes worked out before the current project changes.
        const VoxContents file = readVoxForImport(path);
        const std::optional<VoxSceneImport> scene = askVoxScene(path, file);
        // The question was cancelled: leave without a message.
        if (!scene)
            return false;
        VoxImportResult result;
        try {
            result = importVox(file, voxelColours(m_palette), VoxColours::Match, *scene);
        } catch (const ImportRefused& refused) {
            // ImportRefused is caught here to put the path in front of its reason; other
            // exceptions pass on to runCommand.
            showWarning(path + ": " + refused.what());
            return false;
        }
        openContents(importedProjectName(path), std::move(result.Contents));
        // These follow openContents because they describe the newly opened project: the folder of
        // its source file, and the path that replacedBy later compares with a chosen target.
        m_unwrittenFolder = QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
        m_importedFrom = path;
        // A fresh import counts as having no unsaved changes, although no project file has been
        // written for it.
        markSaved();
        MessageBoxRequest request;
        request.Text = describeVoxImport(result) + " " +
                       (result.DefaultPalette
                            ? "The file has no palette: its colours are MagicaVoxel's default "
                              "palette. "
                            : "") +
                       describeColourReport(result.Colours);
        request.Caption = "Kvadrel";
        request.Icon = MessageIcon::Information;
        m_dialogs.showMessageBox(request);
        return true;
    });
}

std::optional<VoxSceneImport> EditorCore::askVoxScene(const std::string& path,
                                                      const VoxContents& file) {
    // With no placement or just one there is nothing to choose between, so no dialog appears and
    // the model comes in as sections.
    if (file.Placements.size() <= 1)
        return VoxSceneImport::Sections;
    VoxSceneRequest request;
    request.FileName = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    request.Models = file.Models.size();
    request.Placements = file.Placements.size();
    // Set when the scene has more placements than a project can have sections. Exactly
    // kMaxSections placements still fit, so the comparison is strict.
    request.Flatten = file.Placements.size() > kMaxSections;
    const std::optional<bool> flatten = m_dialogs.askVoxScene(request);
    // An empty optional means cancelled, while a held false means separate sections; testing
    // *flatten alone would mix the two up.
    if (!flatten)
        return std::nullopt;
    return *flatten ? VoxSceneImport::Flatten : VoxSceneImport::Sections;
}

// A path that is passed in skips the dialog, and with it the question about replacing a file that
// chooseFileToWrite asks. A cancelled dialog returns false before any command runs.
bool ProjectFiles::exportVox(std::optional<std::string> path) {
    if (!m_core.m_editable)
        return false;
    if (!path)
        path = m_core.m_dialogs.chooseExportFile(
            m_core.fileRequest(kMagicaVoxelFilter, "vox", "Export for MagicaVoxel", true));
    return path && m_core.runCommand([&] {
        if (!m_core.m_project.loaded())
            throw IoError("There is no voxel to export");
        // The project is built and the window refreshed before writing, so the file is made from
        // the built state and the views show that same state.
        m_core.m_project.build();
        m_core.refreshAll();
        const VoxExportResult result =
            writeVoxFile(m_core.m_project, voxelColours(m_core.m_palette), *path);
        // The file is already written at this point: the box reports changed colours and does not
        // offer to stop the export.
        if (result.RecolouredCells > 0) {
            MessageBoxRequest request;
            request.Text = recolouredWarning(result.RecolouredCells);
            request.Caption = "Kvadrel";
            request.Icon = MessageIcon::Warning;
            m_core.m_dialogs.showMessageBox(request);
        }
    });
}
