/*
 * Composes the three kinds of file a VoxelProject is saved to: the project file, the VXL model and
 * the motion file. Project bytes are made from a ProjectSnapshot, so they can be composed without
 * the project once it is taken. A VXL export stamps the game's normals type on the document, then
 * opens one normals scope per section around the actual write; the stamping changes the document,
 * which is why these functions take a project that is not const. When model and motion are written
 * together, both outputs are filled before either is committed.
 */
#include "ProjectOutput.h"

#include "BuildGrid.h"
#include "HvaFile.h"
#include "ImportExtension.h"
#include "SafeSave.h"
#include "SectionsExtension.h"
#include "VoxelProject.h"

#include <Errors.h>
#include <VxlOutput.h>

#include <QString>

#include <algorithm>
#include <functional>
#include <optional>

// The writing that reads what a project holds beside its public face: the
// records an import kept and whether the cells are composed on demand.
class ProjectWriter {
public:
    // The project's frames, current section, extension rule and imported file.
    static void copyState(const VoxelProject& project, ProjectSnapshot& snapshot);
    static void requireDocument(const VoxelProject& project);
    // Every section's normals type the game's, and the imported file's
    // header (palette, remap, magic) on the document's.
    static void stampNormalsType(VoxelProject& project, Game game);
    // Runs write while section from and every later one hold the normal
    // bytes the export writes.
    static void withSectionNormals(VoxelProject& project, std::size_t from, ExportNormals normals,
                                   const std::function<void()>& write);
    // Stamps the game and runs save with the normals the export writes and,
    // for a project opened for export, the first section's cells composed
    // from its list (nullptr otherwise).
    static void writeDocument(VoxelProject& project, Game game, ExportNormals normals,
                              const std::function<void(VxlCellSource*)>& save);
    static const ImportedSection* importedOf(const VoxelProject& project, std::size_t index);
    static std::optional<HvaName> importedMotionName(const VoxelProject& project);
    static std::vector<std::vector<HvaMatrix>> motionFrames(const VoxelProject& project,
                                                            std::size_t sections);
};

// ---- The project file -----------------------------------------------------------------

namespace {

// The extension the project file carries: none, import data or sections.
std::vector<uint8_t> extensionBytes(const ProjectSnapshot& snapshot) {
    // The cube list and sizes written before the extension are then empty too.
    if (snapshot.Sections.empty())
        return {};
    // One entry per section, null where a section was not imported, so positions in kept match
    // section numbers.
    std::vector<const ImportedSection*> kept;
    for (const ProjectSection& section : snapshot.Sections)
        kept.push_back(section.Imported.get());
    if (snapshot.StoreSections) {
        std::vector<uint8_t> bytes =
            writeSectionsExtension(snapshot.Sections, snapshot.Frames, snapshot.Current);
        const std::vector<uint8_t> block = importedFileBlock(snapshot.File, kept);
        bytes.insert(bytes.end(), block.begin(), block.end());
        return bytes;
    }
    // Without StoreSections only the first section's import data is written. If that section was
    // not imported, the file ends after ZSize and carries no imported file block either.
    const ImportedSection* imported = kept.front();
    if (imported == nullptr)
        return {};
    std::vector<uint8_t> bytes = writeImportExtension({imported, 1});
    const ImportedSection* const first[] = {imported};
    const std::vector<uint8_t> block = importedFileBlock(snapshot.File, first);
    bytes.insert(bytes.end(), block.begin(), block.end());
    return bytes;
}

} // namespace

// Gathers what projectBytes needs: the sections through the public face, the remaining state
// through ProjectWriter, which may read the private fields.
ProjectSnapshot projectSnapshot(const VoxelProject& project) {
    ProjectSnapshot snapshot;
    const ProjectSections& parts = project.sections();
    // A document without sections counts as none, whatever the project's own list says.
    const int32_t count =
        project.document().Sections.empty() ? 0 : parts.sectionCount();
    for (int32_t n = 0; n < count; ++n)
        snapshot.Sections.push_back(parts.sectionAt(n));
    ProjectWriter::copyState(project, snapshot);
    return snapshot;
}

std::vector<uint8_t> projectBytes(const ProjectSnapshot& snapshot) {
    // The cube list and sizes of the file are the first section's.
    const ProjectSection* first = snapshot.Sections.empty() ? nullptr : &snapshot.Sections.front();
    // A snapshot without sections gives an empty list and zero sizes, 4 + 0 + 3 = 7 bytes. With
    // ten cubes this part takes 4 + 280 + 3 = 287 bytes, and the extension follows it directly.
    std::vector<uint8_t> bytes =
        writeProjectFile(first ? first->Cubes : CubeList{}, first ? first->Tailer.XSize : 0,
                         first ? first->Tailer.YSize : 0, first ? first->Tailer.ZSize : 0);
    const std::vector<uint8_t> extension = extensionBytes(snapshot);
    bytes.insert(bytes.end(), extension.begin(), extension.end());
    return bytes;
}

std::vector<uint8_t> projectBytes(const VoxelProject& project) {
    return projectBytes(projectSnapshot(project));
}

// The bytes are complete before safeSave is called, so a failure while composing them does not
// reach the file.
void saveProject(const VoxelProject& project, const std::string& path) {
    safeSave(QString::fromStdString(path), projectBytes(project));
}

void ProjectWriter::copyState(const VoxelProject& project, ProjectSnapshot& snapshot) {
    snapshot.Frames = project.m_frames;
    snapshot.Current = project.m_current;
    snapshot.StoreSections = project.m_storeSections;
    snapshot.File = project.m_file;
}

// ---- The VXL file -----------------------------------------------------------------------

void ProjectWriter::requireDocument(const VoxelProject& project) {
    if (!project.loaded())
        throw IoError("There is no voxel to export");
}

void ProjectWriter::stampNormalsType(VoxelProject& project, Game game) {
    auto& sections = project.m_document->Sections;
    // Bounded by both lists, since the project's sections and the document's are separate vectors
    // paired by index.
    for (std::size_t n = 0; n < project.m_sections.size() && n < sections.size(); ++n)
        sections[n]->Tailer.NormalsType = normalsTypeFor(game);
    if (project.m_file)
        applyImportedHeader(*project.m_file, project.m_document->Header);
}

// Calls itself from inside each section's scope. With three sections, the scope of 0 encloses that
// of 1, which encloses that of 2, and the call with from = 3 runs write while all three are open.
// The normals type is read from the tailer, so stampNormalsType has to run first.
void ProjectWriter::withSectionNormals(VoxelProject& project, std::size_t from,
                                       ExportNormals normals, const std::function<void()>& write) {
    auto& sections = project.m_document->Sections;
    if (from >= project.m_sections.size() || from >= sections.size()) {
        write();
        return;
    }
    VoxelSection& section = *sections[from];
    // The imported record is passed only when imported normals are asked for; otherwise it is null
    // even for an imported section.
    const ImportedSection* imported = normals.Imported ? importedOf(project, from) : nullptr;
    withExportNormals(section, section.Tailer.NormalsType, normals, imported,
                      [&] { withSectionNormals(project, from + 1, normals, write); });
}

// Builds the grid in every case, so the document is written from its own cells and no cell source
// is needed, even for a project opened for export.
std::vector<uint8_t> exportBytes(VoxelProject& project, Game game, ExportNormals normals) {
    ProjectWriter::requireDocument(project);
    project.build();
    ProjectWriter::stampNormalsType(project, game);
    MemoryOutput out;
    ProjectWriter::withSectionNormals(project, 0, normals, [&] {
        const VxlResult saved = project.document().saveToFile("export.vxl", out);
        if (saved.DebugFailure)
            throw VxlFailure(saved.ErrorText);
    });
    return out.bytes();
}

// The common frame of writeVxl and writeModel: they differ only in what save does with the
// document and the cell source.
void ProjectWriter::writeDocument(VoxelProject& project, Game game, ExportNormals normals,
                                  const std::function<void(VxlCellSource*)>& save) {
    requireDocument(project);
    VoxelSection& first = *project.m_document->Sections.front();
    stampNormalsType(project, game);
    if (project.m_cellsOnDemand && (normals.Computed || normals.Imported))
        project.build(); // the estimate looks at the cells around each cell
    // Lives here so that it outlasts save; the pointer passed on is valid only during that call.
    // Only the first section's list feeds it, which suits projectForExport, where the flag is set
    // for one-section projects.
    std::optional<CubeColumns> columns;
    if (project.m_cellsOnDemand)
        columns.emplace(project.m_sections.front().Cubes, first.Tailer.ZSize);
    withSectionNormals(project, 0, normals, [&] { save(columns ? &*columns : nullptr); });
}

void writeVxl(VoxelProject& project, const std::string& path, Game game, ExportNormals normals) {
    ProjectWriter::writeDocument(project, game, normals, [&](VxlCellSource* cells) {
        const VxlResult saved =
            saveVoxelFile(project.document(), QString::fromStdString(path), cells);
        // Thrown inside the normals scopes, so the exception passes out through each of them.
        if (!saved)
            throw VxlFailure(saved.ErrorText);
    });
}

void writeModel(VoxelProject& project, const std::string& vxlPath, const std::string& hvaPath,
                Game game, ExportNormals normals) {
    // An empty motion path means the model alone is wanted, with no second file to keep in step.
    if (hvaPath.empty()) {
        writeVxl(project, vxlPath, game, normals);
        return;
    }
    ProjectWriter::writeDocument(project, game, normals, [&](VxlCellSource* cells) {
        SafeSaveOutput vxl(QString::fromStdString(vxlPath));
        // Written in full but not yet committed. A failure here or in the motion file below throws
        // before commitTogether, so neither output is committed.
        if (const VxlResult saved = writeVoxelInto(project.document(), vxl, cells); !saved)
            throw VxlFailure(saved.ErrorText);
        const std::vector<uint8_t> motion = motionBytes(project, hvaNameForPath(hvaPath));
        SafeSaveOutput hva(QString::fromStdString(hvaPath));
        // A short count is the sign of a failed write; the reason is then fetched from the output.
        if (hva.write(motion.data(), motion.size()) != motion.size())
            throw IoError("Could not save \"" + hvaPath + "\". " + hva.writeError().toStdString());
        SafeSaveOutput* const both[] = {&vxl, &hva};
        commitTogether(both);
    });
}

// Null for a section that was not imported and for an index past the end. The section keeps
// ownership, so the pointer must not outlive it.
const ImportedSection* ProjectWriter::importedOf(const VoxelProject& project, std::size_t index) {
    return index < project.m_sections.size() ? project.m_sections[index].Imported.get() : nullptr;
}

std::vector<uint8_t> exportNormalBytes(const VoxelProject& project, int32_t index, Game game,
                                       ExportNormals normals) {
    const VoxelSection& grid = project.sections().gridOf(index);
    const ImportedSection* imported =
        normals.Imported ? ProjectWriter::importedOf(project, std::size_t(index)) : nullptr;
    // The game's normals type is passed directly instead of being read from the tailer, so nothing
    // is stamped and the project can stay const.
    return exportNormalBytes(grid, normalsTypeFor(game), normals, imported);
}

// ---- The motion file ----------------------------------------------------------------------

std::optional<HvaName> ProjectWriter::importedMotionName(const VoxelProject& project) {
    // Empty in two cases: no imported file, or one that has no motion name.
    return project.m_file ? project.m_file->MotionName : std::nullopt;
}

// Gives each section at least one frame. Without motion frames two sections get two lists of one
// identity matrix; with five frames each list is replaced by the section's own five.
std::vector<std::vector<HvaMatrix>> ProjectWriter::motionFrames(const VoxelProject& project,
                                                                std::size_t sections) {
    const uint32_t frames = project.m_frames;
    std::vector<std::vector<HvaMatrix>> motion(
        sections, std::vector<HvaMatrix>(std::max<uint32_t>(frames, 1), kIdentityMatrix));
    // Sections of the document beyond the project's list keep their identities.
    for (std::size_t n = 0; frames > 0 && n < project.m_sections.size() && n < sections; ++n)
        motion[n] = project.m_sections[n].Motion;
    return motion;
}

std::vector<uint8_t> motionBytes(const VoxelProject& project, const std::string& name) {
    ProjectWriter::requireDocument(project);
    const auto& grids = project.document().Sections;
    std::vector<HvaName> names;
    for (std::size_t n = 0; n < grids.size(); ++n) {
        const SectionHeader& header = grids[n]->Header;
        // The length is given explicitly because the name is a fixed-size field. Both names go
        // through hvaName before they are compared, so the comparison is between the forms the
        // motion file would hold.
        const HvaName current = hvaName(std::string_view(header.Name, sizeof header.Name));
        const ImportedSection* imported = ProjectWriter::importedOf(project, n);
        // The imported field only while the section keeps the name it had.
        const bool kept = imported != nullptr && imported->MotionField &&
                          hvaName(std::string_view(imported->Header.Name,
                                                   sizeof imported->Header.Name)) == current;
        // A renamed section is written under its new name, as the imported field would still carry
        // the old one.
        names.push_back(kept ? *imported->MotionField : current);
    }
    const std::vector<std::vector<HvaMatrix>> motion =
        ProjectWriter::motionFrames(project, names.size());
    // The imported file's motion name wins; the name passed in, taken from the path by the callers
    // here, serves only when there is none.
    const HvaName field = ProjectWriter::importedMotionName(project).value_or(hvaName(name));
    return writeHvaFields(field, names, motion);
}

void exportMotion(const VoxelProject& project, const std::string& path) {
    safeSave(QString::fromStdString(path), motionBytes(project, hvaNameForPath(path)));
}
