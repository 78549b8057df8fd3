#pragma once

// Undo and redo of the cube lists and the section list. Each step keeps only
// what a command changed: the cubes it took out of a section's list and the
// cubes it put in their place, where the list before and after it part
// (every command changes one run of neighbouring cubes: adds, replaces,
// removes, duplicates or swaps), so 500 steps on a list of 20,000 cubes take
// a few kilobytes, not a copy of the list each; for a change of the section
// list, the sections it took out and put in; for a change of a section's
// placement or of the motion frames, the tailer or the frames it changed
// (MotionStep.h). Nothing here knows what the command did.
//
// Invariants: redo steps exist only right after undo steps; recording a new
// change drops them. At most kUndoDepth steps are kept, the oldest going
// first. undo and redo are given the list the last recorded, undone or
// redone step left.

#include "Cube.h"
#include "MotionStep.h"
#include "ProjectSection.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

inline constexpr std::size_t kUndoDepth = 500;

// A change of the section list: from place At on, the sections Removed were
// replaced by Inserted (a rename or resize replaces one, a move two), and the
// current section before and after it.
struct SectionsStep {
    std::size_t At = 0;
    std::vector<ProjectSection> Removed;
    std::vector<ProjectSection> Inserted;
    int32_t CurrentBefore = 0;
    int32_t CurrentAfter = 0;
};

// What the next undo or redo changes: the cube list of section Section, or,
// when Sections is set, the section list as that step says, or, when Motion
// is set, a placement or the motion frames.
struct UndoTarget {
    int32_t Section = 0;
    const SectionsStep* Sections = nullptr;
    const MotionStep* Motion = nullptr;
};

class UndoHistory {
public:
    // Records the change from before to after, if after differs from it.
    // Returns whether a step was recorded.
    bool record(const CubeList& before, const CubeList& after) { return record(before, after, 0); }
    // The same for the cube list of section (0-based).
    bool record(const CubeList& before, const CubeList& after, int32_t section);
    // Records a change of the section list.
    void recordSections(SectionsStep step);
    // Records a change of a placement or of the motion frames.
    void recordMotion(MotionStep step);

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }

    // The list as it was before (after) the step that current is the result
    // of; the step moves to the other side. Nothing when there is no step.
    // Throws std::logic_error when the step changes the section list.
    std::optional<CubeList> undo(const CubeList& current);
    std::optional<CubeList> redo(const CubeList& current);
    // What the next undo (redo) changes; nothing when there is no step.
    std::optional<UndoTarget> nextUndo() const;
    std::optional<UndoTarget> nextRedo() const;
    // Moves the next undo (redo) step, a change of the section list, to the
    // other side and returns it (valid until the history changes next).
    // Throws std::logic_error when the next step is not such a change.
    const SectionsStep& undoSections();
    const SectionsStep& redoSections();
    // The same for a change of a placement or of the motion frames.
    const MotionStep& undoMotion();
    const MotionStep& redoMotion();

    void clear();

    // The bytes the history holds: its steps and the cubes in them.
    std::size_t byteCount() const;

private:
    // From place At on, the cubes Removed were replaced by Inserted.
    struct Step {
        std::size_t At = 0;
        std::vector<Cube> Removed;
        std::vector<Cube> Inserted;
        int32_t Section = 0;
        std::shared_ptr<const SectionsStep> Sections; // set: a change of the section list
        std::shared_ptr<const MotionStep> Motion;     // set: a placement or the frames
    };
    // Moves the last step of from to the end of to and returns it.
    template <typename From, typename To> static Step& moveLast(From& from, To& to);
    void push(Step step);
    static UndoTarget targetOf(const Step& step);
    static CubeList applied(const CubeList& list, std::size_t at, const std::vector<Cube>& out,
                         const std::vector<Cube>& in);

    std::deque<Step> m_undo;
    std::vector<Step> m_redo;
};
