#pragma once

// Importing MagicaVoxel's "*.vox" files as projects: every placement of a
// model in the file's scene a section (the models in file order, each
// model's placements in scene order), its voxels turned into cubes by the
// same cover as a VXL section's cells (exact cells), placed as the scene
// places it, its colours matched to the project's palette or kept as
// indices; or the whole scene flattened into one section (VoxFlatten.h).
//
// A section's placement: scale s (the scale a new section gets), bounds
// -(size / 2) (rounded down) to that plus the size, so cell c stands at
// c - size / 2 in the section's cells; the transform (and the one frame of
// motion) the model's turn with the translation T / s, so that the model
// stands at turn * (c - size / 2) + T, where MagicaVoxel shows it. The axes
// stay MagicaVoxel's: x, y, z with z up.

#include "GamePalette.h"
#include "ProjectErrors.h"
#include "ProjectFile.h"

#include <SectionCover.h>
#include <VoxFormat.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// How the voxels' colours become the project's.
enum class VoxColours : uint8_t {
    Match, // the nearest entry of the project's palette (ColourMatch.h)
    Keep,  // the index unchanged: the file's palette becomes the project's
};

// What the colour matching did, over the colours the voxels use.
struct VoxColourReport {
    std::size_t Colours = 0;      // distinct colour indices the voxels use
    std::size_t Exact = 0;        // of them, held exactly by the palette
    double LargestDifference = 0; // the largest colourDifference of the others
};

// How the scene's placements become sections.
enum class VoxSceneImport : uint8_t {
    Sections, // every placement a section of its own, at most kMaxSections
    Flatten,  // every placement merged into one section, later ones over earlier
};

struct VoxImportResult {
    ProjectFileContents Contents; // one section per placement (or one), one frame of motion
    VoxColourReport Colours;
    bool DefaultPalette = false; // the file has no palette: MagicaVoxel's default was used
    std::size_t Models = 0;      // the file's models
    std::size_t Placements = 0;  // their placements in the scene
    bool Flattened = false;
};

// A scene of more placements than a project holds sections, imported as
// sections; what() gives the counts and points at "Flatten the scene".
class VoxTooManyPlacements : public ImportRefused {
public:
    VoxTooManyPlacements(std::size_t models, std::size_t placements);
    std::size_t Models, Placements;
};
// The refusal's text, pointing at flatten (the editor's check, the CLI's
// option): "The scene places M models P times; a project holds at most 64
// sections. Import it with FLATTEN to merge every placement into one
// section. Nothing was imported."
std::string tooManyPlacementsText(std::size_t models, std::size_t placements,
                                  const std::string& flatten);

// Whether the path names a .vox file (by its extension, in any case).
bool isVoxPath(const std::string& path);

// The file's contents. Throws IoError with the system's reason when it
// cannot be read, FileRefused "<path> is not a MagicaVoxel model (<reason>)"
// when readVox refuses it.
VoxContents readVoxForImport(const std::string& path);
VoxContents decodeVoxForImport(std::span<const uint8_t> bytes, const std::string& path);

// The project of every placement of the file's models (or of the flattened
// scene). Later placements of a model are named after it with " 2", " 3"...
// palette is the project's (entries 0..255), used with VoxColours::Match.
// Throws ImportRefused naming the model when one would need more than
// maxCubes cubes, VoxTooManyPlacements for more than kMaxSections
// placements as sections, and ImportRefused when a flattened scene does not
// fit one section (VoxFlatten.h).
VoxImportResult importVox(const VoxContents& file, const GamePalette& palette, VoxColours colours,
                          VoxSceneImport scene = VoxSceneImport::Sections,
                          std::size_t maxCubes = kMaxCoverBoxes);

// The import's line: "Imported M models in P placements." (", flattened
// into one section" before the full stop when flattened).
std::string describeVoxImport(const VoxImportResult& result);

// The file's palette (MagicaVoxel's default without one) as entries
// 0..255 of a project's palette: index i takes entry i - 1, index 0 black.
GamePalette voxPaletteAsProjectPalette(const VoxContents& file);

// The report's line: "N of M colours matched exactly; the largest
// difference is D (OKLab x 100)."
std::string describeColourReport(const VoxColourReport& report);
