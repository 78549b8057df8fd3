#pragma once

#include "EditorDialogs.h"

#include <optional>
#include <string>

// The answers of a run without a user (the command-line tool, the fuzzers):
// no file is ever chosen, the New Voxel dialog keeps the size it was shown
// with, and every box is remembered instead of shown, its line feeds turned
// into spaces so the text fits one line of a report.
class HeadlessDialogs : public EditorDialogs {
public:
    std::optional<std::string> lastMessage;
    int messageCount = 0;

    NewVoxelDialogResult showNewVoxelDialog(int32_t x, int32_t y, int32_t z) override;
    std::optional<std::string> chooseOpenFile(const FileDialogRequest&) override;
    std::optional<std::string> chooseSaveFile(const FileDialogRequest&) override;
    std::optional<std::string> chooseExportFile(const FileDialogRequest&) override;
    MessageResult showMessageBox(const MessageBoxRequest& request) override;
};
