// A project dropped on the window: opened as File > Open opens it.

#include "EditorCore.h"

#include "ProjectDrop.h"

bool EditorCore::acceptsDrop(const QMimeData& data) const {
    return droppedProjectFile(data).has_value();
}

bool EditorCore::dropProject(const QMimeData& data) {
    const std::optional<std::string> path = droppedProjectFile(data);
    return path && openProjectFile(*path);
}
