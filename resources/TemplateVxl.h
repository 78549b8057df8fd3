#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The built-in template VXL ("VXLDATA"): one section "DUMMY01" of
// 10 x 10 x 10 cells with four voxels of colour 252 at (0, 0, 4..7), normals
// type 4, and the template palette. Every new or opened project starts from
// it. The bytes are built once, on first use, from the records below.
inline constexpr std::size_t kTemplateVxlSize = 1736;

std::span<const uint8_t> templateVxl();
