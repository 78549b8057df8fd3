#pragma once

// One undo step of the sections' places and the motion frames: a section's
// placement (its tailer: scale and bounds) or the motion frames (added,
// duplicated, deleted, moved, or one section's transform in one frame
// changed). The history keeps only what changed: the one tailer before and
// after, or the frames from At on that were replaced, each frame one
// transform per section.

#include "ProjectSection.h"

#include <VoxelRecords.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One frame of the motion file: the transform of every section, in order.
using MotionFrame = std::vector<HvaMatrix>;

struct MotionStep {
    // The command's name as its menu item says it ("Add Frame").
    std::string Name;
    // The section the change is about, which redo makes current, and the
    // section that was current before it, which undo makes current again.
    int32_t Section = 0;
    int32_t SectionBefore = 0;
    // A change of the section's tailer.
    bool Placement = false;
    SectionTailer TailerBefore{};
    SectionTailer TailerAfter{};
    // A change of the frames: from frame At on, Removed was replaced by
    // Inserted; the project held FramesBefore frames before it (0: none, the
    // exports' one frame of identities) and FramesAfter after it, and the
    // current frame was FrameBefore and became FrameAfter.
    std::size_t At = 0;
    std::vector<MotionFrame> Removed;
    std::vector<MotionFrame> Inserted;
    uint32_t FramesBefore = 0;
    uint32_t FramesAfter = 0;
    int32_t FrameBefore = 0;
    int32_t FrameAfter = 0;
};
