#pragma once

// What a project writes: its project file, and the VXL and motion files an
// export makes of it. Each safe save replaces its target only when every
// byte was written (SafeSave.h).

#include "ExportNormals.h"
#include "Game.h"
#include "ImportedFile.h"
#include "ProjectSection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class VoxelProject;

// What a project file holds, copied out of a project: every section's
// records, cube list and frames (the import data shared, never changed), so
// that its bytes can be made on another thread while the project changes.
struct ProjectSnapshot {
    std::vector<ProjectSection> Sections;
    uint32_t Frames = 0;
    int32_t Current = 0;
    // The project file stores the sections' extension (VoxelProject's rule).
    bool StoreSections = false;
    std::optional<ImportedFile> File;
};
ProjectSnapshot projectSnapshot(const VoxelProject& project);

// The project file's bytes, and their safe save to path (IoError).
std::vector<uint8_t> projectBytes(const ProjectSnapshot& snapshot);
std::vector<uint8_t> projectBytes(const VoxelProject& project);
void saveProject(const VoxelProject& project, const std::string& path);

// Builds, stamps the game's normals type on every section and writes the
// document into memory. Throws IoError when there is nothing to export,
// VxlFailure when the writer stops. The normal bytes written are those of
// normals (ExportNormals.h; Imported takes each section's imported cells);
// the grids keep their own.
std::vector<uint8_t> exportBytes(VoxelProject& project, Game game, ExportNormals normals = {});
// The same safely to path, without building first: the grid as it stands,
// or, for a project opened for export, the cells composed from the list.
// Throws IoError also when the file cannot be written (the target is then
// untouched).
void writeVxl(VoxelProject& project, const std::string& path, Game game,
              ExportNormals normals = {});
// The VXL file and, with a non-empty hvaPath, the motion file beside it
// (motionBytes), written as one step: every byte of both is written before
// either target is replaced, and neither changes when either cannot be
// written (commitTogether). Throws as writeVxl does.
void writeModel(VoxelProject& project, const std::string& vxlPath, const std::string& hvaPath,
                Game game, ExportNormals normals = {});
// The normal bytes an export for game with normals writes for section index
// (exportNormalBytes, with the section's import data), one per cell of its
// grid, without building or changing anything.
std::vector<uint8_t> exportNormalBytes(const VoxelProject& project, int32_t index, Game game,
                                       ExportNormals normals);

// The motion file: every frame the project holds, each section at its
// transform; without frames one frame, every section at the identity. Its
// name field is name (cut to 15 bytes); an imported project writes the
// imported motion file's name field instead, and a section whose name is
// still the one it was imported with its imported name field, all 16 bytes
// as read.
std::vector<uint8_t> motionBytes(const VoxelProject& project, const std::string& name);
void exportMotion(const VoxelProject& project, const std::string& path);
