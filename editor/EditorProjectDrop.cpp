// A project dropped on the window: opened as File > Open opens it; a dropped
// VXL file is imported as File > "Import VXL..." imports it.

#include "EditorCore.h"

#include "ProjectDrop.h"

bool EditorCore::acceptsDrop(const QMimeData& data) const {
    return droppedProjectFile(data).has_value() || droppedModelFile(data).has_value();
}

bool EditorCore::dropProject(const QMimeData& data) {
    if (const std::optional<std::string> model = droppedModelFile(data))
        return importVxlFile(*model);
    const std::optional<std::string> path = droppedProjectFile(data);
    return path && openProjectFile(*path);
}
