/*
 * Keeps a cube list, the voxel grid rasterised from it and the list's undo history in step, and
 * writes them as project, VXL and HVA files. An edit alters m_cubes first and then hands the old
 * list to change, which records it and redraws the columns that can differ; undo and redo exchange
 * lists and redraw the same way. A project opened for export has no cells while m_cellsOnDemand is
 * set: build allocates them and clears the flag, and rebuildChanged and writeVxl read it to choose
 * their path.
 */
#include "VoxelProject.h"

#include "Buildvxl.h"
#include "HvaFile.h"
#include "SafeSave.h"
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

// Starts with an empty document, so section() and document() have something to dereference before
// a template arrives. A moved-from project has a null m_document until it is assigned again.
VoxelProject::VoxelProject() : m_document(std::make_unique<TVoxel>()) {}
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
std::unique_ptr<TVoxel> decodedTemplate(const std::function<VxlResult(TVoxel&)>& load) {
    auto document = std::make_unique<TVoxel>();
    const VxlResult loaded = load(*document);
    // A decoder stop is tested first so that its own text reaches the caller; the second test
    // covers a load that ends without a usable section.
    if (loaded.DebugFailure)
        throw VxlFailure(loaded.ErrorText);
    // Callers rely on this check when they take Sections.front() without looking.
    if (!document->IsLoaded() || document->Sections.empty())
        throw IoError("The built-in template could not be loaded");
    return document;
}

} // namespace

void VoxelProject::useTemplateDocument(TemplateSource source,
                                       const std::function<void(std::unique_ptr<TVoxel>)>& use) {
    if (source == TemplateSource::TemporaryFile) {
        LoadTemplate([&](const std::string& file) {
            use(decodedTemplate([&](TVoxel& document) { return document.LoadFromFile(file); }));
        });
        return;
    }
    use(decodedTemplate([](TVoxel& document) {
        const std::span<const uint8_t> bytes = templateVxl();
        return document.LoadFromBytes(bytes.data(), bytes.size(), "template.vxl");
    }));
}

std::unique_ptr<TVoxel> VoxelProject::templateDocument(TemplateSource source) {
    std::unique_ptr<TVoxel> document;
    // The callback runs before useTemplateDocument returns, so document is filled by the time it
    // is handed back, unless an exception passes through.
    useTemplateDocument(source,
                        [&](std::unique_ptr<TVoxel> loaded) { document = std::move(loaded); });
    return document;
}

VoxelProject VoxelProject::fromProjectBytes(std::span<const uint8_t> bytes,
                                            const std::string& path) {
    // The bytes are checked before the template is decoded, so a refused project costs no
    // decoding.
    ProjectFileContents contents = readProject(bytes, path);
    VoxelProject project;
    project.open(templateDocument(), std::move(contents), SliceViews::Skip);
    return project;
}

VoxelProject VoxelProject::forExport(std::span<const uint8_t> bytes, const std::string& path) {
    ProjectFileContents contents = readProject(bytes, path);
    VoxelProject project;
    // Does the work of open without its sizing of cells and its build; the flag set at the end
    // tells later calls that the grid must be allocated before use.
    std::unique_ptr<TVoxel> document = templateDocument();
    document->Sections.front()->sizeWithoutCells(contents.XSize, contents.YSize, contents.ZSize);
    project.m_document = std::move(document);
    project.m_cubes = std::move(contents.Project);
    project.m_imported = std::move(contents.Imported);
    project.applyImportedRecords();
    project.m_cellsOnDemand = true;
    return project;
}

void VoxelProject::open(std::unique_ptr<TVoxel> document, ProjectFileContents contents,
                        SliceViews views) {
    TVoxelSection& first = *document->Sections.front();
    first.Tailer.XSize = contents.XSize;
    first.Tailer.YSize = contents.YSize;
    first.Tailer.ZSize = contents.ZSize;
    // Both branches size the cells; they differ in whether the slice views are made.
    if (views == SliceViews::Make)
        first.Resize(contents.XSize, contents.YSize, contents.ZSize);
    else
        first.resizeCells(contents.XSize, contents.YSize, contents.ZSize);
    m_document = std::move(document);
    m_cubes = std::move(contents.Project);
    m_imported = std::move(contents.Imported);
    // Reads m_document and m_imported, so it must come after both assignments.
    applyImportedRecords();
    // Older steps hold lists made for the previous grid, and undoing into this one could bring
    // back cubes outside it.
    m_history.clear();
    // Cleared before build, which would otherwise size the cells a second time.
    m_cellsOnDemand = false;
    build();
}

void VoxelProject::useDocument(std::unique_ptr<TVoxel> document) {
    m_document = std::move(document);
}

// The export carries the imported section's name and placement: its header
// whole, and of its tailer all but the span offsets (which the writer works
// out) and the sizes (the grid's, which are the same).
void VoxelProject::applyImportedRecords() {
    TVoxelSection* first = section();
    if (m_imported.empty() || first == nullptr)
        return;
    const ImportedSection& imported = m_imported.front();
    first->Header = imported.Header;
    TVoxelSectionTailer& tailer = first->Tailer;
    tailer.Scale = imported.Tailer.Scale;
    // The matrix is copied as one run of 12 values starting at its first element.
    std::copy(&imported.Tailer.Transform[0][0], &imported.Tailer.Transform[0][0] + 12,
              &tailer.Transform[0][0]);
    std::copy(std::begin(imported.Tailer.MinBounds), std::end(imported.Tailer.MinBounds),
              std::begin(tailer.MinBounds));
    std::copy(std::begin(imported.Tailer.MaxBounds), std::end(imported.Tailer.MaxBounds),
              std::begin(tailer.MaxBounds));
    // Holds until an export: exportBytes and writeVxl stamp the chosen game's type over it.
    tailer.NormalsType = imported.Tailer.NormalsType;
}

const ImportedSection* VoxelProject::importedFor(const ExportNormals& normals) const {
    // The pointer leads into m_imported, so it must not be kept across a change of that vector.
    return normals.Imported && !m_imported.empty() ? &m_imported.front() : nullptr;
}

// ---- The document -----------------------------------------------------------------

TVoxelSection* VoxelProject::section() {
    return m_document->Sections.empty() ? nullptr : m_document->Sections.front().get();
}

const TVoxelSection* VoxelProject::section() const {
    return m_document->Sections.empty() ? nullptr : m_document->Sections.front().get();
}

// Without a section all three sizes are 0, and fits then refuses every cube.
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
    // Searches from the back because the later cube wins, so the first hit is the answer. Corners
    // may be in either order: 7..3 holds 5 just as 3..7 does.
    for (int32_t i = cubeCount() - 1; i >= 0; --i) {
        const TCube& c = m_cubes.Cubes[static_cast<std::size_t>(i)];
        if (within(x, c.X1, c.X2) && within(y, c.Y1, c.Y2) && within(z, c.Z1, c.Z2))
            return i;
    }
    return -1;
}

const TCube& VoxelProject::cube(int32_t index) const {
    // A negative index turns into a huge unsigned value, so at() throws for it as well.
    return m_cubes.Cubes.at(static_cast<std::size_t>(index));
}

bool VoxelProject::fits(const TCube& cube) const {
    // Testing the minimum against 0 and the maximum against the size is enough because the corners
    // must also be ordered. On an axis of size 10, 0..9 fits, while 0..10 and 4..3 do not.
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
    // Starts inside out, so empty() holds until the first add; that add then sets both ends of
    // each axis.
    int32_t x0 = INT32_MAX, x1 = INT32_MIN, y0 = INT32_MAX, y1 = INT32_MIN;
    bool empty() const { return x0 > x1; }
    void add(const TCube& cube) {
        x0 = std::min({x0, cube.X1, cube.X2}), x1 = std::max({x1, cube.X1, cube.X2});
        y0 = std::min({y0, cube.Y1, cube.Y2}), y1 = std::max({y1, cube.Y1, cube.Y2});
    }
};

// Skips the cubes shared at the front and then those shared at the back, and joins the boxes of
// what is left in both lists. From A, B, C to A, C the head is 1 and the tail 1, so B alone
// counts. Equal lists give an empty range.
ColumnRange changedColumns(const TSVXL& before, const TSVXL& after) {
    const std::vector<TCube>& a = before.Cubes;
    const std::vector<TCube>& b = after.Cubes;
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    std::size_t tail = 0;
    // The tail may not run into the head, or a cube would be matched twice: from A, A to A the
    // head is 1 and the tail must stay 0, which leaves the second A as the change.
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

void VoxelProject::rebuildChanged(const TSVXL& before) {
    TVoxelSection* first = section();
    if (first == nullptr)
        return;
    // There is no earlier grid to patch yet, so the whole list is built, which also allocates the
    // cells.
    if (m_cellsOnDemand) {
        build();
        return;
    }
    // Compares against m_cubes, so the new list must already be in place. Columns of the old cubes
    // count too, since cells a removed cube had filled must be redrawn.
    const ColumnRange range = changedColumns(before, m_cubes);
    if (!range.empty())
        buildvxlColumns(m_cubes, *first, range.x0, range.x1, range.y0, range.y1);
}

// Call this after editing m_cubes, with a copy taken before the edit.
void VoxelProject::change(const TSVXL& before) {
    m_history.record(before, m_cubes);
    rebuildChanged(before);
}

bool VoxelProject::hasCube(int32_t index) const {
    return index >= 0 && index < cubeCount();
}

void VoxelProject::requireCube(int32_t index) const {
    if (!hasCube(index))
        throw std::out_of_range("No cube at index " + std::to_string(index));
}

void VoxelProject::addCube(const TCube& cube) {
    if (!fits(cube))
        throw outsideGrid(sizeX(), sizeY(), sizeZ());
    const TSVXL before = m_cubes;
    m_cubes.Cubes.push_back(cube);
    change(before);
}

void VoxelProject::replaceCube(int32_t index, const TCube& cube) {
    // The index is judged before the box, so a wrong index gives out_of_range even when the cube
    // would not fit either.
    requireCube(index);
    if (!fits(cube))
        throw outsideGrid(sizeX(), sizeY(), sizeZ());
    const TSVXL before = m_cubes;
    m_cubes.Cubes[static_cast<std::size_t>(index)] = cube;
    change(before);
}

void VoxelProject::removeCube(int32_t index) {
    requireCube(index);
    const TSVXL before = m_cubes;
    m_cubes.Cubes.erase(m_cubes.Cubes.begin() + index);
    change(before);
}

void VoxelProject::duplicateCube(int32_t index) {
    requireCube(index);
    const TSVXL before = m_cubes;
    auto& cubes = m_cubes.Cubes;
    // Taken by value, because the insertion shifts or reallocates the elements of the vector.
    const TCube copy = cubes[static_cast<std::size_t>(index)];
    cubes.insert(cubes.begin() + index + 1, copy);
    change(before);
}

void VoxelProject::mirrorCopyCube(int32_t index) {
    requireCube(index);
    // This reference is valid until the insertion below; image is a separate copy.
    const TCube& cube = m_cubes.Cubes[static_cast<std::size_t>(index)];
    TCube image = cube;
    const int32_t lastY = sizeY() - 1;
    // Mirroring turns the corners round, hence min and max. With sizeY 10, Y 2..4 maps to 7..5 and
    // is stored as 5..7. A box inside the grid stays inside it, so fits is not asked again.
    image.Y1 = std::min(lastY - cube.Y1, lastY - cube.Y2);
    image.Y2 = std::max(lastY - cube.Y1, lastY - cube.Y2);
    // Just Y can differ between image and cube, so comparing the ordered Y corners settles it.
    // With sizeY 10, Y 3..6 maps onto itself and is refused.
    if (image.Y1 == std::min(cube.Y1, cube.Y2) && image.Y2 == std::max(cube.Y1, cube.Y2))
        throw CubeChangeRefused("Cube " + std::to_string(index + 1) +
                                " is its own mirror image across the middle of the grid: "
                                "Mirror Copy would add the same cube again.");
    const TSVXL before = m_cubes;
    m_cubes.Cubes.insert(m_cubes.Cubes.begin() + index + 1, image);
    change(before);
}

void VoxelProject::moveCube(int32_t index, int delta) {
    // Only the sign of delta counts: 5 moves the cube one place later, like 1. Zero is refused
    // below.
    const int32_t other = index + (delta < 0 ? -1 : 1);
    if (!hasCube(index) || !hasCube(other) || delta == 0)
        throw std::out_of_range("No cube at index " + std::to_string(index) + " to move to index " +
                                std::to_string(other));
    const TSVXL before = m_cubes;
    std::swap(m_cubes.Cubes[static_cast<std::size_t>(index)],
              m_cubes.Cubes[static_cast<std::size_t>(other)]);
    // Swapping two equal neighbours leaves the list as it was, so record adds no step.
    change(before);
}

// The cubes are not checked against the grid here and the undo history is left alone; the caller
// sees to both.
void VoxelProject::setCubes(TSVXL cubes) {
    m_cubes = std::move(cubes);
    m_imported.clear();
    build();
}

void VoxelProject::build() {
    TVoxelSection* first = section();
    if (first == nullptr)
        return;
    // Allocation happens once, at the sizes in the tailer; later builds draw into the same cells.
    if (m_cellsOnDemand) {
        first->resizeCells(first->Tailer.XSize, first->Tailer.YSize, first->Tailer.ZSize);
        m_cellsOnDemand = false;
    }
    buildvxl(m_cubes, *first);
}

// ---- Undo -----------------------------------------------------------------------------

bool VoxelProject::undo() {
    // The present list goes in so that the history can file it for redo.
    std::optional<TSVXL> cubes = m_history.undo(m_cubes);
    if (!cubes)
        return false;
    // Every list in the history was built on this grid before, so it builds.
    TSVXL before = std::exchange(m_cubes, std::move(*cubes));
    // before is now the list just left; its difference from the restored one gives the columns to
    // redraw.
    rebuildChanged(before);
    return true;
}

bool VoxelProject::redo() {
    std::optional<TSVXL> cubes = m_history.redo(m_cubes);
    if (!cubes)
        return false;
    // Mirrors undo: the list being left becomes the basis for the comparison.
    TSVXL before = std::exchange(m_cubes, std::move(*cubes));
    rebuildChanged(before);
    return true;
}

// ---- Writing ----------------------------------------------------------------------------

std::vector<uint8_t> VoxelProject::projectBytes() const {
    // Each size is stored in one byte, so the grid must not exceed 255 along an axis.
    return writeProjectFile(m_cubes, static_cast<uint8_t>(sizeX()), static_cast<uint8_t>(sizeY()),
                            static_cast<uint8_t>(sizeZ()), m_imported);
}

void VoxelProject::saveProject(const std::string& path) const {
    safeSave(QString::fromStdString(path), projectBytes());
}

bool VoxelProject::loaded() const {
    return !m_document->Sections.empty() && m_document->IsLoaded();
}

void VoxelProject::requireDocument() const {
    if (!loaded())
        throw IoError("There is no voxel to export");
}

std::vector<uint8_t> VoxelProject::exportBytes(Game game, ExportNormals normals) {
    requireDocument();
    // Also gives a project opened for export its cells, so the writer below finds a whole grid.
    build();
    TVoxelSection& first = *m_document->Sections.front();
    // Stamped before the call below, which picks the normal table by this type. The stamp stays on
    // the section after the export.
    first.Tailer.NormalsType = normalsTypeFor(game);
    MemoryOutput out;
    withExportNormals(first, first.Tailer.NormalsType, normals, importedFor(normals), [&] {
        // Thrown inside the callback, so withExportNormals can put the normal bytes back before
        // the error travels on.
        if (const VxlResult saved = m_document->SaveToFile("export.vxl", out); saved.DebugFailure)
            throw VxlFailure(saved.ErrorText);
    });
    return out.bytes();
}

void VoxelProject::writeVxl(const std::string& path, Game game, ExportNormals normals) {
    requireDocument();
    TVoxelSection& first = *m_document->Sections.front();
    first.Tailer.NormalsType = normalsTypeFor(game);
    // build clears m_cellsOnDemand, so in this case columns stays empty below and the finished
    // grid is written.
    if (m_cellsOnDemand && (normals.Computed || normals.Imported))
        build(); // the estimate looks at the cells around each cell
    // Declared outside the callback because the writer is handed a pointer to it; a null pointer
    // means that the section's own cells are written.
    std::optional<CubeColumns> columns;
    if (m_cellsOnDemand)
        columns.emplace(m_cubes, first.Tailer.ZSize);
    withExportNormals(first, first.Tailer.NormalsType, normals, importedFor(normals), [&] {
        const VxlResult saved =
            saveVoxelFile(*m_document, QString::fromStdString(path), columns ? &*columns : nullptr);
        if (!saved)
            throw VxlFailure(saved.ErrorText);
    });
}

void VoxelProject::exportMotion(const std::string& path) const {
    requireDocument();
    std::vector<std::array<char, kHvaNameSize>> names;
    // Takes every section of the document, not just the one the cubes build, in document order.
    for (const auto& section : m_document->Sections) {
        std::array<char, kHvaNameSize> name{};
        std::copy(std::begin(section->Header.Name), std::end(section->Header.Name), name.begin());
        names.push_back(name);
    }
    // The name inside the file comes from the target path, so saving to "tank.hva" stores "tank".
    safeSave(QString::fromStdString(path), writeIdentityHva(hvaNameForPath(path), names));
}
