#include "VoxelProject.h"

#include "BuildBox.h"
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
    return index().lastCubeAt(x, y, z);
}

const Cube& VoxelProject::cube(int32_t index) const {
    return list().Cubes.at(static_cast<std::size_t>(index));
}

bool VoxelProject::fits(const Cube& cube) const {
    return cube.X1 >= 0 && cube.Y1 >= 0 && cube.Z1 >= 0 && cube.X2 < sizeX() && cube.Y2 < sizeY() &&
           cube.Z2 < sizeZ() && cube.X1 <= cube.X2 && cube.Y1 <= cube.Y2 && cube.Z1 <= cube.Z2;
}

std::vector<Cube> VoxelProject::spliceCubes(std::size_t at, std::size_t removed,
                                            std::span<const Cube> inserted) {
    SectionContent& content = m_sections[static_cast<std::size_t>(m_current)];
    std::vector<Cube>& cubes = content.Cubes.Cubes;
    if (at > cubes.size() || removed > cubes.size() - at)
        throw std::out_of_range("The cubes to replace are not all in the list");
    content.index(); // made now if stale, before the list changes
    ++m_revision;
    const auto from = cubes.begin() + std::ptrdiff_t(at);
    std::vector<Cube> out(from, from + std::ptrdiff_t(removed));
    const std::size_t shared = std::min(removed, inserted.size());
    std::copy_n(inserted.begin(), shared, from);
    if (inserted.size() > shared)
        cubes.insert(from + std::ptrdiff_t(shared), inserted.begin() + std::ptrdiff_t(shared),
                     inserted.end());
    else
        cubes.erase(from + std::ptrdiff_t(shared), from + std::ptrdiff_t(removed));
    content.Index.splice(at, removed, inserted);
    rebuildChanged(out, inserted);
    return out;
}

namespace {

CellBox boxOf(const Cube& cube) {
    return CellBox{std::min(cube.X1, cube.X2), std::max(cube.X1, cube.X2),
                   std::min(cube.Y1, cube.Y2), std::max(cube.Y1, cube.Y2),
                   std::min(cube.Z1, cube.Z2), std::max(cube.Z1, cube.Z2)};
}

int64_t volume(const CellBox& box) {
    return (int64_t(box.X1) - box.X0 + 1) * (int64_t(box.Y1) - box.Y0 + 1) *
           (int64_t(box.Z1) - box.Z0 + 1);
}

CellBox joined(CellBox a, const CellBox& b) {
    a.unite(b);
    return a;
}

// The cells a change can have changed: the boxes of the cubes it took out and
// put in. A cell outside them is decided by the cubes the change kept, in the
// same order, so it keeps its value. Two boxes that cost no more to build as
// one (they overlap) are joined; many become the one box around them all.
std::vector<CellBox> changedBoxes(std::span<const Cube> removed, std::span<const Cube> inserted) {
    std::vector<CellBox> boxes;
    for (std::span<const Cube> cubes : {removed, inserted})
        for (const Cube& cube : cubes) {
            CellBox box = boxOf(cube);
            for (std::size_t n = 0; n < boxes.size();) {
                const CellBox both = joined(boxes[n], box);
                if (volume(both) > volume(boxes[n]) + volume(box)) {
                    ++n;
                    continue;
                }
                box = both;
                boxes.erase(boxes.begin() + std::ptrdiff_t(n));
                n = 0;
            }
            boxes.push_back(box);
        }
    constexpr std::size_t kManyBoxes = 16;
    if (boxes.size() > kManyBoxes) {
        CellBox all = boxes.front();
        for (const CellBox& box : boxes)
            all.unite(box);
        boxes.assign(1, all);
    }
    return boxes;
}

} // namespace

void VoxelProject::rebuildChanged(std::span<const Cube> removed, std::span<const Cube> inserted) {
    VoxelSection* grid = section();
    if (grid == nullptr)
        return;
    if (m_cellsOnDemand) {
        build();
        return;
    }
    for (const CellBox& box : changedBoxes(removed, inserted))
        buildBoxFromRuns(index().runsOver(ColumnRect{box.X0, box.X1, box.Y0, box.Y1}), *grid, box);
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
    for (std::size_t n = 0; n < m_sections.size() && n < sections.size(); ++n) {
        buildGrid(m_sections[n].Cubes, *sections[n]);
        m_sections[n].index(); // made here, where the whole list is read anyway
    }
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
    ++m_revision;
    const std::optional<CubeSplice> splice = m_history.walkSplice(way, cubes().Cubes.size());
    spliceCubes(splice->At, splice->Removed, splice->Inserted);
    return true;
}
