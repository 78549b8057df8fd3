/*
 * Runs a temporary editor through open, VXL export and optional motion export, and returns at the
 * first step that fails, with the last dialog message or, if there was none, a text naming the
 * path.
 */
#include "ProjectExport.h"

#include "EditorCore.h"
#include "HeadlessDialogs.h"

std::optional<std::string> exportProjectFile(const std::string& projectPath,
                                             const std::string& vxlPath, uint8_t normalsType,
                                             const std::string& hvaPath) {
    // Declared before core, which is built on it, so that it is destroyed after core.
    HeadlessDialogs dialogs;
    EditorCore core(dialogs);
    if (!core.openProject(projectPath))
        return dialogs.lastMessage.value_or("Could not open \"" + projectPath + "\"");
    if (!core.exportTo(vxlPath, normalsType))
        return dialogs.lastMessage.value_or("Could not write \"" + vxlPath + "\"");
    if (!hvaPath.empty() && !core.exportMotionTo(hvaPath))
        return dialogs.lastMessage.value_or("Could not write \"" + hvaPath + "\"");
    return std::nullopt;
}
