#pragma once

// What a project holds: the VXL document with every section's records and
// grid, each section's content beside them, the current section and frame,
// and the undo history. VoxelProject and its parts (ProjectSections,
// ProjectMotion, CubeEdits) work on it together; it moves as one.

#include "Cube.h"
#include "ImportedFile.h"
#include "ProjectSection.h"
#include "UndoHistory.h"

#include <VxlModel.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Whether the slice views of the section are made when the grid is sized
// (the editor shows them; the command-line tool does not need them).
enum class SliceViews : uint8_t { Make, Skip };

struct ProjectState {
    // What the project holds of each section beside the document's records
    // and grid.
    struct SectionContent {
        CubeList Cubes;
        std::shared_ptr<const ImportedSection> Imported;
        std::vector<HvaMatrix> Motion; // m_frames of them
    };

    std::unique_ptr<VxlModel> m_document = std::make_unique<VxlModel>();
    std::vector<SectionContent> m_sections{1}; // at least one
    int32_t m_current = 0;
    uint64_t m_revision = 0;
    uint32_t m_frames = 0;
    int32_t m_frame = 0; // the current frame, 0..shownFrames() - 1
    SliceViews m_views = SliceViews::Skip;
    // The project file stores the sections (SectionsExtension.h): set once
    // the project holds sections a plain project file cannot describe.
    bool m_storeSections = false;
    bool m_cellsOnDemand = false;       // the first section has records but no cells yet
    std::optional<ImportedFile> m_file; // what an import kept of its files
    UndoHistory m_history;

    // One section holding cubes, no motion frames, no import data (a change
    // of the revision); the document and the history as they are.
    void keepOneSection(CubeList cubes) {
        m_sections.assign(1, SectionContent{});
        m_sections.front().Cubes = std::move(cubes);
        m_current = 0;
        m_frames = 0;
        m_frame = 0;
        m_storeSections = false;
        m_file.reset();
        ++m_revision;
    }
};
