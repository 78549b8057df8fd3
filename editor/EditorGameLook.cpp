// The editor's commands for the game's look of a model: "Compute Normals"
// of the exports, the preview's "Lighting" and the "Palette" menu.

#include "EditorCore.h"

#include "UserSettings.h"

#include <Errors.h>

#include <QFileInfo>
#include <QString>

// ---- Compute Normals ---------------------------------------------------------------

void EditorCore::setComputeNormals(bool on) {
    runCommand([&] {
        m_computeNormals = on;
        storeComputeNormals(on);
        if (m_preview.gameView().on())
            m_preview.repaint(); // lit by the normals the export writes
    });
}

void EditorCore::loadComputeNormalsSetting() {
    m_computeNormals = storedComputeNormals();
}

ExportNormals EditorCore::exportNormals() const {
    return ExportNormals{m_computeNormals, 0, importedNormals()};
}

// ---- Lighting -------------------------------------------------------------------------

void EditorCore::setLighting(PreviewLighting lighting) {
    runCommand([&] { m_preview.setLighting(lighting); });
}

// ---- Palette ---------------------------------------------------------------------------

void EditorCore::loadGamePalette() {
    FileDialogRequest request;
    request.Filter = kGamePaletteFilter;
    request.Title = "Load Game Palette";
    const std::optional<std::string> path = m_dialogs.chooseOpenFile(request);
    if (path)
        loadGamePaletteFile(*path);
}

bool EditorCore::loadGamePaletteFile(const std::string& path) {
    bool loaded = false;
    runCommand([&] {
        // Read and checked in full before the palette changes.
        const GamePalette colours = ::loadGamePaletteFile(path);
        applyGamePalette(colours, m_palette);
        m_gamePaletteFile = path;
        paletteColoursChanged();
        loaded = true;
    });
    return loaded;
}

std::string EditorCore::gamePaletteName() const {
    return QFileInfo(QString::fromStdString(m_gamePaletteFile)).fileName().toStdString();
}

void EditorCore::useDefaultPalette() {
    runCommand([&] {
        std::copy_n(m_defaultPalette.begin(), kVoxelColours, m_palette.begin());
        m_gamePaletteFile.clear();
        paletteColoursChanged();
    });
}

void EditorCore::paletteColoursChanged() {
    ++m_paletteRevision;
    setActiveColour(m_activeColour);
    refreshAll();
    repaintPalette();
}
