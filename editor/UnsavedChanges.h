#pragma once

// Whether the project holds work that would be lost: a copy of what it was
// when it was last created, opened or saved (every section's name, grid
// size, tailer and cube list in order, and the order of the sections),
// compared with what it is now. Undoing back to that state counts as
// unchanged, as does a change made and then made back by hand. Which
// section is current is not work.

#include "Cube.h"

#include <VoxelRecords.h>

#include <array>
#include <string>
#include <vector>

class VoxelProject;

class UnsavedChanges {
public:
    // The project as it stands is saved (or freshly created or opened).
    void markSaved(const VoxelProject& project);
    // Nothing is unsaved until markSaved is first called.
    bool unsaved(const VoxelProject& project) const;
    // The project holds work no file holds (restored from a recovery copy),
    // whatever it is, until markSaved is next called.
    void markUnsaved();

private:
    // What is kept of one section.
    struct Section {
        std::string Name;
        // Scale, transform, bounds and sizes as bytes; the span offsets and
        // the normals type, which every export writes anew, are left out.
        std::array<uint8_t, kSectionTailerSize> Tailer{};
        CubeList Cubes;
        friend bool operator==(const Section&, const Section&) = default;
    };
    static std::vector<Section> sectionsOf(const VoxelProject& project);

    bool m_marked = false;
    bool m_unsaved = false;
    std::vector<Section> m_sections;
};
