#pragma once

// Importing MagicaVoxel's "*.vox" files as projects: every model a section in
// file order, its voxels turned into cubes by the same cover as a VXL
// section's cells (exact cells), placed as the file's scene places it, its
// colours matched to the project's palette or kept as indices.
//
// A section's placement: scale s (the scale a new section gets), bounds
// -(size / 2) (rounded down) to that plus the size, so cell c stands at
// c - size / 2 in the section's cells; the transform (and the one frame of
// motion) the model's turn with the translation T / s, so that the model
// stands at turn * (c - size / 2) + T, where MagicaVoxel shows it. The axes
// stay MagicaVoxel's: x, y, z with z up.

#include "GamePalette.h"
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

struct VoxImportResult {
    ProjectFileContents Contents; // one section per model, one frame of motion
    VoxColourReport Colours;
    bool DefaultPalette = false; // the file has no palette: MagicaVoxel's default was used
};

// Whether the path names a .vox file (by its extension, in any case).
bool isVoxPath(const std::string& path);

// The file's contents. Throws IoError "Could not import "<path>": <reason>."
// when it cannot be read or readVox refuses it.
VoxContents readVoxForImport(const std::string& path);
VoxContents decodeVoxForImport(std::span<const uint8_t> bytes, const std::string& path);

// The project of every model of the file. palette is the project's
// (entries 0..255), used with VoxColours::Match. Throws ImportRefused naming
// the model when one would need more than maxCubes cubes.
VoxImportResult importVox(const VoxContents& file, const GamePalette& palette, VoxColours colours,
                          std::size_t maxCubes = kMaxCoverBoxes);

// The file's palette (MagicaVoxel's default without one) as entries
// 0..255 of a project's palette: index i takes entry i - 1, index 0 black.
GamePalette voxPaletteAsProjectPalette(const VoxContents& file);

// The report's line: "N of M colours matched exactly; the largest
// difference is D (OKLab x 100)."
std::string describeColourReport(const VoxColourReport& report);
