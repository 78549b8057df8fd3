#pragma once

// Whether the project holds work that would be lost: a copy of what it was
// when it was last created, opened or saved (the cube list in order and the
// grid's size), compared with what it is now. Undoing back to that state
// counts as unchanged, as does a change made and then made back by hand.

#include "Cube.h"

#include <array>
#include <cstdint>

class VoxelProject;

class UnsavedChanges {
public:
    // The project as it stands is saved (or freshly created or opened).
    void markSaved(const VoxelProject& project);
    // Nothing is unsaved until markSaved is first called.
    bool unsaved(const VoxelProject& project) const;

private:
    static std::array<int32_t, 3> sizesOf(const VoxelProject& project);

    bool m_marked = false;
    TSVXL m_cubes;
    std::array<int32_t, 3> m_sizes{};
};
