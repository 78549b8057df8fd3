// Starting on a file: the project named on the command line is opened once the
// window is shown, as File > Open opens it.

#include "EditorCore.h"

void EditorCore::setStartupProject(const std::string& path) {
    m_startupProject = path;
}

bool EditorCore::openStartupProject() {
    if (!m_startupProject)
        return false;
    const std::string path = std::move(*m_startupProject);
    m_startupProject.reset();
    return openProjectFile(path);
}
