#pragma once

// The palette panel, the game palettes and the game's look: the colour
// cubes are drawn with, the palette file and a game palette in place of its
// colours, the normals the exports write and the preview's lighting.

#include "ExportNormals.h"
#include "Palette.h"
#include "PreviewLighting.h"

#include <cstdint>
#include <optional>
#include <string>

class EditorCore;

class ColourCommands {
public:
    explicit ColourCommands(EditorCore& core) : m_core(core) {}

    // Returns false when the file was refused or could not be read (reported).
    bool loadPaletteFile(const std::string& path);
    void setActiveColour(int32_t index);
    // The colour new cubes are drawn with.
    int32_t activeColour() const;
    // A release of any button at (x, y) over a palette panel of that size.
    void pickPaletteColour(int32_t x, int32_t y, int32_t panelWidth, int32_t panelHeight);
    // The colour a palette panel cell is painted with (grey while not editable).
    PaletteColour paletteCellColour(int index) const;
    // File > Export > "Compute Normals": the exports write normals computed
    // from the model's shape (on) or all 0 (off, the default). Remembered
    // between runs (UserSettings.h); read when the window is shown.
    void setComputeNormals(bool on);
    void loadComputeNormalsSetting();
    bool computeNormals() const { return m_computeNormals; }
    ExportNormals exportNormals() const;
    // File > Export > "Imported" (an imported project only, on from its
    // import or opening): cells that still hold their imported colour keep
    // their imported normals, every other cell gets computed normals.
    void setImportedNormals(bool on);
    bool importedNormals() const;
    // The preview's "Lighting": Off, Tiberian Sun or Red Alert 2.
    void setLighting(PreviewLighting lighting);
    // "Palette" > "Load Game Palette...": asks for a *.pal file; its colours
    // replace entries 0..255 of the views, the palette panel and the preview.
    // A refused file is reported, naming it and the reason; the palette stays.
    bool loadGamePalette(std::optional<std::string> path = std::nullopt);
    // "Palette" > "Default Palette": entries 0..255 back to the palette file
    // loaded at start-up.
    void useDefaultPalette();
    // The game palette in use; empty for the default palette.
    const std::string& gamePaletteFile() const { return m_gamePaletteFile; }
    // Its file's name without the folder ("unittem.pal"), the caption of its
    // checked item in the "Palette" menu; empty for the default palette.
    std::string gamePaletteName() const;

private:
    friend class EditorCore;
    EditorCore& m_core;
    bool m_computeNormals = false;
    bool m_importedNormals = false;
    std::string m_gamePaletteFile;
};
