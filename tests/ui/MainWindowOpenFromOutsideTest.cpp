// The real window: a project named before the window is shown, dropped on it,
// or chosen from File > "Open Recent".

#include "MainWindow.h"
#include "WindowParts.h"

#include "PaintBox.h"
#include "ProjectFile.h"
#include "ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

// Opens project files in a real MainWindow and checks the outcome through its title, its menu
// actions and the messages that the scripted dialogs collect. SetUp() writes two projects into a
// temporary folder and builds the window but leaves it hidden, so a test can name a startup
// project first and then call show(). Drops go through dragAndDrop(), which sends Qt events
// straight to a view, while menu choices are made by triggering actions found by object name. The
// path helpers and recentCaptions() turn names and menu entries into strings that can be compared.
class WindowOpenFromOutside : public ::testing::Test {
protected:
    ScriptedDialogs dialogs; // outlives the window
    QTemporaryDir folder;
    std::unique_ptr<MainWindow> window;

    // Builds a path without looking at the disk, so it also serves for files that must not exist,
    // such as nowhere.svxl.
    std::string file(const std::string& name) const {
        return folder.path().toStdString() + "/" + name;
    }
    QString qfile(const std::string& name) const { return QString::fromStdString(file(name)); }
    void writeProject(const std::string& name) const {
        CubeList list;
        list.Cubes = {Cube{0, 0, 0, 2, 2, 2, 40, 1, {0, 0}}};
        const std::vector<uint8_t> bytes = writeProjectFile(list, 6, 5, 4);
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on disk before a window reads it. Binary mode keeps the bytes free of newline
        // translation.
        std::ofstream(file(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    void SetUp() override {
        writeProject("tank.svxl");
        writeProject("jeep.svxl");
        window = std::make_unique<MainWindow>(&dialogs);
        window->resize(900, 640);
    }
    void show() {
        window->show();
        QCoreApplication::processEvents();
    }
    // The window was given a pointer to dialogs, so it goes while they and the folder still exist.
    void TearDown() override { window.reset(); }

    // A drag of data entering over SliceAlongX, then dropped there; whether the
    // window took the drag and the drop.
    std::pair<bool, bool> dragAndDrop(const QMimeData& data) {
        QWidget* target = findPart<PaintBox>(*window, "SliceAlongX");
        const QPoint at(20, 20);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data,
                              Qt::LeftButton, Qt::NoModifier);
        // sendEvent() returns after the event is handled, so the accepted flags can be read below.
        // The drop follows even if the drag was refused, which lets a test ask for false twice.
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return {enter.isAccepted(), drop.isAccepted()};
    }
    // The menu also holds the clear command, so entries are told apart by the start of their
    // object name. The captions keep the menu's order.
    QStringList recentCaptions() {
        QStringList captions;
        for (QAction* action : findPart<QMenu>(*window, "file.openRecent")->actions())
            if (action->objectName().startsWith(QLatin1String("RecentProject")))
                captions << action->text();
        return captions;
    }
};

TEST_F(WindowOpenFromOutside, theStartupProjectIsOpenOnceTheWindowIsShown) {
    window->core().files().setStartupProject(file("tank.svxl"));
    // Nothing happens before the window is shown.
    EXPECT_EQ(window->windowTitle(), "Kvadrel");
    EXPECT_FALSE(window->core().isEditable());
    show();
    EXPECT_EQ(window->windowTitle().toStdString(), "Kvadrel - " + file("tank.svxl"));
    EXPECT_TRUE(findPart<QAction>(*window, "file.save")->isEnabled());
    // One message is tolerated here, the one about morkaii.vpal; any other first message fails the
    // test.
    EXPECT_TRUE(dialogs.messages.empty() ||
                dialogs.messages.front().Text == "morkaii.vpal Not found");
}

TEST_F(WindowOpenFromOutside, aStartupProjectThatCannotBeOpenedLeavesTheStart) {
    window->core().files().setStartupProject(file("nowhere.svxl"));
    show();
    ASSERT_FALSE(dialogs.messages.empty());
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test. The wording after the path is left open.
    EXPECT_EQ(dialogs.messages.back().Text.rfind(
                  "Could not open the project \"" + file("nowhere.svxl") + "\"", 0),
              0u)
        << dialogs.messages.back().Text;
    EXPECT_EQ(window->windowTitle(), "Kvadrel");
    EXPECT_FALSE(findPart<QAction>(*window, "file.save")->isEnabled());
}

TEST_F(WindowOpenFromOutside, oneDroppedProjectOpens) {
    show();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(qfile("tank.svxl"))});
    EXPECT_EQ(dragAndDrop(data), std::make_pair(true, true));
    EXPECT_EQ(window->windowTitle().toStdString(), "Kvadrel - " + file("tank.svxl"));
    EXPECT_EQ(recentCaptions(), QStringList{QStringLiteral("tank.svxl (%1)").arg(folder.path())});
}

TEST_F(WindowOpenFromOutside, otherDropsAreRefused) {
    show();
    // The empty answer keeps the template. With an unnamed project open, a drop wrongly taken as a
    // project would show as a changed title.
    dialogs.newVoxelAnswers.push_back({});
    findPart<QAction>(*window, "file.new")->trigger();
    ASSERT_EQ(window->windowTitle(), "Kvadrel - unnamed.svxl");
    const std::size_t messages = dialogs.messages.size();

    // A dropped .vxl file is imported (ImportAndPickWindowTest, EditorImportTest).
    QFile(qfile("tank.svxl")).copy(qfile("tank.hva"));
    // Three refusals: two projects at once, one file with another extension, and a path given as
    // text instead of a URL. The .hva file is a byte for byte copy of tank.svxl, so only its name
    // differs.
    QMimeData two, other, text;
    two.setUrls({QUrl::fromLocalFile(qfile("tank.svxl")), QUrl::fromLocalFile(qfile("jeep.svxl"))});
    other.setUrls({QUrl::fromLocalFile(qfile("tank.hva"))});
    text.setText(qfile("tank.svxl"));
    for (const QMimeData* data : {&two, &other, &text}) {
        EXPECT_EQ(dragAndDrop(*data), std::make_pair(false, false));
    }
    EXPECT_EQ(window->windowTitle(), "Kvadrel - unnamed.svxl");
    EXPECT_EQ(dialogs.messages.size(), messages);
    EXPECT_FALSE(findPart<QMenu>(*window, "file.openRecent")->menuAction()->isEnabled());
}

TEST_F(WindowOpenFromOutside, openRecentListsOpensRemovesAndClears) {
    show();
    QMenu* recent = findPart<QMenu>(*window, "file.openRecent");
    // Right after "Open" in the File menu, empty and disabled at first.
    const QList<QAction*> items = findPart<QMenu>(*window, "menu.file")->actions();
    const qsizetype open = items.indexOf(findPart<QAction>(*window, "file.open"));
    // indexOf() gives -1 for a missing action, and the next line would then compare the first item
    // of the menu.
    ASSERT_GE(open, 0);
    EXPECT_EQ(items[open + 1], recent->menuAction());
    EXPECT_EQ(recent->title(), "Open Recent");
    EXPECT_FALSE(recent->menuAction()->isEnabled());

    for (const char* name : {"tank.svxl", "jeep.svxl"}) {
        dialogs.fileAnswers.push_back(file(name));
        findPart<QAction>(*window, "file.open")->trigger();
    }
    EXPECT_TRUE(recent->menuAction()->isEnabled());
    // Newest first: tank was opened before jeep. The extra parentheses keep the macro from
    // splitting its arguments at the comma inside the braces.
    EXPECT_EQ(recentCaptions(), (QStringList{QStringLiteral("jeep.svxl (%1)").arg(folder.path()),
                                             QStringLiteral("tank.svxl (%1)").arg(folder.path())}));

    // The older entry opens and comes first.
    findPart<QAction>(*window, "RecentProject2")->trigger();
    EXPECT_EQ(window->windowTitle().toStdString(), "Kvadrel - " + file("tank.svxl"));
    EXPECT_EQ(recentCaptions().front(), QStringLiteral("tank.svxl (%1)").arg(folder.path()));

    // The file of the other one is gone: a message, and it leaves the menu.
    ASSERT_TRUE(QFile::remove(qfile("jeep.svxl")));
    const std::size_t messages = dialogs.messages.size();
    // Reopening tank moved it to the front, so the second entry is now jeep, whose file was just
    // removed.
    findPart<QAction>(*window, "RecentProject2")->trigger();
    ASSERT_EQ(dialogs.messages.size(), messages + 1);
    EXPECT_NE(dialogs.messages.back().Text.find(file("jeep.svxl")), std::string::npos);
    // The failed attempt leaves the project that was open in place.
    EXPECT_EQ(window->windowTitle().toStdString(), "Kvadrel - " + file("tank.svxl"));
    EXPECT_EQ(recentCaptions(), QStringList{QStringLiteral("tank.svxl (%1)").arg(folder.path())});

    findPart<QAction>(*window, "file.openRecent.clear")->trigger();
    EXPECT_TRUE(recentCaptions().isEmpty());
    EXPECT_FALSE(recent->menuAction()->isEnabled());
    EXPECT_TRUE(window->core().files().recentFiles().empty());
}

TEST_F(WindowOpenFromOutside, anAmpersandInANameIsShownNotUnderlined) {
    writeProject("R&D.svxl");
    show();
    dialogs.fileAnswers.push_back(file("R&D.svxl"));
    findPart<QAction>(*window, "file.open")->trigger();
    ASSERT_EQ(recentCaptions().size(), 1);
    // Qt menus take a single & as the mark of a shortcut letter and show && as one &, so the
    // caption needs it doubled.
    EXPECT_TRUE(recentCaptions().front().startsWith(QLatin1String("R&&D.svxl (")));
}

} // namespace
