/*
 * Answers every request at once without opening a window; an empty optional for a file reads as a
 * cancelled dialog, so the command asking for it stops there.
 */
#include "HeadlessDialogs.h"

#include <algorithm>

NewVoxelDialogResult HeadlessDialogs::showNewVoxelDialog(int32_t x, int32_t y, int32_t z) {
    return NewVoxelDialogResult{false, x, y, z};
}

std::optional<std::string> HeadlessDialogs::chooseOpenFile(const FileDialogRequest&) {
    return std::nullopt;
}

std::optional<std::string> HeadlessDialogs::chooseSaveFile(const FileDialogRequest&) {
    return std::nullopt;
}

std::optional<std::string> HeadlessDialogs::chooseExportFile(const FileDialogRequest&) {
    return std::nullopt;
}

MessageResult HeadlessDialogs::showMessageBox(const MessageBoxRequest& request) {
    std::string text = request.Text;
    std::replace(text.begin(), text.end(), '\n', ' ');
    // Only the latest text is kept, while messageCount goes on counting them all.
    lastMessage = std::move(text);
    ++messageCount;
    return MessageResult::Ok;
}
