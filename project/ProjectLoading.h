#pragma once

// Reading a project file's bytes and the built-in template a project is
// opened on.

#include "ProjectFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

class VoxelProject;
class VxlModel;

// Where the built-in template is decoded from.
enum class TemplateSource : uint8_t { Memory, TemporaryFile };

// Checks a project file's bytes as read from path. Throws FileRefused
// "<path> is not a Kvadrel project (<cause>)" when they are refused, and
// "<path> is a voxel model, not a project" for a model's bytes.
ProjectFileContents readProject(std::span<const uint8_t> bytes, const std::string& path);

// The built-in template decoded into a new document with at least one
// section: from memory, or from a temporary file (TempFile.h) as the
// editor's New and Open do. Throws VxlFailure when the decoder stops,
// IoError "The built-in template could not be loaded" when it gives no
// loaded section, and IoError when the temporary file cannot be made.
std::unique_ptr<VxlModel> templateDocument(TemplateSource source = TemplateSource::Memory);
// The same, handing the document to use; a temporary file still exists
// while use runs (New shows the template then).
void useTemplateDocument(TemplateSource source,
                         const std::function<void(std::unique_ptr<VxlModel>)>& use);

// A project of the bytes on the built-in template, built, with no slice
// views and no undo step. Throws as readProject does.
VoxelProject projectFromBytes(std::span<const uint8_t> bytes, const std::string& path);
// The same for writing only: the section holds its records but no cells
// until something builds it; writeVxl composes each column from the cube
// list as it writes it, so the grid is never held whole.
VoxelProject projectForExport(std::span<const uint8_t> bytes, const std::string& path);
