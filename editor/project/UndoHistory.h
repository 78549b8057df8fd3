#pragma once

// Undo and redo of the cube list. Each step is a whole copy of the list as it
// was before a command changed it (a cube is 28 bytes, so a copy is cheap
// next to the grid it builds); nothing here knows what the command did.
//
// Invariants: redo steps exist only right after undo steps; recording a new
// change drops them. At most kUndoDepth steps are kept, the oldest going
// first.

#include "Cube.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

inline constexpr std::size_t kUndoDepth = 500;

class UndoHistory {
public:
    // Records before as the state to return to, if after differs from it.
    // Returns whether a step was recorded.
    bool record(const TSVXL& before, const TSVXL& after);

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }

    // The list to restore; current becomes the step that redoes (undoes) it.
    // Nothing when there is no step.
    std::optional<TSVXL> undo(const TSVXL& current);
    std::optional<TSVXL> redo(const TSVXL& current);

    void clear();

private:
    std::deque<TSVXL> m_undo;
    std::vector<TSVXL> m_redo;
};
