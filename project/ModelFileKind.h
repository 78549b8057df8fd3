#pragma once

// What a file is by its first bytes, whatever its name: a VXL model starts
// with "Voxel Animation" and a zero byte, a MagicaVoxel model with "VOX ".
// No project can start with either: read as a cube count, they announce
// hundreds of millions of cubes.

#include <cstdint>
#include <span>
#include <string>

enum class ModelFileKind : uint8_t { NoModel, Vxl, Vox };

ModelFileKind modelFileKind(std::span<const uint8_t> bytes);
// The kind of the file at path by its first bytes; NoModel when it cannot
// be read.
ModelFileKind modelFileKindAt(const std::string& path);
