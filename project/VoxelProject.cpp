#include "VoxelProject.h"

#include "BuildGrid.h"
#include "HvaFile.h"
#include "SafeSave.h"
#include "SectionsExtension.h"
#include "TempFile.h"

#include <Errors.h>
#include <TemplateVxl.h>
#include <VxlOutput.h>

#include <QString>

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <utility>

VoxelProject::VoxelProject() = default;
VoxelProject::~VoxelProject() = default;

// The parts stay this project's: only what the project holds moves.
VoxelProject::VoxelProject(VoxelProject&& other) noexcept : ProjectState(std::move(other)) {}

VoxelProject& VoxelProject::operator=(VoxelProject&& other) noexcept {
    ProjectState::operator=(std::move(other));
    return *this;
}

// ---- Opening ------------------------------------------------------------------

void VoxelProject::open(std::unique_ptr<VxlModel> document, ProjectFileContents contents,
                        SliceViews views) {
    m_views = views;
    m_history.clear();
    m_cellsOnDemand = false;
    m_storeSections = false;
    m_file = contents.File;
    if (!contents.Sections.empty()) {
        m_document = std::move(document);
        contents.Sections.front().Cubes = std::move(contents.Project);
        m_sectionsPart.openSections(std::move(contents.Sections), contents.Frames,
                                    contents.Current);
        return;
    }
    VoxelSection& first = *document->Sections.front();
    first.Tailer.XSize = contents.XSize;
    first.Tailer.YSize = contents.YSize;
    first.Tailer.ZSize = contents.ZSize;
    if (views == SliceViews::Make)
        first.resizeGrid(contents.XSize, contents.YSize, contents.ZSize);
    else
        first.resizeCells(contents.XSize, contents.YSize, contents.ZSize);
    m_document = std::move(document);
    m_sections.assign(1, SectionContent{});
    m_current = 0;
    m_frames = 0;
    m_frame = 0;
    list() = std::move(contents.Project);
    if (!contents.Imported.empty())
        m_sections.front().Imported =
            std::make_shared<const ImportedSection>(std::move(contents.Imported.front()));
    applyImportedRecords();
    build();
}

void VoxelProject::useDocument(std::unique_ptr<VxlModel> document) {
    m_document = std::move(document);
    // One section, as the document holds: the sections, frames and import
    // data of the project before are gone with its document.
    keepOneSection(CubeList{});
}

// The export carries the imported section's name and placement: its header
// whole, and of its tailer all but the span offsets (which the writer works
// out) and the sizes (the grid's, which are the same).
void VoxelProject::applyImportedRecords() {
    VoxelSection* first =
        m_document->Sections.empty() ? nullptr : m_document->Sections.front().get();
    if (!m_sections.front().Imported || first == nullptr)
        return;
    const ImportedSection& imported = *m_sections.front().Imported;
    first->Header = imported.Header;
    SectionTailer& tailer = first->Tailer;
    tailer.Scale = imported.Tailer.Scale;
    std::copy(&imported.Tailer.Transform[0][0], &imported.Tailer.Transform[0][0] + 12,
              &tailer.Transform[0][0]);
    std::copy(std::begin(imported.Tailer.MinBounds), std::end(imported.Tailer.MinBounds),
              std::begin(tailer.MinBounds));
    std::copy(std::begin(imported.Tailer.MaxBounds), std::end(imported.Tailer.MaxBounds),
              std::begin(tailer.MaxBounds));
    tailer.NormalsType = imported.Tailer.NormalsType;
}

// ---- The document -----------------------------------------------------------------

bool VoxelProject::loaded() const {
    return !m_document->Sections.empty() && m_document->isLoaded();
}

VoxelSection* VoxelProject::section() {
    return const_cast<VoxelSection*>(std::as_const(*this).section());
}

const VoxelSection* VoxelProject::section() const {
    const auto& sections = m_document->Sections;
    if (sections.empty())
        return nullptr;
    // A document loaded straight from a file may hold fewer sections.
    const auto at = static_cast<std::size_t>(m_current);
    return at < sections.size() ? sections[at].get() : sections.front().get();
}

int32_t VoxelProject::sizeX() const {
    return section() ? section()->Tailer.XSize : 0;
}
int32_t VoxelProject::sizeY() const {
    return section() ? section()->Tailer.YSize : 0;
}
int32_t VoxelProject::sizeZ() const {
    return section() ? section()->Tailer.ZSize : 0;
}

void VoxelProject::requireSection(int32_t index) const {
    if (index < 0 || index >= sections().sectionCount())
        throw std::out_of_range("No section at index " + std::to_string(index));
}

void VoxelProject::requireSections() const {
    if (m_document->Sections.size() < m_sections.size())
        throw IoError("There is no voxel to change the sections of");
}

// ---- The cube list ------------------------------------------------------------------

int32_t VoxelProject::lastCubeAt(int32_t x, int32_t y, int32_t z) const {
    const auto within = [](int32_t v, int32_t a, int32_t b) {
        return v >= std::min(a, b) && v <= std::max(a, b);
    };
    for (int32_t i = cubeCount() - 1; i >= 0; --i) {
        const Cube& c = list().Cubes[static_cast<std::size_t>(i)];
        if (within(x, c.X1, c.X2) && within(y, c.Y1, c.Y2) && within(z, c.Z1, c.Z2))
            return i;
    }
    return -1;
}

const Cube& VoxelProject::cube(int32_t index) const {
    return list().Cubes.at(static_cast<std::size_t>(index));
}

bool VoxelProject::fits(const Cube& cube) const {
    return cube.X1 >= 0 && cube.Y1 >= 0 && cube.Z1 >= 0 && cube.X2 < sizeX() && cube.Y2 < sizeY() &&
           cube.Z2 < sizeZ() && cube.X1 <= cube.X2 && cube.Y1 <= cube.Y2 && cube.Z1 <= cube.Z2;
}

namespace {

// The columns a change of the list from before to after can touch: the xy
// boxes of the cubes between the first and the last cubes both lists share in
// place. A cell outside them is decided by the shared cubes alone, in the same
// order, so it keeps its value.
struct ColumnRange {
    int32_t x0 = INT32_MAX, x1 = INT32_MIN, y0 = INT32_MAX, y1 = INT32_MIN;
    bool empty() const { return x0 > x1; }
    void add(const Cube& cube) {
        x0 = std::min({x0, cube.X1, cube.X2}), x1 = std::max({x1, cube.X1, cube.X2});
        y0 = std::min({y0, cube.Y1, cube.Y2}), y1 = std::max({y1, cube.Y1, cube.Y2});
    }
};

ColumnRange changedColumns(const CubeList& before, const CubeList& after) {
    const std::vector<Cube>& a = before.Cubes;
    const std::vector<Cube>& b = after.Cubes;
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    ColumnRange range;
    for (std::size_t i = head; i < a.size() - tail; ++i)
        range.add(a[i]);
    for (std::size_t i = head; i < b.size() - tail; ++i)
        range.add(b[i]);
    return range;
}

} // namespace

void VoxelProject::rebuildChanged(const CubeList& before) {
    VoxelSection* first = section();
    if (first == nullptr)
        return;
    if (m_cellsOnDemand) {
        build();
        return;
    }
    const ColumnRange range = changedColumns(before, list());
    if (!range.empty())
        buildGridColumns(list(), *first, range.x0, range.x1, range.y0, range.y1);
}

bool VoxelProject::hasCube(int32_t index) const {
    return index >= 0 && index < cubeCount();
}

void VoxelProject::build() {
    auto& sections = m_document->Sections;
    if (sections.empty())
        return;
    if (m_cellsOnDemand) {
        VoxelSection& first = *sections.front();
        first.resizeCells(first.Tailer.XSize, first.Tailer.YSize, first.Tailer.ZSize);
        applyImportedRecords(); // the resize put the default tailer back
        m_cellsOnDemand = false;
    }
    for (std::size_t n = 0; n < m_sections.size() && n < sections.size(); ++n)
        buildGrid(m_sections[n].Cubes, *sections[n]);
}

// ---- Undo -----------------------------------------------------------------------------

std::string_view VoxelProject::nextStepName(HistoryWalk way) const {
    const std::optional<UndoTarget> next = m_history.next(way);
    return next ? next->Name : std::string_view();
}

bool VoxelProject::walk(HistoryWalk way) {
    const std::optional<UndoTarget> next = m_history.next(way);
    if (!next)
        return false;
    if (next->Sections != nullptr) {
        m_sectionsPart.walkSections(way);
        return true;
    }
    if (next->Motion != nullptr) {
        m_motionPart.walkMotion(way);
        return true;
    }
    // Every list in the history was built on its section's grid before, so
    // it builds; the section it changes becomes current.
    requireSection(next->Section);
    m_current = next->Section;
    std::optional<CubeList> cubes = m_history.walk(way, list());
    CubeList before = std::exchange(list(), std::move(*cubes));
    rebuildChanged(before);
    return true;
}
