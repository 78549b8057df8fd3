// File > "Open Recent": the recent projects, opened as File > Open opens them.

#include "EditorCore.h"

#include <QFileInfo>
#include <QString>

bool ProjectFiles::openRecentProject(const std::string& path) {
    // isFile() is false for a missing path and for a folder alike, so either one drops the entry
    // instead of reaching openProject.
    if (!QFileInfo(QString::fromStdString(path)).isFile()) {
        m_recentFiles.remove(path);
        MessageBoxRequest request;
        request.Text = "The project \"" + path +
                       "\" cannot be found. It has been removed from the recent projects.";
        request.Caption = "Open Recent";
        request.Icon = MessageIcon::Warning;
        m_core.m_dialogs.showMessageBox(request);
        // Sent only after the message box has been answered; the list is already shorter, so the
        // controls read it without the entry.
        m_core.notify(EditorChange::Controls);
        return false;
    }
    return openProject(path);
}

void ProjectFiles::clearRecentProjects() {
    m_recentFiles.clear();
    m_core.notify(EditorChange::Controls);
}
