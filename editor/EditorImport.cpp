// File > "Import VXL...": a VXL file (a MagicaVoxel file goes to
// EditorVoxFiles.cpp) opened as a project whose cubes build
// exactly its used cells, every section by default with the motion file
// beside it, named after the file with ".svxl" and written only when the
// user saves it.

#include "EditorCore.h"

#include "ModelFileKind.h"
#include "ProjectStorage.h"
#include "VoxImport.h"
#include "VxlImport.h"

#include <Errors.h>
#include <VxlFileCheck.h>
#include <VxlModel.h>

#include <QFileInfo>
#include <QString>

namespace {

// More than any motion file of 64 sections and thousands of frames.
constexpr std::size_t kMaxMotionBytes = 64u << 20;

// The motion file beside the VXL file at path for a model of sections
// sections: nothing when there is none; nothing and a sentence in problem
// naming the file when it cannot be read or does not fit the model.
std::optional<HvaContents> motionBeside(const std::string& path, std::size_t sections,
                                        std::string& problem) {
    const std::string motionPath = motionFileBeside(path);
    if (motionPath.empty())
        return std::nullopt;
    std::vector<uint8_t> bytes;
    try {
        bytes = readFilePrefix(motionPath, kMaxMotionBytes);
    } catch (const IoError& error) {
        problem = withFullStop(error.what());
        return std::nullopt;
    }
    std::optional<HvaContents> motion = readHva(bytes, problem);
    if (!motion) {
        problem = motionPath + ": " + withFullStop(problem);
    } else if (motion->Motion.size() != sections) {
        problem = motionPath + ": the motion file has " + std::to_string(motion->Motion.size()) +
                  " sections and the model " + std::to_string(sections) + ".";
        motion.reset();
    }
    return motion;
}

} // namespace

bool ProjectFiles::importVxl(std::optional<std::string> path) {
    if (!askToSwitchProject())
        return false;
    if (!path)
        path = m_core.m_dialogs.chooseOpenFile(
            m_core.fileRequest(kImportFilter, "", "Import VXL", false));
    return path && m_core.importVxlAt(*path);
}

bool EditorCore::importVxlAt(const std::string& path) {
    // MagicaVoxel's by its first bytes; by its name when it is no model.
    const ModelFileKind kind = modelFileKindAt(path);
    if (kind == ModelFileKind::Vox || (kind == ModelFileKind::NoModel && isVoxPath(path)))
        return importVoxAt(path);
    return runCommand([&] {
        // The file is read, the sections chosen and their cubes worked out
        // before the current project changes. A file that is no model
        // (FileRefused), or a section that cannot become cubes, is a
        // warning naming it.
        const std::unique_ptr<VxlModel> file = readVxlForImport(path);
        int choice = kAllSections;
        if (file->Sections.size() > 1) {
            const std::optional<int> chosen = m_dialogs.chooseSection(summariseSections(*file));
            if (!chosen)
                return false;
            choice = *chosen;
        }
        std::string motionProblem;
        ProjectFileContents contents;
        std::optional<HvaContents> motion;
        if (choice == kAllSections)
            motion = motionBeside(path, file->Sections.size(), motionProblem);
        try {
            contents = choice == kAllSections ? importModel(*file, motion ? &*motion : nullptr)
                                              : importSection(*file, choice);
        } catch (const ImportRefused& refused) {
            showWarning(path + ": " + refused.what());
            return false;
        }
        openContents(importedProjectName(path), std::move(contents));
        m_unwrittenFolder = QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
        m_importedFrom = path;
        markSaved();
        if (!motionProblem.empty())
            showWarning(motionProblem + " The model was imported without its motion file.");
        return true;
    });
}

// ---- Exports of an imported project ---------------------------------------------------

void ColourCommands::setImportedNormals(bool on) {
    m_core.runCommand([&] {
        m_importedNormals = on;
        if (m_core.m_preview.gameView().on())
            m_core.m_preview.repaint(); // lit by the normals the export writes
    });
}

bool ColourCommands::importedNormals() const {
    return m_importedNormals && m_core.m_project.sections().isImported();
}

void EditorCore::showWarning(const std::string& text) {
    MessageBoxRequest request;
    request.Text = text;
    request.Caption = "Kvadrel";
    request.Icon = MessageIcon::Warning;
    m_dialogs.showMessageBox(request);
}
