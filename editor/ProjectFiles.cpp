// The editor's file commands: New, Open, Save, Save As and the exports.

#include "EditorCore.h"

#include "ModelFileKind.h"
#include "ProjectExport.h"
#include "ProjectStorage.h"

#include <Errors.h>

#include <QFileInfo>
#include <QString>

// Runs again after each load or replacement of the document, so that m_currentSection follows the
// new sections. A project without sections falls back to the startup section.
void EditorCore::pointAtFirstSection() {
    VoxelSection* first = m_project.section();
    m_currentSection = first != nullptr ? first : m_startupSection.get();
}

// ---- Loading a VXL file and New ------------------------------------------------------

void ProjectFiles::openVoxelFile(const std::string& path) {
    m_core.runCommand([&] { m_core.loadVoxelFile(path); });
}

void EditorCore::loadVoxelFile(const std::string& path) {
    m_fileName = path;
    // These belong to the project being replaced. A leftover m_unwrittenFolder would send Save to
    // Save As, and a leftover m_lastModelExport would make the motion file dialog propose a name
    // beside the old model.
    m_unwrittenFolder.reset();
    m_lastModelExport.reset();
    m_importedFrom.reset();
    VxlModel& document = m_project.document();
    const VxlResult loaded = document.loadFromFile(path);
    // Done before the failure test, because the throw below skips the rest and the current section
    // must match the document after a failed load too.
    pointAtFirstSection();
    if (loaded.DebugFailure)
        throw VxlFailure(loaded.ErrorText);
    showLoadedDocument();
    markSaved();
}

// Switches editing on for a loaded document but does not switch it off otherwise; openContents
// does that itself before it replaces the project.
void EditorCore::showLoadedDocument() {
    if (m_project.document().isLoaded())
        setEditable(true);
    resetPreview();
    resetAfterLoad();
    refreshViews();
}

std::optional<NewVoxelDialogResult> EditorCore::askNewVoxelSizes() {
    // The dialog shows the sizes New starts from: the template's.
    const std::unique_ptr<VxlModel> model = templateDocument();
    const SectionTailer& tailer = model->Sections.front()->Tailer;
    const NewVoxelDialogResult answer =
        m_dialogs.showNewVoxelDialog(tailer.XSize, tailer.YSize, tailer.ZSize);
    if (!answer.Accepted)
        return std::nullopt;
    return answer;
}

void EditorCore::createNewVoxel(const NewVoxelDialogResult& answer) {
    useTemplateDocument(TemplateSource::TemporaryFile, [&](std::unique_ptr<VxlModel> document) {
        m_project.useDocument(std::move(document));
        pointAtFirstSection();
        showLoadedDocument();
        markSaved();
    });
    // Set only once the template step has returned, so an exception from it leaves the previous
    // name in place.
    m_fileName = kUnnamedProject;
    m_unwrittenFolder.reset();
    m_lastModelExport.reset();
    m_importedFrom.reset();
    m_currentSection->clearCells();
    // The range is checked again here, whatever the dialog answered: a changed size of 0 or 256
    // takes the else branch and keeps the template's size.
    const auto valid = [](int32_t size) { return size >= 1 && size <= 255; };
    if (answer.Changed && valid(answer.SizeX) && valid(answer.SizeY) && valid(answer.SizeZ)) {
        setEditable(false);
        m_currentSection->resizeGrid(answer.SizeX, answer.SizeY, answer.SizeZ);
        setEditable(true);
    } else {
        // The size stays: the scale, transform and bounds a resize gives all
        // the same, never the template's zero scale.
        m_currentSection->resetTailerRecord();
    }
    m_preview.releaseUpDownButtons();
    m_preview.releaseLeftRightButtons();
    notify(EditorChange::Controls);
    repaintPalette();
    resetAfterLoad();
    refreshAll();
}

void ProjectFiles::newProject() {
    // Asked before the size dialog appears, so a refusal ends New with nothing touched.
    if (!askToSwitchProject())
        return;
    m_core.runCommand([&] {
        // Cancel leaves everything as it was.
        const std::optional<NewVoxelDialogResult> answer = m_core.askNewVoxelSizes();
        if (!answer)
            return;
        m_core.m_box.reset();
        m_core.pointer().clearStatus();
        // Back to Cube Mode: the cube list is about to be emptied.
        m_core.toCubeMode();
        m_core.createNewVoxel(*answer);
        m_core.m_project.edit().setCubes(CubeList{});
        m_core.refreshAll();
        // createNewVoxel also marks the project saved, but before it clears the cells and sets the
        // size, and the cube list is emptied later still. Without this second call those steps
        // could count as unsaved changes in a project just created.
        m_core.markSaved();
    });
}

// ---- Open ------------------------------------------------------------------------------

bool ProjectFiles::openProject(std::optional<std::string> path) {
    if (!askToSwitchProject())
        return false;
    // The file chooser opens only after the question about unsaved work has been settled. A
    // cancelled chooser leaves path empty, and the command returns false.
    if (!path)
        path = m_core.m_dialogs.chooseOpenFile(m_core.fileRequest(kProjectFilter, "", "", false));
    return path && m_core.openProjectAt(*path);
}

bool EditorCore::openProjectAt(const std::string& path) {
    // A model is imported whatever its name says.
    if (modelFileKindAt(path) != ModelFileKind::NoModel)
        return importVxlAt(path);
    return runCommand([&] { openProjectContents(path, readProjectToOpen(path)); });
}

bool ProjectFiles::openProjectBytes(const std::string& path, std::span<const uint8_t> bytes) {
    if (!askToSwitchProject())
        return false;
    return m_core.runCommand([&] { m_core.openProjectContents(path, bytes); });
}

void EditorCore::openProjectContents(const std::string& path, std::span<const uint8_t> bytes) {
    // Everything is read and checked before the current project changes.
    openContents(path, readProject(bytes, path));
    // Reached only when openContents has returned, so a file that fails to open is neither added
    // to the recent list nor marked as saved.
    m_files.m_recentFiles.add(path);
    markSaved();
}

void EditorCore::openContents(const std::string& fileName, ProjectFileContents contents) {
    // Taken out first because contents is moved into the project below, while the warning is shown
    // only at the end.
    const std::string dropped = std::move(contents.DroppedImport);
    // Made before any member changes, so a failure to produce the template leaves the current
    // project as it was.
    std::unique_ptr<VxlModel> document = templateDocument(TemplateSource::TemporaryFile);

    // Editing stays off while the project is swapped; showLoadedDocument turns it on again once
    // the new document counts as loaded.
    setEditable(false);
    m_fileName = fileName;
    m_unwrittenFolder.reset();
    m_lastModelExport.reset();
    m_importedFrom.reset();
    toCubeMode();
    m_project.open(std::move(document), std::move(contents), SliceViews::Make);
    pointAtFirstSection();
    m_box.reset();
    pointer().clearStatus();
    showLoadedDocument();
    // Has to follow m_project.open, since it asks the sections of the new project.
    m_colours.m_importedNormals = m_project.sections().isImported();
    if (!dropped.empty()) {
        // The cube list is open; nothing is written until the user saves.
        MessageBoxRequest request;
        request.Text = dropped;
        request.Caption = "Kvadrel";
        request.Icon = MessageIcon::Warning;
        m_dialogs.showMessageBox(request);
    }
}

// ---- Save ---------------------------------------------------------------------------------

bool ProjectFiles::save() {
    if (!m_core.m_editable || m_core.m_project.section() == nullptr)
        return false;
    // A project that is unnamed, or that has a name but no file of its own yet, needs a path from
    // the user first.
    if (m_core.m_fileName == kUnnamedProject || m_core.m_unwrittenFolder)
        return saveAs();
    return m_core.runCommand([&] {
        // A named file that has disappeared is not recreated here: save returns false.
        // saveBeforeSwitching makes the same test beforehand and goes to saveAs instead.
        if (!QFileInfo(QString::fromStdString(m_core.m_fileName)).isFile())
            return false;
        saveProject(m_core.m_project, m_core.m_fileName);
        // The recent list and the saved mark are updated only after saveProject returns, so if it
        // throws the work still counts as unsaved.
        m_recentFiles.add(m_core.m_fileName);
        m_core.markSaved();
        return true;
    });
}

bool ProjectFiles::saveAs() {
    return m_core.runCommand([&] {
        if (!m_core.m_editable || m_core.m_project.section() == nullptr)
            return false;
        FileDialogRequest request =
            m_core.fileRequest(kProjectFilter, "svxl", "", m_core.m_unwrittenFolder.has_value());
        // The project's own name, "unnamed.svxl" before its first save.
        if (request.ProposedName.empty())
            request.ProposedName =
                QFileInfo(QString::fromStdString(m_core.m_fileName)).fileName().toStdString();
        const std::optional<std::string> path = m_core.m_dialogs.chooseSaveFile(request);
        if (!path)
            return false;
        saveProject(m_core.m_project, *path);
        // The project takes its new name only after the write. If saveProject throws, m_fileName
        // and m_unwrittenFolder keep their old values, and a later Save goes where it would have
        // gone before.
        m_core.m_fileName = *path;
        m_core.m_unwrittenFolder.reset();
        m_recentFiles.add(*path);
        m_core.markSaved();
        return true;
    });
}

// Builds the request shared by the file dialogs. An unnamed project gets neither folder nor
// proposed name. Otherwise the folder is m_unwrittenFolder when set, else the one holding the
// project file.
FileDialogRequest EditorCore::fileRequest(const char* filter, const char* suffix, const char* title,
                                          bool proposeName) const {
    FileDialogRequest request;
    request.Filter = filter;
    request.DefaultSuffix = suffix;
    request.Title = title;
    if (m_fileName.empty() || m_fileName == kUnnamedProject)
        return request;
    const QFileInfo project(QString::fromStdString(m_fileName));
    request.Folder = m_unwrittenFolder ? *m_unwrittenFolder : project.absolutePath().toStdString();
    if (proposeName)
        request.ProposedName =
            (project.completeBaseName() + QLatin1Char('.') + QString::fromLatin1(suffix))
                .toStdString();
    return request;
}

// ---- Unsaved work ---------------------------------------------------------------------------

void EditorCore::markSaved() {
    m_saved.markSaved(m_project);
}

bool ProjectFiles::hasUnsavedChanges() const {
    // While the editor is not editable nothing counts as unsaved, so switching project then goes
    // ahead without a question.
    return m_core.m_editable && m_core.m_saved.unsaved(m_core.m_project);
}

bool EditorCore::saveBeforeSwitching() {
    // The file must still exist for save to be chosen. If it is gone, save would return false and
    // the switch would be refused without the user being offered another place to save.
    const bool named = m_fileName != kUnnamedProject && !m_unwrittenFolder &&
                       QFileInfo(QString::fromStdString(m_fileName)).isFile();
    return named ? files().save() : files().saveAs();
}

bool ProjectFiles::askToSwitchProject() {
    if (maySwitchProject())
        return true;
    m_core.notify(EditorChange::Controls);
    return false;
}

bool ProjectFiles::maySwitchProject() {
    if (!hasUnsavedChanges())
        return true;
    const std::string name =
        QFileInfo(QString::fromStdString(m_core.m_fileName)).fileName().toStdString();
    switch (m_core.m_dialogs.askSaveChanges(name)) {
    case SaveChangesAnswer::Save:
        // The answer is the result of the save, so cancelling the Save As dialog also refuses the
        // switch.
        return m_core.saveBeforeSwitching();
    case SaveChangesAnswer::Discard:
        return true;
    case SaveChangesAnswer::Cancel:
        break;
    }
    return false;
}

// ---- Exports -------------------------------------------------------------------------------

bool ProjectFiles::exportFor(Game game, std::optional<std::string> path) {
    if (!m_core.m_editable)
        return false;
    if (!path)
        path = m_core.m_dialogs.chooseExportFile(m_core.fileRequest(
            kVoxelFilter, "vxl",
            game == Game::TiberianSun ? "Export for Tiberian Sun" : "Export for Red Alert 2",
            true));
    return path && m_core.runCommand([&] {
        // Tested inside the command and before build, so with no voxel loaded the export ends
        // before anything is built or written.
        if (!m_core.m_project.loaded())
            throw IoError("There is no voxel to export");
        // build runs before writeModel because both work on the same project, and the file is to
        // hold the result of the build.
        m_core.m_project.build();
        m_core.refreshAll();
        writeModel(m_core.m_project, *path, motionFileFor(*path), game,
                   m_core.colours().exportNormals());
        // Remembered only after writeModel has returned; exportMotionFile then proposes its file
        // beside this model.
        m_core.m_lastModelExport = *path;
    });
}

bool ProjectFiles::exportMotionFile(std::optional<std::string> path) {
    if (!m_core.m_editable)
        return false;
    if (!path) {
        FileDialogRequest request =
            m_core.fileRequest(kMotionFilter, "hva", "Export Motion File", true);
        // Replaces the folder and name derived from the project. After an export to "/a/tank.vxl"
        // the dialog proposes "tank.hva" in "/a", even if the project is stored elsewhere under
        // another name.
        if (m_core.m_lastModelExport) {
            // The motion file the games load beside the model just exported.
            const QFileInfo model(QString::fromStdString(*m_core.m_lastModelExport));
            request.Folder = model.absolutePath().toStdString();
            request.ProposedName =
                (model.completeBaseName() + QStringLiteral(".hva")).toStdString();
        }
        path = m_core.m_dialogs.chooseMotionFile(request);
    }
    return path && m_core.runCommand([&] { exportMotion(m_core.m_project, *path); });
}
