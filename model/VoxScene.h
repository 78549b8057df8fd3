#pragma once

// The scene of a "*.vox" file: its transform, group and shape nodes, and the
// place and name each model takes from them.

#include "VoxFormat.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct VoxNode {
    enum class Kind : uint8_t { Transform, Group, Shape };
    Kind Type = Kind::Transform;
    std::string Name;              // a transform's "_name"
    VoxPlace Place;                // a transform's first frame
    std::vector<int32_t> Children; // nodes; a shape's models
};

// Nodes by id.
using VoxNodes = std::map<int32_t, VoxNode>;

// Walks the scene from node 0 and returns every placement of a model (depth
// first, children in order), the transforms above it composed, followed by
// one placement of each model no shape shows, at its own name and place.
// Each model takes the name and place of its first placement. Nodes that
// are missing, or reached a second time, are passed over. Throws
// std::range_error when the composed translation leaves +-2^30.
std::vector<VoxPlacement> placeModels(const VoxNodes& nodes, std::vector<VoxModel>& models);

// The place of child seen from parent's frame.
VoxPlace composePlaces(const VoxPlace& parent, const VoxPlace& child);
