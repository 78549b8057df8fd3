// The Help menu: the user's guide and the About box.

#include "EditorCore.h"

#include "UserGuideLocation.h"

#ifndef KVADREL_VERSION
#error "the build sets KVADREL_VERSION"
#endif

namespace {

// Buttons keeps its default, so these warnings have OK alone.
MessageBoxRequest helpMessage(std::string text) {
    MessageBoxRequest request;
    request.Text = std::move(text);
    request.Caption = "Kvadrel";
    request.Icon = MessageIcon::Warning;
    return request;
}

} // namespace

// The compiler joins these adjacent literals, so KVADREL_VERSION must be defined as a quoted
// string.
std::string aboutKvadrelText() {
    return "Kvadrel " KVADREL_VERSION "\n\n"
           "A voxel model editor for the VXL format of Tiberian Sun and Red Alert 2.\n\n"
           "Released under the MIT licence.\n"
           "Copyright (c) 2026 the Kvadrel contributors.";
}

void EditorCore::showUserGuide() {
    runCommand([&] {
        const std::optional<std::string> guide = findUserGuide(programDirectory());
        if (!guide) {
            const std::vector<std::string> places = userGuideCandidates(programDirectory());
            // Several places may have been searched, but the message names only the first
            // candidate.
            m_dialogs.showMessageBox(
                helpMessage("The user's guide was not found at " + places.front() + "."));
            return;
        }
        // The editor's own window where the desktop's opener fails, at once
        // or once it has ended.
        const auto inOwnWindow = [this, path = *guide] {
            // Starts a command of its own, because the opener may report its failure after the
            // outer command has ended. For the same reason the lambda holds a copy of the path and
            // not a reference to the local guide.
            runCommand([&] {
                if (!m_dialogs.showDocumentWindow(path))
                    m_dialogs.showMessageBox(
                        helpMessage("The user's guide " + path + " could not be opened."));
            });
        };
        // A false result means that nothing was opened, so the fallback runs immediately.
        if (!m_dialogs.openDocument(*guide, inOwnWindow))
            inOwnWindow();
    });
}

// Goes through the showAbout dialog call, so an implementation can present the text in its own
// way.
void EditorCore::showAbout() {
    runCommand([&] {
        MessageBoxRequest request;
        request.Text = aboutKvadrelText();
        request.Caption = "About Kvadrel";
        request.Icon = MessageIcon::Information;
        m_dialogs.showAbout(request);
    });
}
