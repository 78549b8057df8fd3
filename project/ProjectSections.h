#pragma once

// The project's sections: each one read, the current one chosen, what they
// were imported from, and the section commands. Reached through
// VoxelProject::sections().
//
// Every command on a section takes its 0-based index and throws
// std::out_of_range for an index that is not a section; refusals throw
// SectionChangeRefused with a sentence naming why, changing nothing. Each
// command is one undo step named after it ("New Section", "Rename Section",
// ...).

#include "Cube.h"
#include "Game.h"
#include "ImportedFile.h"
#include "ProjectSection.h"
#include "UndoHistory.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class VoxelProject;
class VoxelSection;

class ProjectSections {
public:
    ProjectSections(const ProjectSections&) = delete;
    ProjectSections& operator=(const ProjectSections&) = delete;

    int32_t sectionCount() const;
    int32_t currentSection() const;
    // Makes section index the current one (not an undo step; builds nothing).
    void selectSection(int32_t index);
    // The section as a whole (records, cubes, import data, motion frames).
    ProjectSection sectionAt(int32_t index) const;
    std::string sectionName(int32_t index) const;
    const CubeList& cubesOf(int32_t index) const;
    // The document's grid of section index (the project must be loaded).
    const VoxelSection& gridOf(int32_t index) const;

    // What the first section was imported from (one entry), or nothing for a
    // first section made in Kvadrel.
    std::span<const ImportedSection> imported() const;
    // Whether any section was imported.
    bool isImported() const;
    // The game whose normals type the first imported section's file holds
    // (2 Tiberian Sun, 4 Red Alert 2): the exports' default for an imported
    // project. Nothing for a project made in Kvadrel or another type.
    std::optional<Game> importedGame() const;

    // New Section: an empty section of that name (1..15 bytes, no other
    // section's) and size (1..255 on every axis) appended after the others
    // and made current; it stands at the identity in every frame. Refused
    // beyond kMaxSections sections.
    void newSection(const std::string& name, int32_t sizeX, int32_t sizeY, int32_t sizeZ);
    // A copy of section index (records, cubes, import data, motion) named
    // name, inserted right after it and made current.
    void duplicateSection(int32_t index, const std::string& name);
    // Removes section index (refused for the last one); the section that
    // takes its place, or the one before it at the end, becomes current.
    void deleteSection(int32_t index);
    void renameSection(int32_t index, const std::string& name);
    // Section index swapped with its neighbour one place earlier (delta -1)
    // or later (+1); the current section stays the same section. Throws
    // std::out_of_range when either place is not a section.
    void moveSection(int32_t index, int delta);
    // Gives section index a grid of that size, keeping its cubes where they
    // are; refused (naming the first cube that would not fit) when a cube
    // reaches outside it. The bounds keep one unit per cell from the minimum
    // corner; a section whose bounds are the default centred ones gets them
    // for the new size.
    void resizeSection(int32_t index, int32_t sizeX, int32_t sizeY, int32_t sizeZ);

private:
    friend class VoxelProject;
    explicit ProjectSections(VoxelProject& project) : m_project(project) {}

    void requireNewName(const std::string& name, int32_t except) const;
    // The sections of a project file in place of the document's.
    void openSections(std::vector<ProjectSection> sections, uint32_t frames, int32_t current);
    // Puts sections in place of count sections from at on and makes current
    // the current one, building the sections put in.
    void placeSections(std::size_t at, std::size_t count,
                       const std::vector<ProjectSection>& sections, int32_t current);
    // The same as one undo step named name.
    void changeSections(const char* name, std::size_t at, std::size_t count,
                        std::vector<ProjectSection> sections, int32_t current);
    void walkSections(HistoryWalk way);

    VoxelProject& m_project;
};
