#pragma once

// Reading and writing MagicaVoxel's "*.vox" files over bytes (the layout is
// in VoxFormat.h): no paths, no dialogs.

#include "VoxFormat.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The models, their places in the scene and the palette of the file's
// bytes. Everything is checked before it is trusted: every chunk inside its
// parent, every count within the bytes that hold it, sizes 1..255, at most
// kVoxMaxFileModels models, every voxel inside its model with a colour 1..255,
// every model's SIZE followed by its XYZI, every turn a turn. On refusal
// returns nothing and sets problem to the reason, a sentence that does not
// name the file (the caller knows it).
std::optional<VoxContents> readVox(std::span<const uint8_t> bytes, std::string& problem);

// The bytes of a file holding the models in order, each under a transform
// node of its name and place (a group of them under the root transform), and
// the palette (the default palette when contents has none), as version
// kVoxWrittenVersion. The models must be valid as readVox checks them; a
// model that is not is written as it is.
std::vector<uint8_t> writeVox(const VoxContents& contents);
