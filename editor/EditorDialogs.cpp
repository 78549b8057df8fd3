/*
 * Builds the message boxes behind the interface's default members and gives the other defaults an
 * answer that needs no dialog. The request functions only fill in a request; the members pass it
 * to showMessageBox, which each implementation supplies, and turn the result into their own answer
 * type.
 */
#include "EditorDialogs.h"

#include "ProjectErrors.h"

MessageBoxRequest debugMessageRequest(const std::string& message) {
    MessageBoxRequest request;
    request.Text = "Debug:\n" + message;
    request.Caption = "Error";
    request.Icon = MessageIcon::Error;
    request.Buttons = MessageButtons::OkCancel;
    return request;
}

MessageBoxRequest errorReportRequest(const std::string& text) {
    MessageBoxRequest request;
    request.Text = withFullStop(text);
    request.Caption = "Kvadrel";
    request.Icon = MessageIcon::Error;
    request.Buttons = MessageButtons::Ok;
    return request;
}

void EditorDialogs::showDebugMessage(const std::string& message) {
    showMessageBox(debugMessageRequest(message));
}

void EditorDialogs::showErrorReport(const std::string& text) {
    showMessageBox(errorReportRequest(text));
}

MessageBoxRequest saveChangesRequest(const std::string& fileName) {
    MessageBoxRequest request;
    request.Text = "Save changes to " + fileName + "?";
    request.Caption = "Kvadrel";
    request.Icon = MessageIcon::Warning;
    request.Buttons = MessageButtons::OkCancel;
    return request;
}

// Two buttons give two answers: Ok becomes Save and any other result Cancel, so this default never
// returns Discard.
SaveChangesAnswer EditorDialogs::askSaveChanges(const std::string& fileName) {
    return showMessageBox(saveChangesRequest(fileName)) == MessageResult::Ok
               ? SaveChangesAnswer::Save
               : SaveChangesAnswer::Cancel;
}

// The caller supplies the whole text, which is shown unchanged.
MessageBoxRequest replaceFileRequest(const std::string& text) {
    MessageBoxRequest request;
    request.Text = text;
    request.Caption = "Kvadrel";
    request.Icon = MessageIcon::Warning;
    request.Buttons = MessageButtons::OkCancel;
    return request;
}

bool EditorDialogs::askReplaceFile(const MessageBoxRequest& request) {
    return showMessageBox(request) == MessageResult::Ok;
}

std::optional<int> EditorDialogs::chooseSection(const std::vector<VxlSectionSummary>&) {
    return kAllSections;
}

// Having no dialog looks the same to the caller as a cancelled one, so the command has no name or
// size to work with.
std::optional<SectionDialogAnswer> EditorDialogs::askSection(const SectionDialogRequest&) {
    return std::nullopt;
}

std::optional<int> EditorDialogs::askCubeNumber(int, int) {
    return std::nullopt;
}
