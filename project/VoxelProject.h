#pragma once

// The project: its sections (1 to kMaxSections), each a cube list, the grid
// it is built on, its records and import data, with the VXL document built
// from them and the undo history of every change. One section is the
// current one: the cube list, the grid and every cube command work on it.
// The editor, the command-line tool and the fuzzers all work through it.
//
// Its parts: sections() (ProjectSections.h), motion() (the sections' places
// and the motion frames, ProjectMotion.h) and edit() (the cube commands,
// CubeEdits.h). Reading project files and the template is in
// ProjectLoading.h, writing project, VXL and motion files in ProjectOutput.h;
// both come with this header, as every user of a project opens or writes one.
//
// Invariants:
// - Every cube of a section's list lies inside that section's grid, so
//   building never fails; every change is checked before it is made.
// - Each cube command and each change of the section list is one undo step
//   and rebuilds what it changed; undo and redo rebuild it too. Only the
//   columns under the cubes that changed are rebuilt; every grid always
//   equals a full build of its list, so switching the current section builds
//   nothing.
// - The project's sections are the document's first sectionCount() sections;
//   a VXL file loaded straight into the document may hold more, which are
//   written as they were loaded.
// - The document is not loaded and has no section until a template or a
//   VXL file has been loaded into it.

#include "Cube.h"
#include "CubeEdits.h"
#include "Game.h"
#include "ImportedFile.h"
#include "ProjectErrors.h"
#include "ProjectFile.h"
#include "ProjectLoading.h"
#include "ProjectMotion.h"
#include "ProjectOutput.h"
#include "ProjectSections.h"
#include "ProjectState.h"
#include "UndoHistory.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class VoxelProject : private ProjectState {
public:
    VoxelProject();
    ~VoxelProject();
    VoxelProject(VoxelProject&& other) noexcept;
    VoxelProject& operator=(VoxelProject&& other) noexcept;

    // ---- Opening --------------------------------------------------------------
    // Makes document (a templateDocument) the project's, sizes its first
    // section to the contents' grid, takes the cube list and the import data
    // and builds. With import data the first section takes the imported
    // section's header and its tailer's scale, transform, bounds and normals
    // type. Contents of several sections (contents.Sections) replace the
    // document's sections by theirs, each with its records, cube list, import
    // data and motion frames, and select the stored current section. The
    // history is emptied.
    void open(std::unique_ptr<VxlModel> document, ProjectFileContents contents, SliceViews views);
    // Makes document (a templateDocument) the project's as it stands, for New
    // to size: one section with an empty cube list and no motion frames, so
    // that whatever reads the project meanwhile (the game view) finds one
    // section in both. The history stays until New replaces it.
    void useDocument(std::unique_ptr<VxlModel> document);

    // ---- The document -------------------------------------------------------
    // The editor loads VXL files straight into it (New, Open of a VXL file);
    // whoever changes the grid's size keeps the cube list inside it.
    VxlModel& document() { return *m_document; }
    const VxlModel& document() const { return *m_document; }
    // A loaded document with at least one section: something to export.
    bool loaded() const;
    // The current section, which the cube list is built into; nullptr without
    // one.
    VoxelSection* section();
    const VoxelSection* section() const;
    int32_t sizeX() const;
    int32_t sizeY() const;
    int32_t sizeZ() const;
    // The imported file's header and motion name; nothing without an import.
    const std::optional<ImportedFile>& importedFile() const { return m_file; }

    // ---- The parts ------------------------------------------------------------
    ProjectSections& sections() { return m_sectionsPart; }
    const ProjectSections& sections() const { return m_sectionsPart; }
    ProjectMotion& motion() { return m_motionPart; }
    const ProjectMotion& motion() const { return m_motionPart; }
    CubeEdits& edit() { return m_editPart; }

    // ---- The cube list of the current section ------------------------------
    const CubeList& cubes() const { return list(); }
    int32_t cubeCount() const { return static_cast<int32_t>(list().Cubes.size()); }
    // Changes whenever the current cube list may have changed (a change,
    // Undo, Redo, another section or project), so that a reader of the list
    // reads it again only then.
    uint64_t revision() const { return m_revision; }
    // Cube indexes are 0-based: 0..cubeCount() - 1.
    bool hasCube(int32_t index) const;
    const Cube& cube(int32_t index) const;
    // The last cube of the list whose box holds cell (x, y, z), drawing or
    // erasing: the cube that decides the cell. -1 when no cube holds it.
    int32_t lastCubeAt(int32_t x, int32_t y, int32_t z) const;
    // Whether the cube's corners lie inside the grid, minimum before maximum.
    bool fits(const Cube& cube) const;
    // Rasterises every section's list into its grid (allocating the cells
    // first when the project was opened for export only).
    void build();

    // ---- Undo ---------------------------------------------------------------
    // Puts back what the last change changed (undo) or changes it again
    // (redo) and builds. Returns false when there was no step.
    bool undo() { return walk(HistoryWalk::Back); }
    bool redo() { return walk(HistoryWalk::Forward); }
    // What the next undo (redo) step is called ("Mirror Copy"); empty when
    // there is none.
    std::string_view nextStepName(HistoryWalk way) const;
    void clearHistory() { m_history.clear(); }
    const UndoHistory& history() const { return m_history; }

private:
    friend class ProjectSections;
    friend class ProjectMotion;
    friend class CubeEdits;
    friend class ProjectWriter;
    friend VoxelProject projectForExport(std::span<const uint8_t> bytes, const std::string& path);

    // Every change of the current list passes here, so it counts as one.
    CubeList& list() {
        ++m_revision;
        return m_sections[static_cast<std::size_t>(m_current)].Cubes;
    }
    const CubeList& list() const { return m_sections[static_cast<std::size_t>(m_current)].Cubes; }
    // Throws std::out_of_range when index is not a section.
    void requireSection(int32_t index) const;
    // Every section in the document (the project must be loaded).
    void requireSections() const;
    // One step of the history that way and what it changed put back.
    bool walk(HistoryWalk way);
    // Rebuilds the columns a change from before to the present list touched.
    void rebuildChanged(const CubeList& before);
    // The first section's imported header and placement on its grid.
    void applyImportedRecords();

    ProjectSections m_sectionsPart{*this};
    ProjectMotion m_motionPart{*this};
    CubeEdits m_editPart{*this};
};
