// The project's sections: reading them, the section commands and their undo.

#include "ProjectSections.h"

#include "NeighbourSwap.h"
#include "VoxelProject.h"

#include "BuildGrid.h"

#include <Errors.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

std::string sizeText(int32_t x, int32_t y, int32_t z) {
    return std::to_string(x) + " x " + std::to_string(y) + " x " + std::to_string(z);
}

bool validSize(int32_t size) {
    return size >= 1 && size <= 255;
}

void requireSize(int32_t x, int32_t y, int32_t z) {
    if (!validSize(x) || !validSize(y) || !validSize(z))
        throw SectionChangeRefused("A section's size is 1 to 255 on every axis, not " +
                                   sizeText(x, y, z) + ".");
}

// The tailer values ResetTailer gives a section of those sizes.
SectionTailer defaultTailer(int32_t x, int32_t y, int32_t z) {
    // A throwaway section is sized only to read the tailer that sizing gives it, so new and
    // resized sections get the same default bounds.
    VoxelSection section;
    section.sizeWithoutCells(x, y, z);
    return section.Tailer;
}

// The floats are compared exactly, so bounds that differ from the defaults by the smallest amount
// count as the section's own, and resizeSection then scales them.
bool sameBounds(const SectionTailer& a, const SectionTailer& b) {
    return std::equal(std::begin(a.MinBounds), std::end(a.MinBounds), std::begin(b.MinBounds)) &&
           std::equal(std::begin(a.MaxBounds), std::end(a.MaxBounds), std::begin(b.MaxBounds));
}

} // namespace

// ---- Reading ------------------------------------------------------------------------

int32_t ProjectSections::sectionCount() const {
    return static_cast<int32_t>(m_project.m_sections.size());
}

int32_t ProjectSections::currentSection() const {
    return m_project.m_current;
}

void ProjectSections::selectSection(int32_t index) {
    m_project.requireSection(index);
    m_project.requireSections();
    m_project.m_current = index;
    ++m_project.m_revision;
}

const VoxelSection& ProjectSections::gridOf(int32_t index) const {
    m_project.requireSection(index);
    m_project.requireSections();
    return *m_project.m_document->Sections[static_cast<std::size_t>(index)];
}

// Joins two parallel lists that share one index: the records come from the document's grid, the
// rest from the project's content. The cells are not part of the copy; placeSections builds them
// again from the cubes.
ProjectSection ProjectSections::sectionAt(int32_t index) const {
    const VoxelSection& grid = gridOf(index);
    const ProjectState::SectionContent& content =
        m_project.m_sections[static_cast<std::size_t>(index)];
    ProjectSection section;
    section.Header = grid.Header;
    section.Tailer = grid.Tailer;
    section.Cubes = content.Cubes;
    section.Imported = content.Imported;
    section.Motion = content.Motion;
    return section;
}

std::string ProjectSections::sectionName(int32_t index) const {
    // The leading :: picks the free function that reads a header; without it the name would find
    // this member, which takes an index.
    return ::sectionName(gridOf(index).Header);
}

const CubeList& ProjectSections::cubesOf(int32_t index) const {
    m_project.requireSection(index);
    return m_project.m_sections[static_cast<std::size_t>(index)].Cubes;
}

std::span<const ImportedSection> ProjectSections::imported() const {
    // The span points into the import data the first section shares ownership of but owns nothing
    // itself, so it must not outlive the last holder of that data.
    const auto& first = m_project.m_sections.front().Imported;
    return first ? std::span<const ImportedSection>(first.get(), 1)
                 : std::span<const ImportedSection>();
}

bool ProjectSections::isImported() const {
    return std::any_of(
        m_project.m_sections.begin(), m_project.m_sections.end(),
        [](const ProjectState::SectionContent& section) { return section.Imported != nullptr; });
}

// The first imported section decides alone: when its normals type is neither of the two, the
// answer is nothing, even if a later section has a known type.
std::optional<Game> ProjectSections::importedGame() const {
    for (const ProjectState::SectionContent& section : m_project.m_sections) {
        if (!section.Imported)
            continue;
        switch (section.Imported->Tailer.NormalsType) {
        case kNormalsTypeTiberianSun:
            return Game::TiberianSun;
        case kNormalsTypeRedAlert2:
            return Game::RedAlert2;
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// ---- Placing sections ------------------------------------------------------------------

void ProjectSections::openSections(std::vector<ProjectSection> sections, uint32_t frames,
                                   int32_t current) {
    m_project.m_frames = frames;
    m_project.m_frame = 0;
    m_project.m_storeSections = true;
    // The document's sections (the template's) give way to the project's.
    m_project.m_sections.clear();
    m_project.m_document->Sections.clear();
    // Both lists are empty by now, so nothing is taken out and the sections go in from place 0.
    // The sections must not be empty, since clamp needs an upper bound of at least 0. With three
    // sections a stored current of 7 becomes 2, and -1 becomes 0.
    placeSections(0, 0, sections, std::clamp<int32_t>(current, 0, int32_t(sections.size()) - 1));
}

// Opening, the commands, undo and redo all put sections in here, which keeps the document's grids
// and the project's contents the same length and in the same order. The range from at to at +
// count must lie inside both lists.
void ProjectSections::placeSections(std::size_t at, std::size_t count,
                                    const std::vector<ProjectSection>& sections, int32_t current) {
    auto& grids = m_project.m_document->Sections;
    m_project.m_sections.erase(m_project.m_sections.begin() + long(at),
                               m_project.m_sections.begin() + long(at + count));
    grids.erase(grids.begin() + long(at), grids.begin() + long(at + count));
    for (std::size_t n = 0; n < sections.size(); ++n) {
        const ProjectSection& section = sections[n];
        auto grid = std::make_unique<VoxelSection>();
        const SectionTailer& tailer = section.Tailer;
        if (m_project.m_views == SliceViews::Make)
            grid->resizeGrid(tailer.XSize, tailer.YSize, tailer.ZSize);
        else
            grid->resizeCells(tailer.XSize, tailer.YSize, tailer.ZSize);
        // The records are copied after the grid is sized, so the section's own bounds, scale and
        // normals type are what stands, whatever sizing put in the tailer.
        grid->Header = section.Header;
        grid->Tailer = section.Tailer;
        buildGrid(section.Cubes, *grid);
        grids.insert(grids.begin() + long(at + n), std::move(grid));
        ProjectState::SectionContent content;
        content.Cubes = section.Cubes;
        content.Imported = section.Imported;
        content.Motion = section.Motion;
        content.index(); // made with the grid
        m_project.m_sections.insert(m_project.m_sections.begin() + long(at + n),
                                    std::move(content));
    }
    m_project.m_current = current;
    ++m_project.m_revision;
    // The file header's counts follow the list here, so no command has to keep them itself.
    m_project.m_document->Header.NumSections = static_cast<int32_t>(grids.size());
    m_project.m_document->Header.NumTailers = static_cast<int32_t>(grids.size());
}

// The order matters. The sections going out are copied, and the current index noted, before
// placeSections erases and overwrites them; the new ones are moved into the step only after
// placeSections has read them. The step is recorded last, so a placement that throws leaves no
// step in the history.
void ProjectSections::changeSections(const char* name, std::size_t at, std::size_t count,
                                     std::vector<ProjectSection> sections, int32_t current) {
    SectionsStep step;
    step.Name = name;
    step.At = at;
    for (std::size_t n = at; n < at + count; ++n)
        step.Removed.push_back(sectionAt(static_cast<int32_t>(n)));
    step.CurrentBefore = m_project.m_current;
    step.CurrentAfter = current;
    placeSections(at, count, sections, current);
    step.Inserted = std::move(sections);
    m_project.m_history.recordSections(std::move(step));
    m_project.m_storeSections = true;
}

// Redo takes out as many sections as the step removed and puts in the inserted ones; undo does the
// reverse. Undoing a delete, for example, takes out none and puts one back at the same place.
void ProjectSections::walkSections(HistoryWalk way) {
    const SectionsStep& step = m_project.m_history.walkSections(way);
    if (way == HistoryWalk::Forward)
        placeSections(step.At, step.Removed.size(), step.Inserted, step.CurrentAfter);
    else
        placeSections(step.At, step.Inserted.size(), step.Removed, step.CurrentBefore);
}

// ---- The section commands --------------------------------------------------------------

void ProjectSections::requireNewName(const std::string& name, int32_t except) const {
    // A scratch header runs the checks of the name field without touching a real section.
    SectionHeader header;
    setSectionName(header, name); // refuses what does not fit the field
    // An except of -1 matches no index, so a new or duplicated section is compared with all the
    // others. A rename passes its own index, so keeping the same name is accepted.
    for (int32_t n = 0; n < sectionCount(); ++n)
        if (n != except && sectionName(n) == name)
            throw SectionChangeRefused("Section " + std::to_string(n + 1) + " is named \"" + name +
                                       "\" already; each section needs a name of its own.");
}

namespace {

void requireRoom(int32_t count) {
    // The count is taken before the new section is added: 63 passes and makes 64, while 64 is
    // refused.
    if (count >= static_cast<int32_t>(kMaxSections))
        throw SectionChangeRefused("A project holds at most " + std::to_string(kMaxSections) +
                                   " sections; this one has " + std::to_string(count) + ".");
}

} // namespace

void ProjectSections::newSection(const std::string& name, int32_t sizeX, int32_t sizeY,
                                 int32_t sizeZ) {
    m_project.requireSections();
    requireRoom(sectionCount());
    requireSize(sizeX, sizeY, sizeZ);
    requireNewName(name, -1);
    ProjectSection section;
    section.Header.Number = sectionCount();
    setSectionName(section.Header, name);
    section.Tailer = defaultTailer(sizeX, sizeY, sizeZ);
    // The normals type is taken from the current section in place of the default tailer's.
    section.Tailer.NormalsType = gridOf(m_project.m_current).Tailer.NormalsType;
    // One matrix per frame keeps this column as long as the project's frame count; without frames
    // it stays empty.
    section.Motion.assign(m_project.m_frames, kIdentityMatrix);
    // The size before the insertion is both the place to append at and the index of the new
    // section, which becomes current.
    const auto at = m_project.m_sections.size();
    changeSections("New Section", at, 0, {std::move(section)}, static_cast<int32_t>(at));
}

void ProjectSections::duplicateSection(int32_t index, const std::string& name) {
    m_project.requireSection(index);
    m_project.requireSections();
    requireRoom(sectionCount());
    // The source section is compared too, so the copy cannot keep its name.
    requireNewName(name, -1);
    ProjectSection copy = sectionAt(index);
    setSectionName(copy.Header, name);
    changeSections("Duplicate Section", std::size_t(index) + 1, 0, {std::move(copy)}, index + 1);
}

void ProjectSections::deleteSection(int32_t index) {
    m_project.requireSection(index);
    m_project.requireSections();
    if (sectionCount() == 1)
        throw SectionChangeRefused("\"" + sectionName(index) +
                                   "\" is the only section: a project keeps at least one.");
    // Sections behind the deleted one move down a place, so a current one among them follows: with
    // current 2, deleting 0 gives 1. sectionCount() still includes the deleted section, so the
    // last index left is the count minus 2; deleting current 2 of three sections gives 1.
    int32_t current = m_project.m_current > index ? m_project.m_current - 1 : m_project.m_current;
    current = std::min(current, sectionCount() - 2);
    changeSections("Delete Section", std::size_t(index), 1, {}, current);
}

void ProjectSections::renameSection(int32_t index, const std::string& name) {
    m_project.requireSection(index);
    m_project.requireSections();
    requireNewName(name, index);
    ProjectSection renamed = sectionAt(index);
    setSectionName(renamed.Header, name);
    // One section goes out and its renamed copy comes in at the same place, so undo has the whole
    // old section to put back.
    changeSections("Rename Section", std::size_t(index), 1, {std::move(renamed)},
                   m_project.m_current);
}

void ProjectSections::moveSection(int32_t index, int delta) {
    // Comes first because it throws for a place that is not a section; the lines below rely on
    // both indices being valid.
    const int32_t other = swapPartner("section", index, delta, sectionCount());
    m_project.requireSections();
    const int32_t low = std::min(index, other);
    const int32_t current = afterSwap(m_project.m_current, index, other);
    // The two neighbours are replaced by copies of themselves in reverse order. Moving section 2
    // by -1 gives low 1, and places 1 and 2 then hold the old sections 2 and 1.
    changeSections(delta < 0 ? "Move Section Up" : "Move Section Down", std::size_t(low), 2,
                   {sectionAt(low + 1), sectionAt(low)}, current);
}

void ProjectSections::resizeSection(int32_t index, int32_t sizeX, int32_t sizeY, int32_t sizeZ) {
    m_project.requireSection(index);
    m_project.requireSections();
    requireSize(sizeX, sizeY, sizeZ);
    ProjectSection resized = sectionAt(index);
    const auto& cubes = resized.Cubes.Cubes;
    for (std::size_t n = 0; n < cubes.size(); ++n) {
        const Cube& cube = cubes[n];
        // The larger of the two corners counts on each axis, whichever way round they are stored.
        // Corners are cell indices, so a cube reaching 9 needs a size of at least 10.
        if (std::max(cube.X1, cube.X2) >= sizeX || std::max(cube.Y1, cube.Y2) >= sizeY ||
            std::max(cube.Z1, cube.Z2) >= sizeZ)
            throw SectionChangeRefused("Cube " + std::to_string(n + 1) + " of section \"" +
                                       resized.name() + "\" reaches outside a " +
                                       sizeText(sizeX, sizeY, sizeZ) +
                                       " grid; move or shrink it before resizing the section.");
    }
    SectionTailer& tailer = resized.Tailer;
    // The old sizes are kept before the tailer gets the new ones, because the test for default
    // bounds and the scaling below both need them.
    const int32_t old[3] = {tailer.XSize, tailer.YSize, tailer.ZSize};
    const int32_t now[3] = {sizeX, sizeY, sizeZ};
    const SectionTailer centred = defaultTailer(old[0], old[1], old[2]);
    if (tailer.Scale == centred.Scale && sameBounds(tailer, centred)) {
        const SectionTailer fresh = defaultTailer(sizeX, sizeY, sizeZ);
        std::copy(std::begin(fresh.MinBounds), std::end(fresh.MinBounds), tailer.MinBounds);
        std::copy(std::begin(fresh.MaxBounds), std::end(fresh.MaxBounds), tailer.MaxBounds);
    } else {
        for (int axis = 0; axis < 3; ++axis) {
            // The minimum corner stays and the span grows with the cell count. Bounds of -5 to 5
            // over 10 cells, resized to 20, become -5 to 15, still one unit per cell.
            const float span = tailer.MaxBounds[axis] - tailer.MinBounds[axis];
            tailer.MaxBounds[axis] =
                tailer.MinBounds[axis] + span * float(now[axis]) / float(old[axis]);
        }
    }
    // requireSize has limited the sizes to 255, so they fit a byte. They must be set before
    // changeSections, which sizes the new grid from this tailer.
    tailer.XSize = static_cast<uint8_t>(sizeX);
    tailer.YSize = static_cast<uint8_t>(sizeY);
    tailer.ZSize = static_cast<uint8_t>(sizeZ);
    changeSections("Resize Section", std::size_t(index), 1, {std::move(resized)},
                   m_project.m_current);
}
