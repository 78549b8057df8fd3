#pragma once

#include "VoxelRecords.h"

#include <string>

// A section's name as one printable word: the bytes up to the terminator,
// with anything but printable ASCII other than a space shown as '?'.
std::string sectionNameText(const TVoxelSectionHeader& header);
