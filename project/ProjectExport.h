#pragma once

// Exporting a project file as a VXL file without a window: the project is
// opened on the built-in template and exported as File > Open then
// File > Export do, so the bytes are exactly those the editor writes.

#include "VoxelProject.h"

#include <exception>
#include <optional>
#include <string>

// Returns nothing on success, or the message the editor would have shown
// (on one line). The target is replaced only when every byte was written.
// A non-empty hvaPath also writes the motion file there, with the VXL file
// as one step (writeModel): neither changes unless both are
// written. Without a game, an imported project is written for the game whose
// normals its file holds (ProjectSections::importedGame) and any other for Red
// Alert 2. normals chooses the normal bytes written (ExportNormals.h);
// without a choice, an imported project keeps its imported normals
// (Imported) and any other writes all 0, as the editor writes them while
// "Compute Normals" is off.
std::optional<std::string> exportProjectFile(const std::string& projectPath,
                                             const std::string& vxlPath, std::optional<Game> game,
                                             const std::string& hvaPath = {},
                                             std::optional<ExportNormals> normals = {});

// The motion file an export writes beside the VXL file at path: the same
// folder and base name with ".hva" ("/mods/htnk.vxl" gives "/mods/htnk.hva").
std::string motionFileFor(const std::string& vxlPath);

// Opens the project file at path on the built-in template, without slice
// views. Throws IoError "Could not open the project "<path>": <cause>" when
// it cannot be read, FileRefused as readProject does when it is refused.
VoxelProject openProjectFile(const std::string& path);

// The message the editor shows for a failure of opening or exporting, on one
// line: "Debug: <text>" for the VXL reader's and writer's failures, "Out of
// memory." when memory ran out, otherwise the text with a closing full stop.
std::string failureReport(const std::exception& error);
