// The window's "Compute Normals", "Palette" and "Lighting" items mirror and
// drive the editor's state.

#include "MainWindow.h"
#include "ScriptedDialogs.h"
#include "WindowParts.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>

namespace {

// Checks that the normals, palette and lighting items agree with the editor's state, by triggering
// actions and then reading both EditorCore and the check marks. Each test gets a fresh window
// under an application name of its own, because Qt derives the settings file and the configuration
// folder from that name. The name is therefore changed before the window is built, and put back
// after the files made under it are gone.
class MainWindowGameLook : public ::testing::Test {
protected:
    void SetUp() override {
        m_name = QCoreApplication::applicationName();
        // The process id keeps test processes that run at the same time from sharing settings.
        QCoreApplication::setApplicationName(
            QStringLiteral("kvadrel-window-look-%1").arg(::getpid()));
        window = std::make_unique<MainWindow>(&dialogs);
        window->resize(900, 640);
        window->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // The window goes first, so that anything it writes while being destroyed is removed as
        // well. The folder and the settings file are then looked up under the test name; restoring
        // the old name earlier would delete the files belonging to that name instead.
        window.reset();
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
            .removeRecursively();
        QFile::remove(QSettings().fileName());
        QCoreApplication::setApplicationName(m_name);
    }

    ScriptedDialogs dialogs; // outlives the window
    std::unique_ptr<MainWindow> window;
    QString m_name;
};

} // namespace

TEST_F(MainWindowGameLook, paletteMenuFollowsEditAndExportHasComputeNormals) {
    const QList<QAction*> menus = window->menuBar()->actions();
    // Gives a menu's position in the bar, or -1 if it is not there. A missing Palette menu cannot
    // pass the check below, since the right side is at least 0.
    const auto place = [&](const char* name) {
        return menus.indexOf(findPart<QMenu>(*window, name)->menuAction());
    };
    EXPECT_EQ(place("menu.palette"), place("menu.edit") + 1);
    EXPECT_EQ(findPart<QMenu>(*window, "menu.palette")->title(), "Palette");
    EXPECT_EQ(findPart<QAction>(*window, "palette.loadGame")->text(), "Load Game Palette...");
    EXPECT_EQ(findPart<QAction>(*window, "palette.default")->text(), "Default Palette");
    EXPECT_TRUE(findPart<QAction>(*window, "palette.default")->isChecked());

    QAction* compute = findPart<QAction>(*window, "file.export.computeNormals");
    EXPECT_EQ(compute->text(), "Compute Normals");
    EXPECT_TRUE(findPart<QMenu>(*window, "menu.export")->actions().contains(compute));
    EXPECT_TRUE(compute->isCheckable());
    EXPECT_FALSE(compute->isChecked());
    // Triggered twice, on and off again, with the editor's flag and the check mark compared after
    // each step so that neither can lag behind the other.
    compute->trigger();
    EXPECT_TRUE(window->core().colours().computeNormals());
    EXPECT_TRUE(compute->isChecked());
    compute->trigger();
    EXPECT_FALSE(window->core().colours().computeNormals());
    EXPECT_FALSE(compute->isChecked());
}

TEST_F(MainWindowGameLook, lightingItemsAreOneChoiceStartingOff) {
    QMenu* lighting = findPart<QMenu>(*window, "popup.preview.lighting");
    EXPECT_EQ(lighting->title(), "Lighting");
    EXPECT_TRUE(
        findPart<QMenu>(*window, "popup.preview")->actions().contains(lighting->menuAction()));
    // The three arrays run in parallel: index i is one choice's action, its text and its editor
    // value.
    const char* names[] = {"preview.lightingOff", "preview.lightingTiberianSun",
                           "preview.lightingRedAlert2"};
    const char* texts[] = {"Off", "Tiberian Sun", "Red Alert 2"};
    const PreviewLighting lights[] = {PreviewLighting::Off, PreviewLighting::TiberianSun,
                                      PreviewLighting::RedAlert2};
    EXPECT_TRUE(findPart<QAction>(*window, "preview.lightingOff")->isChecked());
    // Off is already chosen at the start, so it comes last; in this order each trigger is a real
    // change.
    for (int chosen : {1, 2, 0}) {
        findPart<QAction>(*window, names[chosen])->trigger();
        EXPECT_EQ(window->core().preview().lighting(), lights[chosen]);
        // Looking at all three items after each choice shows that the previous one lost its check
        // mark.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(findPart<QAction>(*window, names[i])->text(), texts[i]);
            EXPECT_EQ(findPart<QAction>(*window, names[i])->isChecked(), i == chosen) << names[i];
        }
    }
}
