// The palette panel and the game's look of a model: the active colour, the
// palette file, "Compute Normals" of the exports, the preview's "Lighting"
// and the "Palette" menu.

#include "EditorCore.h"

#include "UserSettings.h"

#include <Errors.h>

#include <QFileInfo>
#include <QString>

// ---- Compute Normals ---------------------------------------------------------------

void ColourCommands::setComputeNormals(bool on) {
    m_core.runCommand([&] {
        // The choice is stored as soon as it changes, so loadComputeNormalsSetting reads it back
        // in a later run. The preview is redrawn only while the game view is on.
        m_computeNormals = on;
        storeComputeNormals(on);
        if (m_core.m_preview.gameView().on())
            m_core.m_preview.repaint(); // lit by the normals the export writes
    });
}

void ColourCommands::loadComputeNormalsSetting() {
    m_computeNormals = storedComputeNormals();
}

ExportNormals ColourCommands::exportNormals() const {
    return ExportNormals{m_computeNormals, 0, importedNormals()};
}

// ---- Lighting -------------------------------------------------------------------------

void ColourCommands::setLighting(PreviewLighting lighting) {
    m_core.runCommand([&] { m_core.m_preview.setLighting(lighting); });
}

// ---- Palette ---------------------------------------------------------------------------

bool ColourCommands::loadGamePalette(std::optional<std::string> path) {
    if (!path) {
        FileDialogRequest request;
        request.Filter = kGamePaletteFilter;
        request.Title = "Load Game Palette";
        path = m_core.m_dialogs.chooseOpenFile(request);
    }
    // With no path after the dialog, && yields false before runCommand is entered, so the palette
    // and its revision stay untouched.
    return path && m_core.runCommand([&] {
        // Read and checked in full before the palette changes.
        const GamePalette colours = loadGamePaletteFile(*path);
        applyGamePalette(colours, m_core.m_palette);
        // The name is kept only after the colours are in m_palette, because the "Palette" menu
        // checks and captions its items by it.
        m_gamePaletteFile = *path;
        m_core.paletteColoursChanged();
    });
}

std::string ColourCommands::gamePaletteName() const {
    return QFileInfo(QString::fromStdString(m_gamePaletteFile)).fileName().toStdString();
}

void ColourCommands::useDefaultPalette() {
    m_core.runCommand([&] {
        // Only the first kVoxelColours entries are put back; entries beyond them keep what they
        // hold.
        std::copy_n(m_core.m_defaultPalette.begin(), kVoxelColours, m_core.m_palette.begin());
        m_gamePaletteFile.clear();
        m_core.paletteColoursChanged();
    });
}

// Call this after m_palette has been written. Setting the same active index again derives the
// swatch from the entry's new colour, which would otherwise still show the old one.
void EditorCore::paletteColoursChanged() {
    ++m_paletteRevision;
    colours().setActiveColour(m_activeColour);
    refreshAll();
    repaintPalette();
}

int32_t ColourCommands::activeColour() const {
    return m_core.m_activeColour;
}

// ---- The palette panel ---------------------------------------------------------------

bool ColourCommands::loadPaletteFile(const std::string& path) {
    return m_core.runCommand([&] { m_core.loadPalette(path); });
}

void ColourCommands::setActiveColour(int32_t index) {
    m_core.m_activeColour = index;
    // The range is tested before the cast, since -1 as a size_t would index far past the palette.
    // An index outside it gives a default colour, while the label still gets the index as passed.
    const PaletteColour colour = index >= 0 && index < static_cast<int32_t>(kPaletteEntries)
                                     ? m_core.m_palette[static_cast<std::size_t>(index)]
                                     : PaletteColour{};
    // The swatch is a stored copy, greyed or not by m_editable at this moment; it does not follow
    // a later change of that flag by itself.
    m_core.m_swatch = m_core.m_editable ? colour : greyColour(colour);
    m_core.m_swatchLabel = activeColourLabel(index);
    m_core.repaintPalette();
}

void ColourCommands::pickPaletteColour(int32_t x, int32_t y, int32_t panelWidth,
                                       int32_t panelHeight) {
    if (!m_core.m_editable)
        return;
    setActiveColour(palettePickIndex(x, y, panelWidth, panelHeight));
    m_core.notify(EditorChange::Controls);
}

PaletteColour ColourCommands::paletteCellColour(int index) const {
    // Out-of-range cells are clamped here rather than blanked: 300 paints as entry 255, -1 as
    // entry 0.
    const PaletteColour colour =
        m_core.m_palette[static_cast<std::size_t>(std::clamp(index, 0, 255))];
    return m_core.m_editable ? colour : greyColour(colour);
}
