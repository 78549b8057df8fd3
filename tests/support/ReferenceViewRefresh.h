#pragma once

// The slice-view image computed the plain way: one ray per image cell, one
// GetVoxel per step, from the section's cursor in the view's direction. The
// reference for the view refresh in tests and benchmarks.

#include "SliceView.h"

#include <cstdint>
#include <vector>

class VoxelSection;

struct ReferenceViewImage {
    int32_t Depth = 0;             // the cursor on the view's axis
    std::vector<ViewPixel> Canvas; // Width columns of Height cells
};

// The image that view (its Orient, Dir, flips, Width, Height) shows of
// section with the section's current cells and cursor.
ReferenceViewImage referenceViewImage(const VoxelSection& section, const SliceView& view);
