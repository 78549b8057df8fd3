#include "ProjectExport.h"

#include "EditorCore.h"

#include <algorithm>

namespace {

// Answers every question as the user of a script would: no file choices, the
// New Voxel dialog left as it is, and every box remembered.
class ScriptedDialogs : public EditorDialogs {
public:
    std::optional<std::string> lastMessage;

    NewVoxelDialogResult showNewVoxelDialog(int32_t x, int32_t y, int32_t z) override {
        return NewVoxelDialogResult{false, x, y, z};
    }
    std::optional<std::string> chooseOpenFile(const FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> chooseSaveFile(const FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> chooseExportFile(const FileDialogRequest&) override {
        return std::nullopt;
    }
    MessageResult showMessageBox(const MessageBoxRequest& request) override {
        std::string text = request.Text;
        std::replace(text.begin(), text.end(), '\n', ' ');
        lastMessage = text;
        return MessageResult::Ok;
    }
};

} // namespace

std::optional<std::string> exportProjectFile(const std::string& projectPath,
                                             const std::string& vxlPath, uint8_t normalsType,
                                             const std::string& hvaPath) {
    ScriptedDialogs dialogs;
    EditorCore core(dialogs);
    if (!core.openProject(projectPath))
        return dialogs.lastMessage.value_or("Could not open \"" + projectPath + "\"");
    if (!core.exportTo(vxlPath, normalsType))
        return dialogs.lastMessage.value_or("Could not write \"" + vxlPath + "\"");
    if (!hvaPath.empty() && !core.exportMotionTo(hvaPath))
        return dialogs.lastMessage.value_or("Could not write \"" + hvaPath + "\"");
    return std::nullopt;
}
