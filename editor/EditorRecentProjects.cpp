// File > "Open Recent": the recent projects, opened as File > Open opens them.

#include "EditorCore.h"

#include <QFileInfo>
#include <QString>

bool EditorCore::openRecentProject(const std::string& path) {
    if (!QFileInfo(QString::fromStdString(path)).isFile()) {
        m_recentFiles.remove(path);
        MessageBoxRequest request;
        request.Text = "The project \"" + path +
                       "\" cannot be found. It has been removed from the recent projects.";
        request.Caption = "Open Recent";
        request.Icon = MessageIcon::Warning;
        m_dialogs.showMessageBox(request);
        notify(EditorChange::Controls);
        return false;
    }
    return openProjectFile(path);
}

void EditorCore::clearRecentProjects() {
    m_recentFiles.clear();
    notify(EditorChange::Controls);
}
