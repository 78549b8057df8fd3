// The files an export writes: the VXL file, streamed or in memory, and the
// motion file beside it, alone or with the model as one step.

#include "VoxelProject.h"

#include "BuildGrid.h"
#include "HvaFile.h"
#include "SafeSave.h"

#include <Errors.h>
#include <VxlOutput.h>

#include <QString>

// The first section with import data decides alone: a normals type there that matches neither game
// gives nothing, even if a later section would name one.
std::optional<Game> VoxelProject::importedGame() const {
    for (const SectionContent& section : m_sections) {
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

// Both the VXL and the model-with-motion export run through here, so the normals type is stamped
// and the normals are in place before save sees the document. save gets a cell source when the
// grid has not been allocated, and null when the cells are to be read from the grid itself.
void VoxelProject::writeDocument(Game game, ExportNormals normals,
                                 const std::function<void(VxlCellSource*)>& save) {
    requireDocument();
    VoxelSection& first = *m_document->Sections.front();
    stampNormalsType(game);
    // build() also clears m_cellsOnDemand, so the test below then makes no columns and save reads
    // the grid just built.
    if (m_cellsOnDemand && (normals.Computed || normals.Imported))
        build(); // the estimate looks at the cells around each cell
    // The columns live only in this call, so save must finish with the pointer before it returns.
    std::optional<CubeColumns> columns;
    if (m_cellsOnDemand)
        columns.emplace(m_sections.front().Cubes, first.Tailer.ZSize);
    withSectionNormals(0, normals, [&] { save(columns ? &*columns : nullptr); });
}

void VoxelProject::writeVxl(const std::string& path, Game game, ExportNormals normals) {
    writeDocument(game, normals, [&](VxlCellSource* cells) {
        const VxlResult saved = saveVoxelFile(*m_document, QString::fromStdString(path), cells);
        if (!saved)
            throw VxlFailure(saved.ErrorText);
    });
}

void VoxelProject::writeModel(const std::string& vxlPath, const std::string& hvaPath, Game game,
                              ExportNormals normals) {
    if (hvaPath.empty()) {
        writeVxl(vxlPath, game, normals);
        return;
    }
    if (!m_document->isLoaded())
        throw IoError("There is no voxel to export");
    // Both outputs are filled completely before commitTogether is reached. A failed write of
    // either throws first, so a new model is not committed beside an old motion file.
    writeDocument(game, normals, [&](VxlCellSource* cells) {
        SafeSaveOutput vxl(QString::fromStdString(vxlPath));
        if (const VxlResult saved = writeVoxelInto(*m_document, vxl, cells); !saved)
            throw VxlFailure(saved.ErrorText);
        const std::vector<uint8_t> motion = motionBytes(hvaNameForPath(hvaPath));
        SafeSaveOutput hva(QString::fromStdString(hvaPath));
        if (hva.write(motion.data(), motion.size()) != motion.size())
            throw IoError("Could not save \"" + hvaPath + "\". " + hva.writeError().toStdString());
        SafeSaveOutput* const both[] = {&vxl, &hva};
        commitTogether(both);
    });
}

// Names and motion are laid out by the document's sections, which may outnumber the project's. The
// extra ones take the name in their header and identity matrices.
std::vector<uint8_t> VoxelProject::motionBytes(const std::string& name) const {
    requireDocument();
    std::vector<HvaName> names;
    for (std::size_t n = 0; n < m_document->Sections.size(); ++n) {
        const SectionHeader& header = m_document->Sections[n]->Header;
        const HvaName current = hvaName(std::string_view(header.Name, sizeof header.Name));
        const ImportedSection* imported =
            n < m_sections.size() ? m_sections[n].Imported.get() : nullptr;
        // The imported field only while the section keeps the name it had.
        const bool kept = imported != nullptr && imported->MotionField &&
                          hvaName(std::string_view(imported->Header.Name,
                                                   sizeof imported->Header.Name)) == current;
        // Renaming a section makes the two names differ, so the new name is written instead of the
        // imported field.
        names.push_back(kept ? *imported->MotionField : current);
    }
    // Without frames every section still gets one identity matrix. With 4 frames, and 3 document
    // sections of which the project holds 2, the third keeps 4 identity matrices.
    std::vector<std::vector<HvaMatrix>> motion(
        names.size(), std::vector<HvaMatrix>(std::max<uint32_t>(m_frames, 1), kIdentityMatrix));
    for (std::size_t n = 0; m_frames > 0 && n < m_sections.size() && n < motion.size(); ++n)
        motion[n] = m_sections[n].Motion;
    // The imported motion name wins; the name passed in serves only when the import brought none.
    const HvaName field = m_file && m_file->MotionName ? *m_file->MotionName : hvaName(name);
    return writeHvaFields(field, names, motion);
}

void VoxelProject::exportMotion(const std::string& path) const {
    safeSave(QString::fromStdString(path), motionBytes(hvaNameForPath(path)));
}
