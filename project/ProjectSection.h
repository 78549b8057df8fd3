#pragma once

// One section of a project as a whole: its records (name, tailer), its cube
// list, its import data and its column of the motion file. Projects hold 1 to
// kMaxSections of them; the undo history keeps copies of the sections a
// change of the section list took out or put in, and the project file's
// extension stores them (SectionsExtension.h).

#include "Cube.h"

#include <VoxelRecords.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ImportedSection;

inline constexpr std::size_t kMaxSections = 64;
// A section's name: the VXL file's 16-byte field, at most 15 bytes and a zero.
inline constexpr std::size_t kMaxSectionName = 15;

// One transform of the motion file: three rows of four (rotation | translation).
using HvaMatrix = std::array<float, 12>;
inline constexpr HvaMatrix kIdentityMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

struct ProjectSection {
    SectionHeader Header; // the name and the file's number and spares
    SectionTailer Tailer; // scale, transform, bounds, sizes (the grid's), normals type
    CubeList Cubes;
    // What the section was imported from; null for a section made in Kvadrel.
    // Shared: copies in the undo history do not copy the cells.
    std::shared_ptr<const ImportedSection> Imported;
    // One transform per frame of the motion file; empty without one.
    std::vector<HvaMatrix> Motion;

    // The name, up to the first zero byte.
    std::string name() const;
};

// The name of a header's 16-byte field, up to its first zero byte.
std::string sectionName(const SectionHeader& header);
// Writes name into the header's field, zero-padded. Throws
// SectionChangeRefused "A section's name ..." for an empty name, one longer
// than kMaxSectionName bytes or one holding a zero byte.
void setSectionName(SectionHeader& header, const std::string& name);
