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
// first. A walk back (undo) or forward (redo) is given the list the last
// recorded, undone or redone step left. Every step carries the name of the
// command that made it ("Mirror Copy"), for the Undo and Redo captions.

#include "Cube.h"
#include "MotionStep.h"
#include "ProjectSection.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kUndoDepth = 500;

// Which way a walk through the history goes: back undoes, forward redoes.
enum class HistoryWalk : uint8_t { Back, Forward };

// A change of the section list: from place At on, the sections Removed were
// replaced by Inserted (a rename or resize replaces one, a move two), and the
// current section before and after it.
struct SectionsStep {
    // The command's name as its menu item says it ("New Section").
    std::string Name;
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
    // The name of the command that made the step.
    std::string_view Name;
};

// A change of a cube list as one step gives it: from place At on, Removed
// cubes are replaced by Inserted.
struct CubeSplice {
    std::size_t At = 0;
    std::size_t Removed = 0;
    std::vector<Cube> Inserted;
};

class UndoHistory {
public:
    // Records the change of the cube list of section (0-based) from before to
    // after, made by the command name, if after differs from before.
    // Returns whether a step was recorded.
    bool record(const CubeList& before, const CubeList& after, int32_t section = 0,
                std::string name = {});
    // Records the change of the cube list of section that replaced the cubes
    // removed, from place at on, by inserted: the command knows what it
    // changed, so the lists are not compared. The caller leaves out what the
    // two share at their ends.
    void recordSplice(std::size_t at, std::vector<Cube> removed, std::vector<Cube> inserted,
                      int32_t section, std::string name);
    // Records a change of the section list.
    void recordSections(SectionsStep step);
    // Records a change of a placement or of the motion frames.
    void recordMotion(MotionStep step);

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }

    // Walking back: the list as it was before the step that current is the
    // result of; forward: as it was after the next step undone. The step
    // moves to the other side. Nothing when there is no step that way.
    // Throws std::logic_error when the step changes something else.
    std::optional<CubeList> walk(HistoryWalk way, const CubeList& current);
    // The same as the change to make to a list of listSize cubes, rather than
    // the whole list. Throws std::logic_error when the step does not fit.
    std::optional<CubeSplice> walkSplice(HistoryWalk way, std::size_t listSize);
    // What the next step that way changes; nothing when there is none.
    std::optional<UndoTarget> next(HistoryWalk way) const;
    // Moves the next step that way, a change of the section list, to the
    // other side and returns it (valid until the history changes next).
    // Throws std::logic_error when the next step is not such a change.
    const SectionsStep& walkSections(HistoryWalk way);
    // The same for a change of a placement or of the motion frames.
    const MotionStep& walkMotion(HistoryWalk way);

    void clear();

    // Moves on with every step recorded, undone or redone and every clear:
    // whoever keeps a copy of the project knows from it, without comparing,
    // that the project may have changed.
    uint64_t changeCount() const { return m_changes; }

    // The bytes the history holds: its steps and the cubes in them.
    std::size_t byteCount() const;

private:
    // From place At on, the cubes Removed were replaced by Inserted.
    struct Step {
        std::size_t At = 0;
        std::vector<Cube> Removed;
        std::vector<Cube> Inserted;
        int32_t Section = 0;
        std::string Name;
        std::shared_ptr<const SectionsStep> Sections; // set: a change of the section list
        std::shared_ptr<const MotionStep> Motion;     // set: a placement or the frames
    };
    // Moves the next step that way to the other side and returns it; throws
    // std::logic_error with what when there is none or it fails the check.
    Step& moveNext(HistoryWalk way, bool (*fits)(const Step&), const char* what);
    const Step* nextStep(HistoryWalk way) const;
    void push(Step step);
    static UndoTarget targetOf(const Step& step);

    std::deque<Step> m_undo;
    std::vector<Step> m_redo;
    uint64_t m_changes = 0;
};
