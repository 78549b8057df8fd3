#pragma once

#include "EditorDialogs.h"

#include <QPointer>
#include <QString>

class DocumentOpener;
class GuideWindow;
class QFileDialog;
class QWidget;

// The editor's dialogs as Qt shows them: the New Voxel dialog NewModelDialog, three
// file dialogs (kept, so each remembers its folder) and message boxes.
class QtEditorDialogs : public EditorDialogs {
public:
    explicit QtEditorDialogs(QWidget* window);
    ~QtEditorDialogs() override;

    NewVoxelDialogResult showNewVoxelDialog(int32_t sizeX, int32_t sizeY, int32_t sizeZ) override;
    std::optional<std::string> chooseOpenFile(const FileDialogRequest& request) override;
    std::optional<std::string> chooseSaveFile(const FileDialogRequest& request) override;
    std::optional<std::string> chooseExportFile(const FileDialogRequest& request) override;
    std::optional<std::string> chooseMotionFile(const FileDialogRequest& request) override;
    MessageResult showMessageBox(const MessageBoxRequest& request) override;
    SaveChangesAnswer askSaveChanges(const std::string& fileName) override;
    // Through the desktop's opener (DocumentOpener).
    bool openDocument(const std::string& path, std::function<void()> failed) override;
    // The guide in GuideWindow, one window kept for every later request.
    bool showDocumentWindow(const std::string& path) override;
    void showAbout(const MessageBoxRequest& request) override;
    std::optional<int> chooseSection(const std::vector<VxlSectionSummary>& sections) override;
    std::optional<int> askCubeNumber(int count, int current) override;
    // The New Voxel dialog NewModelDialog set up for the section command.
    std::optional<SectionDialogAnswer> askSection(const SectionDialogRequest& request) override;
    std::optional<SectionPlace> askPlacement(const PlacementDialogRequest& request) override;
    std::optional<MotionPose> askTransform(const TransformDialogRequest& request) override;
    // A message box with the check "Flatten the scene" (VoxSceneBox).
    std::optional<bool> askVoxScene(const VoxSceneRequest& request) override;

    // ProjectOpenDialog (Open), ProjectSaveDialog (Save As), ExportSaveDialog (exports),
    // MotionDialog (the motion file export).
    QFileDialog* ProjectOpenDialog = nullptr;
    QFileDialog* ProjectSaveDialog = nullptr;
    QFileDialog* ExportSaveDialog = nullptr;
    QFileDialog* MotionDialog = nullptr;

    DocumentOpener* Opener = nullptr;

private:
    std::optional<std::string> runFileDialog(QFileDialog* dialog, const FileDialogRequest& request);

    QWidget* m_window;
    QPointer<GuideWindow> m_guide;
};

// "Kvadrel File|*.svxl" in Qt's form: "Kvadrel File (*.svxl)".
QString qtFileFilter(const std::string& filter);
