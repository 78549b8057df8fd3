// The sections' places and the motion frames: the placement and frame
// commands and their undo.

#include "ProjectMotion.h"

#include "NeighbourSwap.h"
#include "VoxelProject.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The names the undo steps carry: the commands' menu items.
constexpr char kPlacementStep[] = "Placement";
constexpr char kSitOnGroundStep[] = "Sit on the Ground";
constexpr char kAddFrameStep[] = "Add Frame";
constexpr char kDuplicateFrameStep[] = "Duplicate Frame";
constexpr char kDeleteFrameStep[] = "Delete Frame";
constexpr char kMoveFrameStep[] = "Move Frame";
constexpr char kTransformStep[] = "Section Transform";

} // namespace

// ---- Placement ------------------------------------------------------------------------

void ProjectMotion::setPlacement(int32_t index, const SectionPlace& place) {
    changePlacement(kPlacementStep, index, place);
}

// The new place is worked out from the one the section holds now, so a section whose place comes
// out equal gets no undo step.
void ProjectMotion::sitOnGround(int32_t index) {
    changePlacement(kSitOnGroundStep, index,
                    sittingOnGround(placeOf(m_project.sections().gridOf(index).Tailer)));
}

// Unlike changePlacement, this leaves the current section, the revision and the history as they
// are; only the place in the tailer changes.
void ProjectMotion::showPlacement(int32_t index, const SectionPlace& place) {
    m_project.requireSection(index);
    m_project.requireSections();
    if (const auto problem = placeProblem(place))
        throw SectionChangeRefused(problem->Text);
    SectionTailer& tailer = m_project.m_document->Sections[std::size_t(index)]->Tailer;
    tailer = withPlace(tailer, place);
}

// Every check that can refuse comes before the first write, so a refused place leaves the project
// as it was.
void ProjectMotion::changePlacement(const char* name, int32_t index, const SectionPlace& place) {
    m_project.requireSection(index);
    m_project.requireSections();
    if (const auto problem = placeProblem(place))
        throw SectionChangeRefused(problem->Text);
    SectionTailer& tailer = m_project.m_document->Sections[std::size_t(index)]->Tailer;
    if (placeOf(tailer) == place)
        return;
    MotionStep step;
    step.Name = name;
    step.Section = index;
    // Taken before m_current is set to index below; afterwards the section that undo must return
    // to would be lost.
    step.SectionBefore = m_project.m_current;
    step.Placement = true;
    step.TailerBefore = tailer;
    tailer = withPlace(tailer, place);
    step.TailerAfter = tailer;
    m_project.m_current = index;
    ++m_project.m_revision;
    m_project.m_history.recordMotion(std::move(step));
    // From now on extensionBytes writes all sections and frames, not just the first section's
    // import data. Undoing the step does not clear the flag.
    m_project.m_storeSections = true;
}

// ---- Frames ---------------------------------------------------------------------------

uint32_t ProjectMotion::frameCount() const {
    return m_project.m_frames;
}

int32_t ProjectMotion::shownFrames() const {
    return m_project.m_frames == 0 ? 1 : static_cast<int32_t>(m_project.m_frames);
}

int32_t ProjectMotion::currentFrame() const {
    return m_project.m_frame;
}

// The valid range is 0 to shownFrames() - 1, so frame 0 is accepted even when the project holds no
// motion frames.
void ProjectMotion::requireFrame(int32_t frame) const {
    if (frame < 0 || frame >= shownFrames())
        throw std::out_of_range("No frame at index " + std::to_string(frame));
}

void ProjectMotion::selectFrame(int32_t frame) {
    requireFrame(frame);
    m_project.m_frame = frame;
}

HvaMatrix ProjectMotion::transformOf(int32_t index, int32_t frame) const {
    m_project.requireSection(index);
    requireFrame(frame);
    // Each section's Motion holds m_frames matrices, so with none there is nothing to index,
    // although requireFrame let frame 0 through.
    if (m_project.m_frames == 0)
        return kIdentityMatrix;
    return m_project.m_sections[std::size_t(index)].Motion[std::size_t(frame)];
}

std::span<const HvaMatrix> ProjectMotion::motionOf(int32_t index) const {
    m_project.requireSection(index);
    return m_project.m_sections[static_cast<std::size_t>(index)].Motion;
}

// Turns the storage round: Motion is kept per section and then per frame, the result per frame and
// then per section. Two sections with three frames give three MotionFrames of two matrices.
std::vector<MotionFrame> ProjectMotion::shownFrameList() const {
    std::vector<MotionFrame> frames(std::size_t(shownFrames()),
                                    MotionFrame(m_project.m_sections.size(), kIdentityMatrix));
    if (m_project.m_frames > 0)
        for (std::size_t f = 0; f < frames.size(); ++f)
            for (std::size_t n = 0; n < m_project.m_sections.size(); ++n)
                frames[f][n] = m_project.m_sections[n].Motion[f];
    return frames;
}

// Every frame command comes down to this one replacement: it describes the change as a step,
// carries it out with placeFrames and records it. Positions count in shown frames, so at and count
// also hold for the single identity frame of a project without motion.
void ProjectMotion::changeFrames(const char* name, std::size_t at, std::size_t count,
                                 std::vector<MotionFrame> frames, int32_t current,
                                 int32_t sectionBefore) {
    m_project.requireSections();
    const std::vector<MotionFrame> before = shownFrameList();
    MotionStep step;
    step.Name = name;
    step.Section = m_project.m_current;
    step.SectionBefore = sectionBefore;
    step.FramesBefore = m_project.m_frames;
    // Deleting one of three frames gives 3 - 1 + 0 = 2. Adding one to a project without motion
    // frames gives 1 - 0 + 1 = 2, since the shown identity frame counts.
    step.FramesAfter = static_cast<uint32_t>(before.size() - count + frames.size());
    step.FrameBefore = m_project.m_frame;
    step.FrameAfter = current;
    if (m_project.m_frames == 0) {
        // The frame of identities becomes the first motion frame: the step
        // puts every frame in where there was none.
        step.Inserted = before;
        // Adding after the identity frame (at 1, count 0) makes Inserted that frame and the new
        // one, with Removed left empty. Undo then takes both out and sets the count back to 0.
        step.Inserted.erase(step.Inserted.begin() + long(at),
                            step.Inserted.begin() + long(at + count));
        step.Inserted.insert(step.Inserted.begin() + long(at), frames.begin(), frames.end());
    } else {
        step.At = at;
        step.Removed.assign(before.begin() + long(at), before.begin() + long(at + count));
        step.Inserted = std::move(frames);
    }
    // Done before recording, because the step is moved into the history on the next line.
    placeFrames(step.At, step.Removed.size(), step.Inserted, step.FramesAfter, current);
    m_project.m_history.recordMotion(std::move(step));
    m_project.m_storeSections = true;
}

// Shared by new changes, undo and redo. The same range is replaced in every section, which keeps
// all Motion lists at the same length, total.
void ProjectMotion::placeFrames(std::size_t at, std::size_t count,
                                const std::vector<MotionFrame>& frames, uint32_t total,
                                int32_t current) {
    for (std::size_t n = 0; n < m_project.m_sections.size(); ++n) {
        std::vector<HvaMatrix>& motion = m_project.m_sections[n].Motion;
        motion.erase(motion.begin() + long(at), motion.begin() + long(at + count));
        // Inserting at at + f keeps the given order. The checked at(n) throws if a frame has fewer
        // matrices than there are sections.
        for (std::size_t f = 0; f < frames.size(); ++f)
            motion.insert(motion.begin() + long(at + f), frames[f].at(n));
    }
    m_project.m_frames = total;
    // m_frames has to be set first, since shownFrames() reads it. With a total of 0 the upper
    // bound is 0, so the frame becomes 0.
    m_project.m_frame = std::clamp(current, 0, shownFrames() - 1);
}

void ProjectMotion::addFrame() {
    changeFrames(kAddFrameStep, std::size_t(m_project.m_frame) + 1, 0,
                 {MotionFrame(m_project.m_sections.size(), kIdentityMatrix)}, m_project.m_frame + 1,
                 m_project.m_current);
}

// The copy is taken from a list made before the insertion. Duplicating frame 2 puts the copy at 3
// and makes 3 current.
void ProjectMotion::duplicateFrame(int32_t frame) {
    requireFrame(frame);
    changeFrames(kDuplicateFrameStep, std::size_t(frame) + 1, 0,
                 {shownFrameList()[std::size_t(frame)]}, frame + 1, m_project.m_current);
}

void ProjectMotion::deleteFrame(int32_t frame) {
    requireFrame(frame);
    if (shownFrames() == 1)
        throw SectionChangeRefused("The motion file keeps at least one frame.");
    // A current frame behind the deleted one moves up with its frame: with four frames, current 3
    // and frame 1 deleted, it becomes 2.
    int32_t current = m_project.m_frame > frame ? m_project.m_frame - 1 : m_project.m_frame;
    // The last index after the deletion is shownFrames() - 2. Deleting frame 3 of four while it is
    // current gives min(3, 2) = 2.
    current = std::min(current, shownFrames() - 2);
    changeFrames(kDeleteFrameStep, std::size_t(frame), 1, {}, current, m_project.m_current);
}

// The swap is a replacement of two adjacent frames by the same two in reverse. Frame 2 with delta
// -1 has partner 1, so low is 1 and frames 1 and 2 are replaced by the old 2 and 1.
void ProjectMotion::moveFrame(int32_t frame, int delta) {
    const int32_t other = swapPartner("frame", frame, delta, shownFrames());
    const int32_t low = std::min(frame, other);
    const int32_t current = afterSwap(m_project.m_frame, frame, other);
    const std::vector<MotionFrame> frames = shownFrameList();
    changeFrames(kMoveFrameStep, std::size_t(low), 2,
                 {frames[std::size_t(low) + 1], frames[std::size_t(low)]}, current,
                 m_project.m_current);
}

void ProjectMotion::setTransform(int32_t index, int32_t frame, const HvaMatrix& matrix) {
    m_project.requireSection(index);
    requireFrame(frame);
    if (!std::all_of(matrix.begin(), matrix.end(),
                     [](float value) { return std::isfinite(value); }))
        throw SectionChangeRefused("A section's transform holds finite numbers only.");
    // Setting the identity on a project without motion frames also ends here, so it does not
    // create a motion frame.
    if (transformOf(index, frame) == matrix)
        return;
    MotionFrame changed = shownFrameList()[std::size_t(frame)];
    changed[std::size_t(index)] = matrix;
    // changeFrames takes the step's section from m_current, so index is made current first and the
    // earlier section is passed on separately for undo.
    const int32_t before = m_project.m_current;
    m_project.m_current = index;
    ++m_project.m_revision;
    // The whole frame is replaced though one matrix differs; the other sections' matrices were
    // copied from the held frame.
    changeFrames(kTransformStep, std::size_t(frame), 1, {std::move(changed)}, frame, before);
}

// ---- Undo -----------------------------------------------------------------------------

void ProjectMotion::walkMotion(HistoryWalk way) {
    const MotionStep& step = m_project.m_history.walkMotion(way);
    const bool redo = way == HistoryWalk::Forward;
    m_project.requireSection(step.Section);
    m_project.requireSection(step.SectionBefore);
    m_project.m_current = redo ? step.Section : step.SectionBefore;
    ++m_project.m_revision; // the current list may be another section's
    if (step.Placement) {
        // Only the place: the export stamps the normals type in between.
        SectionTailer& tailer = m_project.m_document->Sections[std::size_t(step.Section)]->Tailer;
        tailer = withPlace(tailer, placeOf(redo ? step.TailerAfter : step.TailerBefore));
        return;
    }
    // Undo swaps the roles: as many frames as were inserted are taken out at the same position,
    // and the removed ones go back in.
    if (redo)
        placeFrames(step.At, step.Removed.size(), step.Inserted, step.FramesAfter, step.FrameAfter);
    else
        placeFrames(step.At, step.Inserted.size(), step.Removed, step.FramesBefore,
                    step.FrameBefore);
}
