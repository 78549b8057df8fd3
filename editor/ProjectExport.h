#pragma once

// Exporting a project file as a VXL file without a window: an editor with
// scripted dialogs opens the project and runs the export command's body, so
// the bytes are exactly those the editor writes after File > Open and
// File > Export.

#include <cstdint>
#include <optional>
#include <string>

// Returns nothing on success, or the message the editor would have shown
// (on one line). The target is replaced only when every byte was written.
// A non-empty hvaPath also writes the motion file there, after the VXL file
// (as File > Export > Motion file does).
std::optional<std::string> exportProjectFile(const std::string& projectPath,
                                             const std::string& vxlPath, uint8_t normalsType,
                                             const std::string& hvaPath = {});
