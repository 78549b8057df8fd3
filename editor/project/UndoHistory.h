#pragma once

// Undo and redo of the cube list. Each step keeps only what a command
// changed: the cubes it took out of the list and the cubes it put in their
// place, where the list before and after it part (every command changes one
// run of neighbouring cubes: adds, replaces, removes, duplicates or swaps),
// so 500 steps on a list of 20,000 cubes take a few kilobytes, not a copy of
// the list each. Nothing here knows what the command did.
//
// Invariants: redo steps exist only right after undo steps; recording a new
// change drops them. At most kUndoDepth steps are kept, the oldest going
// first. undo and redo are given the list the last recorded, undone or
// redone step left.

#include "Cube.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

inline constexpr std::size_t kUndoDepth = 500;

class UndoHistory {
public:
    // Records the change from before to after, if after differs from it.
    // Returns whether a step was recorded.
    bool record(const TSVXL& before, const TSVXL& after);

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }

    // The list as it was before (after) the step that current is the result
    // of; the step moves to the other side. Nothing when there is no step.
    std::optional<TSVXL> undo(const TSVXL& current);
    std::optional<TSVXL> redo(const TSVXL& current);

    void clear();

    // The bytes the history holds: its steps and the cubes in them.
    std::size_t byteCount() const;

private:
    // From place At on, the cubes Removed were replaced by Inserted.
    struct Step {
        std::size_t At = 0;
        std::vector<TCube> Removed;
        std::vector<TCube> Inserted;
    };
    static TSVXL applied(const TSVXL& list, std::size_t at, const std::vector<TCube>& out,
                         const std::vector<TCube>& in);

    std::deque<Step> m_undo;
    std::vector<Step> m_redo;
};
