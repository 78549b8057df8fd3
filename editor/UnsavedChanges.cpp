/*
 * Turns the project's sections into plain copies that can be compared with ==. markSaved stores
 * such a copy, markUnsaved drops it and forces the answer to true, and unsaved builds a new copy
 * to compare whenever neither flag settles the answer first. That last case copies every cube
 * list, so its cost grows with the project.
 */
#include "UnsavedChanges.h"

#include "VoxelProject.h"

std::vector<UnsavedChanges::Section> UnsavedChanges::sectionsOf(const VoxelProject& project) {
    std::vector<Section> sections;
    if (project.section() == nullptr)
        return sections;
    const int32_t count = project.sections().sectionCount();
    // A document loaded straight from a file may hold fewer sections: only
    // the current section's list is there to compare.
    if (project.document().Sections.size() < static_cast<std::size_t>(count)) {
        Section only;
        only.Cubes = project.cubes();
        SectionTailer tailer;
        tailer.XSize = uint8_t(project.sizeX());
        tailer.YSize = uint8_t(project.sizeY());
        tailer.ZSize = uint8_t(project.sizeZ());
        writeSectionTailer(tailer, only.Tailer.data());
        sections.push_back(std::move(only));
        return sections;
    }
    for (int32_t index = 0; index < count; ++index) {
        const VoxelSection& grid = project.sections().gridOf(index);
        Section section;
        section.Name = sectionName(grid.Header);
        SectionTailer tailer = grid.Tailer;
        // Cleared in the local copy only, so that an export rewriting these fields does not make
        // the section count as changed.
        tailer.SpanStartOfs = tailer.SpanEndOfs = tailer.SpanDataOfs = 0;
        tailer.NormalsType = 0;
        writeSectionTailer(tailer, section.Tailer.data());
        section.Cubes = project.sections().cubesOf(index);
        sections.push_back(std::move(section));
    }
    return sections;
}

void UnsavedChanges::markSaved(const VoxelProject& project) {
    m_marked = true;
    m_unsaved = false;
    m_sections = sectionsOf(project);
}

bool UnsavedChanges::unsaved(const VoxelProject& project) const {
    if (!m_marked)
        return false;
    if (m_unsaved)
        return true;
    // Comparing the vectors covers the number and order of sections too, so swapping two differing
    // sections counts as a change.
    return sectionsOf(project) != m_sections;
}

void UnsavedChanges::markUnsaved() {
    m_marked = true;
    m_unsaved = true;
    // unsaved answers before it compares while m_unsaved is set, so the old copy has no further
    // use.
    m_sections.clear();
}
