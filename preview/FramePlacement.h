#pragma once

// A project's sections placed in one frame of its motion file, as Show All
// Sections places them (PlacedSection.h) with that frame's transform.

#include "PlacedSection.h"

#include <cstdint>
#include <vector>

// Every section of the project, in order, into Sections: placed by its
// tailer, with the transform of frame Frame of the motion file when the
// project holds that frame (a project without motion frames, or a frame
// past its last, keeps the tailer's transform). Project is anything with
// sectionCount(), gridOf(index), frameCount() and motionOf(index) as
// VoxelProject has them.
template <class Project>
void placeProjectFrame(const Project& project, uint32_t Frame,
                       std::vector<PlacedSection>& Sections) {
    Sections.clear();
    for (int32_t index = 0; index < project.sectionCount(); ++index) {
        PlacedSection placed = placedByTailer(project.gridOf(index));
        const auto motion = project.motionOf(index);
        if (Frame < project.frameCount() && Frame < motion.size())
            for (std::size_t value = 0; value < placed.Matrix.size(); ++value)
                placed.Matrix[value] = motion[Frame][value];
        Sections.push_back(placed);
    }
}
