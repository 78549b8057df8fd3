#pragma once

#include "ControlState.h"

#include <string>
#include <vector>

// The texts of the cube list's entries as the window shows them.
inline std::vector<std::string> cubeListEntries(const ControlState& c) {
    std::vector<std::string> entries;
    for (int32_t index = 0; index < c.CubeListBox.Count; ++index)
        entries.push_back(cubeListEntryText(index));
    return entries;
}
