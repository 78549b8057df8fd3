// The editor's commands for the game's look of a model: "Compute Normals"
// of the exports, the preview's "Lighting" and the "Palette" menu.

#include "EditorCore.h"

#include "UserSettings.h"

#include <Errors.h>

#include <QFileInfo>
#include <QString>

// ---- Compute Normals ---------------------------------------------------------------

void ColourCommands::setComputeNormals(bool on) {
    m_core.runCommand([&] {
        m_computeNormals = on;
        // Stored at once, so that loadComputeNormalsSetting can read the choice back.
        storeComputeNormals(on);
        if (m_core.m_preview.gameView().on())
            m_core.m_preview.repaint(); // lit by the normals the export writes
    });
}

// Sets the field directly instead of calling setComputeNormals, which would write the setting back
// and might repaint.
void ColourCommands::loadComputeNormalsSetting() {
    m_computeNormals = storedComputeNormals();
}

// Asks importedNormals() rather than the switch itself, which counts only while the project is an
// imported one.
ExportNormals ColourCommands::exportNormals() const {
    return ExportNormals{m_computeNormals, 0, importedNormals()};
}

// ---- Lighting -------------------------------------------------------------------------

void ColourCommands::setLighting(PreviewLighting lighting) {
    m_core.runCommand([&] { m_core.m_preview.setLighting(lighting); });
}

// ---- Palette ---------------------------------------------------------------------------

bool ColourCommands::loadGamePalette(std::optional<std::string> path) {
    // Asks only when the caller gave no path. A cancelled dialog leaves path empty, and the result
    // is false without a command being run.
    if (!path) {
        FileDialogRequest request;
        request.Filter = kGamePaletteFilter;
        request.Title = "Load Game Palette";
        path = m_core.m_dialogs.chooseOpenFile(request);
    }
    return path && m_core.runCommand([&] {
        // Read and checked in full before the palette changes.
        const GamePalette colours = loadGamePaletteFile(*path);
        applyGamePalette(colours, m_core.m_palette);
        // Reached only once the file has loaded, so after a failed load the name still matches the
        // palette in use.
        m_gamePaletteFile = *path;
        m_core.paletteColoursChanged();
    });
}

std::string ColourCommands::gamePaletteName() const {
    return QFileInfo(QString::fromStdString(m_gamePaletteFile)).fileName().toStdString();
}

void ColourCommands::useDefaultPalette() {
    m_core.runCommand([&] {
        // Copies into the existing palette, writing its first kVoxelColours entries only.
        std::copy_n(m_core.m_defaultPalette.begin(), kVoxelColours, m_core.m_palette.begin());
        m_gamePaletteFile.clear();
        m_core.paletteColoursChanged();
    });
}

void EditorCore::paletteColoursChanged() {
    ++m_paletteRevision;
    // The index stays the same but its colour may not, so it is set again.
    colours().setActiveColour(m_activeColour);
    refreshAll();
    repaintPalette();
}

int32_t ColourCommands::activeColour() const {
    return m_core.m_activeColour;
}
