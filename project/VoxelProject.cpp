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

uint8_t normalsTypeFor(Game game) {
    return game == Game::TiberianSun ? kNormalsTypeTiberianSun : kNormalsTypeRedAlert2;
}

VoxelProject::VoxelProject() : m_document(std::make_unique<VxlModel>()) {}
VoxelProject::~VoxelProject() = default;
VoxelProject::VoxelProject(VoxelProject&&) noexcept = default;
VoxelProject& VoxelProject::operator=(VoxelProject&&) noexcept = default;

// ---- Reading and opening ------------------------------------------------------

ProjectFileContents VoxelProject::readProject(std::span<const uint8_t> bytes,
                                              const std::string& path) {
    ProjectFileContents contents;
    std::string problem;
    if (!readProjectFile(bytes.data(), bytes.size(), contents, problem))
        throw IoError("Could not open the project \"" + path + "\": " + problem);
    return contents;
}

namespace {

// The template decoded into a new document, checked.
std::unique_ptr<VxlModel> decodedTemplate(const std::function<VxlResult(VxlModel&)>& load) {
    auto document = std::make_unique<VxlModel>();
    const VxlResult loaded = load(*document);
    if (loaded.DebugFailure)
        throw VxlFailure(loaded.ErrorText);
    if (!document->isLoaded() || document->Sections.empty())
        throw IoError("The built-in template could not be loaded");
    return document;
}

} // namespace

void VoxelProject::useTemplateDocument(TemplateSource source,
                                       const std::function<void(std::unique_ptr<VxlModel>)>& use) {
    if (source == TemplateSource::TemporaryFile) {
        loadTemplateFile([&](const std::string& file) {
            use(decodedTemplate([&](VxlModel& document) { return document.loadFromFile(file); }));
        });
        return;
    }
    use(decodedTemplate([](VxlModel& document) {
        const std::span<const uint8_t> bytes = templateVxl();
        return document.loadFromBytes(bytes.data(), bytes.size(), "template.vxl");
    }));
}

std::unique_ptr<VxlModel> VoxelProject::templateDocument(TemplateSource source) {
    std::unique_ptr<VxlModel> document;
    useTemplateDocument(source,
                        [&](std::unique_ptr<VxlModel> loaded) { document = std::move(loaded); });
    return document;
}

VoxelProject VoxelProject::fromProjectBytes(std::span<const uint8_t> bytes,
                                            const std::string& path) {
    ProjectFileContents contents = readProject(bytes, path);
    VoxelProject project;
    project.open(templateDocument(), std::move(contents), SliceViews::Skip);
    return project;
}

VoxelProject VoxelProject::forExport(std::span<const uint8_t> bytes, const std::string& path) {
    ProjectFileContents contents = readProject(bytes, path);
    VoxelProject project;
    std::unique_ptr<VxlModel> document = templateDocument();
    document->Sections.front()->sizeWithoutCells(contents.XSize, contents.YSize, contents.ZSize);
    if (!contents.Sections.empty()) {
        // Several sections (or stored records): every grid is built.
        project.open(std::move(document), std::move(contents), SliceViews::Skip);
        return project;
    }
    project.m_document = std::move(document);
    project.m_file = contents.File;
    project.list() = std::move(contents.Project);
    if (!contents.Imported.empty())
        project.m_sections.front().Imported =
            std::make_shared<const ImportedSection>(std::move(contents.Imported.front()));
    project.applyImportedRecords();
    project.m_cellsOnDemand = true;
    return project;
}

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
        openSections(std::move(contents.Sections), contents.Frames, contents.Current);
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

CubeOutsideGrid outsideGrid(int32_t x, int32_t y, int32_t z) {
    return CubeOutsideGrid("The box reaches outside the " + std::to_string(x) + " x " +
                           std::to_string(y) + " x " + std::to_string(z) +
                           " grid. Move it back inside before storing it as a cube.");
}

} // namespace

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

void VoxelProject::change(const CubeList& before, std::string name) {
    m_history.record(before, list(), m_current, std::move(name));
    rebuildChanged(before);
}

bool VoxelProject::hasCube(int32_t index) const {
    return index >= 0 && index < cubeCount();
}

void VoxelProject::requireCube(int32_t index) const {
    if (!hasCube(index))
        throw std::out_of_range("No cube at index " + std::to_string(index));
}

void VoxelProject::addCube(const Cube& cube) {
    if (!fits(cube))
        throw outsideGrid(sizeX(), sizeY(), sizeZ());
    const CubeList before = list();
    list().Cubes.push_back(cube);
    change(before, "Create Cube");
}

void VoxelProject::replaceCube(int32_t index, const Cube& cube) {
    requireCube(index);
    if (!fits(cube))
        throw outsideGrid(sizeX(), sizeY(), sizeZ());
    const CubeList before = list();
    list().Cubes[static_cast<std::size_t>(index)] = cube;
    change(before, "Edit Cube");
}

void VoxelProject::removeCube(int32_t index) {
    requireCube(index);
    const CubeList before = list();
    list().Cubes.erase(list().Cubes.begin() + index);
    change(before, "Delete Cube");
}

void VoxelProject::duplicateCube(int32_t index) {
    requireCube(index);
    const CubeList before = list();
    auto& cubes = list().Cubes;
    const Cube copy = cubes[static_cast<std::size_t>(index)];
    cubes.insert(cubes.begin() + index + 1, copy);
    change(before, "Duplicate Cube");
}

void VoxelProject::mirrorCopyCube(int32_t index, int axis) {
    requireCube(index);
    if (axis < 0 || axis > 2)
        throw std::out_of_range("No axis " + std::to_string(axis) + " to mirror across");
    const Cube& cube = list().Cubes[static_cast<std::size_t>(index)];
    Cube image = cube;
    const int32_t last = (axis == 0 ? sizeX() : axis == 1 ? sizeY() : sizeZ()) - 1;
    int32_t* const corners[2][3] = {{&image.X1, &image.Y1, &image.Z1},
                                    {&image.X2, &image.Y2, &image.Z2}};
    const int32_t from1 = *corners[0][axis], from2 = *corners[1][axis];
    *corners[0][axis] = std::min(last - from1, last - from2);
    *corners[1][axis] = std::max(last - from1, last - from2);
    if (*corners[0][axis] == std::min(from1, from2) && *corners[1][axis] == std::max(from1, from2))
        throw CubeChangeRefused("Cube " + std::to_string(index + 1) +
                                " is its own mirror image across the middle of the grid: "
                                "Mirror Copy would add the same cube again.");
    const CubeList before = list();
    list().Cubes.insert(list().Cubes.begin() + index + 1, image);
    change(before, "Mirror Copy");
}

void VoxelProject::moveCube(int32_t index, int delta) {
    const int32_t other = index + (delta < 0 ? -1 : 1);
    if (!hasCube(index) || !hasCube(other) || delta == 0)
        throw std::out_of_range("No cube at index " + std::to_string(index) + " to move to index " +
                                std::to_string(other));
    const CubeList before = list();
    std::swap(list().Cubes[static_cast<std::size_t>(index)],
              list().Cubes[static_cast<std::size_t>(other)]);
    change(before, delta < 0 ? "Move Cube Up" : "Move Cube Down");
}

void VoxelProject::setCubes(CubeList cubes) {
    m_sections.assign(1, SectionContent{});
    m_current = 0;
    m_frames = 0;
    m_frame = 0;
    m_storeSections = false;
    m_file.reset();
    list() = std::move(cubes);
    build();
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
        walkSections(way);
        return true;
    }
    if (next->Motion != nullptr) {
        walkMotion(way);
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

// ---- Writing ----------------------------------------------------------------------------

std::vector<uint8_t> VoxelProject::projectBytes() const {
    // The cube list and sizes of the file are the first section's.
    const auto& sections = m_document->Sections;
    const SectionTailer* first = sections.empty() ? nullptr : &sections.front()->Tailer;
    std::vector<uint8_t> bytes =
        writeProjectFile(m_sections.front().Cubes, first ? first->XSize : 0,
                         first ? first->YSize : 0, first ? first->ZSize : 0);
    const std::vector<uint8_t> extension = extensionBytes();
    bytes.insert(bytes.end(), extension.begin(), extension.end());
    return bytes;
}

std::vector<uint8_t> VoxelProject::extensionBytes() const {
    if (m_storeSections && !m_document->Sections.empty()) {
        std::vector<ProjectSection> sections;
        for (int32_t n = 0; n < sectionCount(); ++n)
            sections.push_back(sectionAt(n));
        std::vector<uint8_t> bytes = writeSectionsExtension(sections, m_frames, m_current);
        std::vector<const ImportedSection*> kept;
        for (const SectionContent& section : m_sections)
            kept.push_back(section.Imported.get());
        const std::vector<uint8_t> block = importedFileBlock(m_file, kept);
        bytes.insert(bytes.end(), block.begin(), block.end());
        return bytes;
    }
    std::vector<uint8_t> bytes = writeImportExtension(imported());
    if (!bytes.empty()) {
        const ImportedSection* const first[] = {imported().data()};
        const std::vector<uint8_t> block = importedFileBlock(m_file, first);
        bytes.insert(bytes.end(), block.begin(), block.end());
    }
    return bytes;
}

void VoxelProject::saveProject(const std::string& path) const {
    safeSave(QString::fromStdString(path), projectBytes());
}

bool VoxelProject::loaded() const {
    return !m_document->Sections.empty() && m_document->isLoaded();
}

void VoxelProject::requireDocument() const {
    if (!loaded())
        throw IoError("There is no voxel to export");
}

void VoxelProject::stampNormalsType(Game game) {
    auto& sections = m_document->Sections;
    for (std::size_t n = 0; n < m_sections.size() && n < sections.size(); ++n)
        sections[n]->Tailer.NormalsType = normalsTypeFor(game);
    if (m_file)
        applyImportedHeader(*m_file, m_document->Header);
}

void VoxelProject::withSectionNormals(std::size_t from, ExportNormals normals,
                                      const std::function<void()>& write) {
    auto& sections = m_document->Sections;
    if (from >= m_sections.size() || from >= sections.size()) {
        write();
        return;
    }
    VoxelSection& section = *sections[from];
    const ImportedSection* imported = normals.Imported ? m_sections[from].Imported.get() : nullptr;
    withExportNormals(section, section.Tailer.NormalsType, normals, imported,
                      [&] { withSectionNormals(from + 1, normals, write); });
}

std::vector<uint8_t> VoxelProject::exportBytes(Game game, ExportNormals normals) {
    requireDocument();
    build();
    stampNormalsType(game);
    MemoryOutput out;
    withSectionNormals(0, normals, [&] {
        if (const VxlResult saved = m_document->saveToFile("export.vxl", out); saved.DebugFailure)
            throw VxlFailure(saved.ErrorText);
    });
    return out.bytes();
}
