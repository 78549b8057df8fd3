#pragma once

#include "EditorDialogs.h"

#include <deque>
#include <string>
#include <vector>

// Answers the editor's questions from a script and records every message box,
// so that no test ever waits on a modal dialog.
class ScriptedDialogs : public EditorDialogs {
public:
    // Answers of the New Voxel dialog, oldest first; with none left it is
    // closed with OK and the sizes unchanged.
    std::deque<NewVoxelDialogResult> newVoxelAnswers;
    std::deque<std::string> fileAnswers;
    std::vector<MessageBoxRequest> messages;
    // Answers to "Save changes to ...?"; Discard when none is left.
    std::deque<SaveChangesAnswer> saveChangesAnswers;
    std::vector<std::string> saveChangesAsked;
    // Answers of the section dialog; cancelled when none is left.
    std::deque<SectionDialogAnswer> sectionAnswers;

    NewVoxelDialogResult showNewVoxelDialog(int32_t, int32_t, int32_t) override {
        if (newVoxelAnswers.empty()) {
            return {};
        }
        NewVoxelDialogResult answer = newVoxelAnswers.front();
        newVoxelAnswers.pop_front();
        return answer;
    }
    std::optional<std::string> chooseOpenFile(const FileDialogRequest&) override {
        return nextFile();
    }
    std::optional<std::string> chooseSaveFile(const FileDialogRequest&) override {
        return nextFile();
    }
    std::optional<std::string> chooseExportFile(const FileDialogRequest&) override {
        return nextFile();
    }
    MessageResult showMessageBox(const MessageBoxRequest& request) override {
        messages.push_back(request);
        return MessageResult::Ok;
    }
    std::optional<SectionDialogAnswer> askSection(const SectionDialogRequest&) override {
        if (sectionAnswers.empty()) {
            return std::nullopt;
        }
        const SectionDialogAnswer answer = sectionAnswers.front();
        sectionAnswers.pop_front();
        return answer;
    }
    SaveChangesAnswer askSaveChanges(const std::string& fileName) override {
        saveChangesAsked.push_back(fileName);
        if (saveChangesAnswers.empty()) {
            return SaveChangesAnswer::Discard;
        }
        const SaveChangesAnswer answer = saveChangesAnswers.front();
        saveChangesAnswers.pop_front();
        return answer;
    }

private:
    std::optional<std::string> nextFile() {
        if (fileAnswers.empty()) {
            return std::nullopt;
        }
        std::string path = fileAnswers.front();
        fileAnswers.pop_front();
        return path;
    }
};
