// Help > "User's Guide" opens the guide where the program finds it; "About
// Kvadrel" shows the version and the licence.

#include "CommandTable.h"
#include "FakeDialogs.h"
#include "RunCommand.h"
#include "UserGuideLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class HelpDialogs : public FakeDialogs {
public:
    std::vector<std::string> opened;
    bool opens = true;
    // What the opener reports once it has ended, when it started.
    std::function<void()> openerFailed;
    std::vector<MessageBoxRequest> abouts;
    // The editor's own window for the guide.
    std::vector<std::string> shownInWindow;
    bool windowShows = false;
    bool openDocument(const std::string& path, std::function<void()> failed) override {
        opened.push_back(path);
        openerFailed = std::move(failed);
        return opens;
    }
    bool showDocumentWindow(const std::string& path) override {
        shownInWindow.push_back(path);
        return windowShows;
    }
    void showAbout(const MessageBoxRequest& request) override { abouts.push_back(request); }
};

TEST(HelpMenu, theGuideOpensFromTheInstalledDocsOrTheSourceTree) {
    HelpDialogs dialogs;
    EditorCore core(dialogs);

    // Run from the build's bin/: the guide the build wrote, which exists.
    core.setProgramDirectory(KVADREL_BIN_DIR);
    runTableCommand(core, "help.usersGuide");
    ASSERT_EQ(dialogs.opened.size(), 1u);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(dialogs.opened[0])));
    EXPECT_TRUE(QString::fromStdString(dialogs.opened[0]).endsWith("doc/user-guide.html"));
    EXPECT_TRUE(dialogs.messages.empty());

    // Installed: bin/ beside share/doc/kvadrel/, found before anything else.
    QTemporaryDir prefix;
    ASSERT_TRUE(QDir(prefix.path()).mkpath("bin"));
    ASSERT_TRUE(QDir(prefix.path()).mkpath("share/doc/kvadrel"));
    const QString installed = prefix.filePath("share/doc/kvadrel/user-guide.html");
    QFile guide(installed);
    ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
    guide.close();
    core.setProgramDirectory(prefix.filePath("bin").toStdString());
    EXPECT_EQ(userGuideCandidates(prefix.filePath("bin").toStdString()).size(), 1u)
        << "no source tree outside the build";
    runTableCommand(core, "help.usersGuide");
    ASSERT_EQ(dialogs.opened.size(), 2u);
    EXPECT_EQ(QString::fromStdString(dialogs.opened[1]), QDir::cleanPath(installed));

    EXPECT_TRUE(dialogs.shownInWindow.empty()) << "the desktop opened it";

    // The desktop cannot open it: the editor's own window shows it.
    dialogs.opens = false;
    dialogs.windowShows = true;
    runTableCommand(core, "help.usersGuide");
    ASSERT_EQ(dialogs.shownInWindow.size(), 1u);
    EXPECT_EQ(QString::fromStdString(dialogs.shownInWindow[0]), QDir::cleanPath(installed));
    EXPECT_TRUE(dialogs.messages.empty());

    // The desktop's opener started and ended in failure (xdg-open with no
    // browser exits 3): the editor's own window shows it then.
    dialogs.opens = true;
    runTableCommand(core, "help.usersGuide");
    ASSERT_EQ(dialogs.shownInWindow.size(), 1u) << "not before the opener has ended";
    ASSERT_TRUE(dialogs.openerFailed);
    dialogs.openerFailed();
    ASSERT_EQ(dialogs.shownInWindow.size(), 2u);
    EXPECT_EQ(QString::fromStdString(dialogs.shownInWindow[1]), QDir::cleanPath(installed));
    EXPECT_TRUE(dialogs.messages.empty());

    // Nothing could open it: said so, naming it.
    dialogs.opens = false;
    dialogs.windowShows = false;
    runTableCommand(core, "help.usersGuide");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].Text, "The user's guide " +
                                            QDir::cleanPath(installed).toStdString() +
                                            " could not be opened.");

    // Not installed: said so, naming where it was looked for.
    QFile::remove(installed);
    runTableCommand(core, "help.usersGuide");
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].Text, "The user's guide was not found at " +
                                            QDir::cleanPath(installed).toStdString() + ".");
    EXPECT_EQ(dialogs.opened.size(), 5u);
}

TEST(HelpMenu, aboutShowsTheVersionAndTheLicence) {
    HelpDialogs dialogs;
    EditorCore core(dialogs);
    runTableCommand(core, "help.about");
    ASSERT_EQ(dialogs.abouts.size(), 1u);
    EXPECT_EQ(dialogs.abouts[0].Caption, "About Kvadrel");
    const std::string& text = dialogs.abouts[0].Text;
    EXPECT_EQ(text.rfind(std::string("Kvadrel ") + KVADREL_TEST_VERSION + "\n", 0), 0u) << text;
    EXPECT_NE(text.find("MIT licence"), std::string::npos) << text;
    EXPECT_NE(text.find("the Kvadrel contributors"), std::string::npos) << text;
}

} // namespace
