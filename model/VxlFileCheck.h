#pragma once

// Whether a file's bytes can be a VXL model at all, asked before the reader
// trusts them: a header whose counts are below zero or whose areas (section
// headers, bodies, tailers) pass the end of the file describes no model.
// Such a file is "cut short" when it starts with the VXL magic ("Voxel
// Animation" and a zero byte) and its counts are not negative, so that only
// its end is missing; any other is "not a Tiberian Sun or Red Alert 2 voxel
// model" (another game's .vxl, a .vox file, text). A header that fits the
// file is left to the reader, which reads the magic through unchecked.

#include "Errors.h"

#include <cstdint>
#include <span>
#include <string>

enum class VxlFileFault : uint8_t { None, NotAModel, CutShort };

VxlFileFault checkVxlFile(std::span<const uint8_t> bytes);

// "<file> is not a Tiberian Sun or Red Alert 2 voxel model" or
// "<file> is cut short"; empty for VxlFileFault::None.
std::string vxlFileRefusal(const std::string& file, VxlFileFault fault);

// A file refused before it was read as a model; what() is vxlFileRefusal's
// text. Nothing was read into a document or written.
class VxlFileRefused : public FileRefused {
public:
    using FileRefused::FileRefused;
};

// Throws VxlFileRefused naming file when checkVxlFile finds a fault.
void requireVxlFile(std::span<const uint8_t> bytes, const std::string& file);
