// A project dropped on the window: opened as File > Open opens it; a dropped
// VXL file is imported as File > "Import VXL..." imports it; a dropped
// folder is answered with a message.

#include "EditorCore.h"

#include "ProjectDrop.h"

bool ProjectFiles::acceptsDrop(const QMimeData& data) const {
    return droppedProjectFile(data).has_value() || droppedModelFile(data).has_value() ||
           droppedFolder(data).has_value();
}

bool ProjectFiles::dropProject(const QMimeData& data) {
    if (const std::optional<std::string> folder = droppedFolder(data)) {
        m_core.runCommand([&] {
            m_core.showWarning(
                *folder + " is a folder. Drop one project (.svxl) or one VXL model (.vxl) file.");
        });
        return false;
    }
    if (const std::optional<std::string> model = droppedModelFile(data))
        return importVxl(*model);
    const std::optional<std::string> path = droppedProjectFile(data);
    return path && openProject(*path);
}
