// File > "Import VXL...": a section of a VXL file opened as a project whose
// cubes build exactly its used cells, named after the file with ".svxl" and
// written only when the user saves it.

#include "EditorCore.h"

#include "VxlImport.h"

#include <Voxel.h>

#include <QFileInfo>
#include <QString>

void EditorCore::importVxl() {
    if (!askToSwitchProject())
        return;
    const FileDialogRequest request = fileRequest(kVoxelFilter, "", "Import VXL", false);
    const std::optional<std::string> path = m_dialogs.chooseOpenFile(request);
    if (path)
        importVxlAt(*path);
}

bool EditorCore::importVxlFile(const std::string& path) {
    if (!askToSwitchProject())
        return false;
    return importVxlAt(path);
}

bool EditorCore::importVxlAt(const std::string& path) {
    bool imported = false;
    runCommand([&] {
        // The file is read, the section chosen and its cubes worked out
        // before the current project changes.
        const std::unique_ptr<TVoxel> file = readVxlForImport(path);
        int index = 0;
        if (file->Sections.size() > 1) {
            const std::optional<int> chosen = m_dialogs.chooseSection(summariseSections(*file));
            if (!chosen)
                return;
            index = *chosen;
        }
        ProjectFileContents contents = importSection(*file, index);
        openContents(importedProjectName(path), std::move(contents));
        m_unwrittenFolder = QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
        markSaved();
        imported = true;
    });
    return imported;
}

// ---- Exports of an imported project ---------------------------------------------------

void EditorCore::setImportedNormals(bool on) {
    runCommand([&] { m_importedNormals = on; });
}

bool EditorCore::importedNormals() const {
    return m_importedNormals && m_project.isImported();
}
