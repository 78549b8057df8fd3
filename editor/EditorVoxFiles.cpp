// MagicaVoxel's files in the editor: File > "Import VXL..." (and a drop or the
// command line) of a "*.vox" file, and File > Export > "MagicaVoxel (*.vox)".

#include "EditorCore.h"

#include "VoxExport.h"
#include "VoxImport.h"

#include <Errors.h>

#include <QFileInfo>
#include <QString>

#include <algorithm>

namespace {

// Entries 0..255 of the palette in use.
GamePalette voxelColours(const PaletteTable& palette) {
    GamePalette colours{};
    std::copy_n(palette.begin(), colours.size(), colours.begin());
    return colours;
}

} // namespace

bool EditorCore::importVoxAt(const std::string& path) {
    bool imported = false;
    runCommand([&] {
        // The file is read and every model's cubes worked out before the
        // current project changes.
        const VoxContents file = readVoxForImport(path);
        VoxImportResult result = importVox(file, voxelColours(m_palette), VoxColours::Match);
        openContents(importedProjectName(path), std::move(result.Contents));
        m_unwrittenFolder = QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
        markSaved();
        imported = true;
        MessageBoxRequest request;
        request.Text = "Imported " + std::to_string(file.Models.size()) +
                       (file.Models.size() == 1 ? " model" : " models") + ". " +
                       (result.DefaultPalette
                            ? "The file has no palette: its colours are MagicaVoxel's default "
                              "palette. "
                            : "") +
                       describeColourReport(result.Colours);
        request.Caption = "Kvadrel";
        request.Icon = MessageIcon::Information;
        m_dialogs.showMessageBox(request);
    });
    return imported;
}

void EditorCore::exportVox() {
    if (!m_editable)
        return;
    const FileDialogRequest request =
        fileRequest(kMagicaVoxelFilter, "vox", "Export for MagicaVoxel", true);
    const std::optional<std::string> path = m_dialogs.chooseExportFile(request);
    if (path)
        exportVoxTo(*path);
}

bool EditorCore::exportVoxTo(const std::string& path) {
    bool exported = false;
    runCommand([&] {
        if (!m_project.loaded())
            throw IoError("There is no voxel to export");
        m_project.build();
        refreshAll();
        const VoxExportResult result = writeVoxFile(m_project, voxelColours(m_palette), path);
        exported = true;
        if (result.RecolouredCells > 0) {
            MessageBoxRequest request;
            request.Text = recolouredWarning(result.RecolouredCells);
            request.Caption = "Kvadrel";
            request.Icon = MessageIcon::Warning;
            m_dialogs.showMessageBox(request);
        }
    });
    return exported;
}
