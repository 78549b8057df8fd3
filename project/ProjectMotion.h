#pragma once

// The sections' places and the motion frames: each section's scale and
// bounds, the frames of the motion file and each section's transform in
// them. Reached through VoxelProject::motion().
//
// Each change is one undo step named after its command (MotionStep.h) and
// is stored by the project file from then on; redo makes the section it was
// about current, undo the section that was current before it. Refusals
// throw SectionChangeRefused with a sentence naming why, changing nothing;
// indexes that are not a section or a frame throw std::out_of_range.

#include "MotionStep.h"
#include "ProjectSection.h"
#include "SectionPlace.h"
#include "UndoHistory.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class VoxelProject;

class ProjectMotion {
public:
    ProjectMotion(const ProjectMotion&) = delete;
    ProjectMotion& operator=(const ProjectMotion&) = delete;

    // Section index's scale and bounds (SectionPlace.h); refused as
    // placeProblem says. Changes nothing (no step) when place is the one held.
    void setPlacement(int32_t index, const SectionPlace& place);
    // "Sit on the Ground" (sittingOnGround) for section index.
    void sitOnGround(int32_t index);
    // Gives section index the place without an undo step, for a dialog to
    // show its values while it is open; whoever calls it puts the held place
    // back before anything else changes (setPlacement then records the
    // change). Refused as setPlacement is.
    void showPlacement(int32_t index, const SectionPlace& place);

    // Frames of the motion file the project holds (0: none, exports write one
    // frame of identity transforms).
    uint32_t frameCount() const;
    // The frames the editor shows and edits: frameCount(), or 1 without
    // motion frames (the one frame of identity transforms the exports write;
    // the first change of it makes it a motion frame).
    int32_t shownFrames() const;
    // The frame the transforms are edited in and Show All Sections shows:
    // 0..shownFrames() - 1 (not an undo step; not stored).
    int32_t currentFrame() const;
    void selectFrame(int32_t frame);
    // Section index's transform in frame (the identity without motion frames).
    HvaMatrix transformOf(int32_t index, int32_t frame) const;
    // Section index's transform in each frame of the motion file the project
    // holds (frameCount() of them; none without motion frames).
    std::span<const HvaMatrix> motionOf(int32_t index) const;

    // Add Frame: a frame of identity transforms right after the current one,
    // made current.
    void addFrame();
    // A copy of frame inserted right after it and made current.
    void duplicateFrame(int32_t frame);
    // Removes frame (refused for the only one); the frame taking its place,
    // or the one before it at the end, becomes current.
    void deleteFrame(int32_t frame);
    // Frame swapped with its neighbour one place earlier (delta -1) or later
    // (+1); the current frame stays the same frame.
    void moveFrame(int32_t frame, int delta);
    // Section index's transform in frame; refused when a value is not
    // finite. Changes nothing (no step) when matrix is the one held.
    void setTransform(int32_t index, int32_t frame, const HvaMatrix& matrix);

private:
    friend class VoxelProject;
    explicit ProjectMotion(VoxelProject& project) : m_project(project) {}

    void requireFrame(int32_t frame) const;
    void changePlacement(const char* name, int32_t index, const SectionPlace& place);
    // Every frame shown (one of identities without motion frames).
    std::vector<MotionFrame> shownFrameList() const;
    // Replaces count frames from at on by frames as one undo step named
    // name; current becomes the current frame. sectionBefore: the section
    // current before the command (undo makes it current again).
    void changeFrames(const char* name, std::size_t at, std::size_t count,
                      std::vector<MotionFrame> frames, int32_t current, int32_t sectionBefore);
    void placeFrames(std::size_t at, std::size_t count, const std::vector<MotionFrame>& frames,
                     uint32_t total, int32_t current);
    void walkMotion(HistoryWalk way);

    VoxelProject& m_project;
};
