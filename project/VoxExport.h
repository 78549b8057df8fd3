#pragma once

// Exporting a project as MagicaVoxel's "*.vox": every section a model in
// order, with its name, its cells as the VXL export builds them and its place
// in the scene; the palette's entries 1..255 as the file's colours, so that
// the import takes every colour back exactly. Placement is the inverse of
// VoxImport's: a section's cell c stands at turn * (Min + c) + t in its
// cells (its first motion frame, else its tailer's transform), which the
// model's turn and translation (rounded to whole voxels) give back when the
// turn is one of MagicaVoxel's; another transform is written without its
// turn.

#include "GamePalette.h"
#include "VoxelProject.h"

#include <VoxFormat.h>

#include <cstddef>
#include <optional>
#include <string>

struct VoxExportResult {
    VoxContents File;
    // Cells of colour 0, which a .vox file cannot hold: written with the
    // entry ColourMatch chooses for colour 0's colour.
    std::size_t RecolouredCells = 0;
};

// The file of the loaded project, every section built.
VoxExportResult voxExportOf(const VoxelProject& project, const GamePalette& palette);

// Writes the .vox file of the project through SafeSave. Throws IoError naming
// the file when it cannot be written.
VoxExportResult writeVoxFile(const VoxelProject& project, const GamePalette& palette,
                             const std::string& path);

// The CLI's export: the project file at projectPath opened and written as
// voxPath. Nothing on success (warning, when cells were recoloured, says how
// many), or the message the editor would have shown.
std::optional<std::string> exportProjectAsVox(const std::string& projectPath,
                                              const std::string& voxPath,
                                              const GamePalette& palette, std::string& warning);

// The warning for recoloured cells: "N cells of colour 0 ...".
std::string recolouredWarning(std::size_t cells);
