#pragma once

// A project's sections placed in one frame of its motion file, as Show All
// Sections places them (PlacedSection.h) with that frame's transform.

#include "PlacedSection.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Every section of the project, in order, into Sections: placed by its
// tailer, with the transform of frame Frame of the motion file when the
// project holds that frame (a project without motion frames, or a frame
// past its last, keeps the tailer's transform). Grids is anything with
// sectionCount() and gridOf(index) as ProjectSections has them, Motion
// anything with frameCount() and motionOf(index) as ProjectMotion has them.
template <class Grids, class Motion>
void placeProjectFrame(const Grids& grids, const Motion& frames, uint32_t Frame,
                       std::vector<PlacedSection>& Sections) {
    Sections.clear();
    for (int32_t index = 0; index < grids.sectionCount(); ++index) {
        PlacedSection placed = placedByTailer(grids.gridOf(index));
        const auto motion = frames.motionOf(index);
        if (Frame < frames.frameCount() && Frame < motion.size())
            for (std::size_t value = 0; value < placed.Matrix.size(); ++value)
                placed.Matrix[value] = motion[Frame][value];
        Sections.push_back(placed);
    }
}

// Every section of project (anything with sections() and motion() as
// VoxelProject has them) placed in frame Frame of its motion file (its first
// by default; the last when it holds fewer), as Show All Sections shows them.
template <class Project>
void placeProjectSections(const Project& project, std::vector<PlacedSection>& Sections,
                          std::size_t Frame = 0) {
    const uint32_t frames = project.motion().frameCount();
    const std::size_t last = frames > 0 ? frames - 1 : 0;
    placeProjectFrame(project.sections(), project.motion(),
                      static_cast<uint32_t>(std::min(Frame, last)), Sections);
}
