// The window's Edit menu, the motion file export and the menu shortcuts.

#include "MainWindow.h"
#include "WindowParts.h"

#include "ModalAnswer.h"
#include "NewModelDialog.h"
#include "PaintBox.h"
#include "ScriptedDialogs.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Exercises the menus of a real window through their actions, their key sequences and the dialogs
// they open. In the fixture, newVoxel and then createCube bring the editor to one cube and one
// undo step, and the undo tests walk back and forth from there by watching the cube count. Those
// tests answer dialogs from a script, while the motion file test builds a window without one and
// operates the Qt dialogs themselves.
class MainWindowMenus : public ::testing::Test {
protected:
    ScriptedDialogs dialogs; // outlives the window
    std::unique_ptr<MainWindow> window;

    void SetUp() override {
        window = std::make_unique<MainWindow>(&dialogs);
        window->resize(900, 640);
        window->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override { window.reset(); }

    void newVoxel() {
        // The answer has to be queued before the trigger, because the action asks for it while it
        // runs.
        dialogs.newVoxelAnswers.push_back({});
        findPart<QAction>(*window, "file.new")->trigger();
    }
    // A drag over image cells (1, 1) .. (3, 3) of SliceAlongZ, then "Create Cube".
    void createCube() {
        const QPoint from(6, 6), to(14, 14);
        // The last two arguments follow Qt's mouse events: the button that caused the event, then
        // the buttons held after it. A press is left and left, a move is none and left, a release
        // is left and none.
        sendMouse(findPart<PaintBox>(*window, "SliceAlongZ"), QEvent::MouseButtonPress, from,
                  Qt::LeftButton, Qt::LeftButton);
        sendMouse(findPart<PaintBox>(*window, "SliceAlongZ"), QEvent::MouseMove, to, Qt::NoButton,
                  Qt::LeftButton);
        sendMouse(findPart<PaintBox>(*window, "SliceAlongZ"), QEvent::MouseButtonRelease, to,
                  Qt::LeftButton, Qt::NoButton);
        findPart<QAction>(*window, "sliceView.createCube")->trigger();
    }
};

TEST_F(MainWindowMenus, fileAndEditItemsCarryTheirShortcuts) {
    const std::pair<QAction*, QList<QKeySequence>> expected[] = {
        {findPart<QAction>(*window, "file.new"), {QKeySequence(QStringLiteral("Ctrl+N"))}},
        {findPart<QAction>(*window, "file.open"), {QKeySequence(QStringLiteral("Ctrl+O"))}},
        {findPart<QAction>(*window, "file.save"), {QKeySequence(QStringLiteral("Ctrl+S"))}},
        {findPart<QAction>(*window, "file.saveAs"), {QKeySequence(QStringLiteral("Ctrl+Shift+S"))}},
        {findPart<QAction>(*window, "file.exit"), {QKeySequence(QStringLiteral("Ctrl+Q"))}},
        {findPart<QAction>(*window, "edit.undo"), {QKeySequence(QStringLiteral("Ctrl+Z"))}},
        {findPart<QAction>(*window, "edit.redo"),
         {QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}},
    };
    // The whole list is compared, including its order, so an extra shortcut fails too. For redo,
    // Ctrl+Y must come first, as Qt treats the first entry as the primary shortcut.
    for (const auto& [action, keys] : expected) {
        EXPECT_EQ(action->shortcuts(), keys) << action->objectName().toStdString();
        EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
    }
    // "Edit" follows "File" in the menu bar; the hidden "Views" comes after.
    const QList<QAction*> bar = window->menuBar()->actions();
    // Stops the test here if the bar is too short, since the next lines index entries 0 and 1.
    ASSERT_GE(bar.size(), 2);
    EXPECT_EQ(bar[0], findPart<QMenu>(*window, "menu.file")->menuAction());
    EXPECT_EQ(bar[1], findPart<QMenu>(*window, "menu.edit")->menuAction());
    EXPECT_EQ(findPart<QMenu>(*window, "menu.edit")->title(), "Edit");
    EXPECT_EQ(findPart<QAction>(*window, "edit.undo")->text(), "Undo");
    EXPECT_EQ(findPart<QAction>(*window, "edit.redo")->text(), "Redo");
    EXPECT_TRUE(findPart<QMenu>(*window, "menu.export")
                    ->actions()
                    .contains(findPart<QAction>(*window, "file.export.motion")));
    EXPECT_EQ(findPart<QAction>(*window, "file.export.motion")->text(), "Motion file (*.hva)");
    EXPECT_TRUE(findPart<QMenu>(*window, "menu.export")
                    ->actions()
                    .contains(findPart<QAction>(*window, "file.export.magicaVoxel")));
    EXPECT_EQ(findPart<QAction>(*window, "file.export.magicaVoxel")->text(), "MagicaVoxel (*.vox)");
}

TEST_F(MainWindowMenus, undoAndRedoFollowTheCubeList) {
    EXPECT_FALSE(findPart<QAction>(*window, "edit.undo")->isEnabled());
    EXPECT_FALSE(findPart<QAction>(*window, "edit.redo")->isEnabled());
    newVoxel();
    // Starting a new model is not itself an undo step.
    EXPECT_FALSE(findPart<QAction>(*window, "edit.undo")->isEnabled());
    createCube();
    ASSERT_EQ(window->core().cubes().Cubes.size(), 1u);
    EXPECT_TRUE(findPart<QAction>(*window, "edit.undo")->isEnabled());
    EXPECT_FALSE(findPart<QAction>(*window, "edit.redo")->isEnabled());

    findPart<QAction>(*window, "edit.undo")->trigger();
    EXPECT_EQ(window->core().cubes().Cubes.size(), 0u);
    EXPECT_FALSE(findPart<QAction>(*window, "edit.undo")->isEnabled());
    EXPECT_TRUE(findPart<QAction>(*window, "edit.redo")->isEnabled());
    // After the undo the window is in Cube Mode, as its tool button shows.
    EXPECT_TRUE(findPart<QToolButton>(*window, "tools.cubeMode")->isChecked());

    findPart<QAction>(*window, "edit.redo")->trigger();
    EXPECT_EQ(window->core().cubes().Cubes.size(), 1u);
    EXPECT_TRUE(findPart<QAction>(*window, "edit.undo")->isEnabled());
    EXPECT_FALSE(findPart<QAction>(*window, "edit.redo")->isEnabled());
}

TEST_F(MainWindowMenus, keyboardShortcutsUndoAndRedo) {
    newVoxel();
    createCube();
    // These shortcuts have window context, so Qt fires them just in the active window. Where the
    // platform cannot activate one, the key presses would do nothing, and the test is skipped.
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        GTEST_SKIP() << "the platform does not activate windows";
    QTest::keySequence(window.get(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(window->core().cubes().Cubes.size(), 0u);
    QTest::keySequence(window.get(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    EXPECT_EQ(window->core().cubes().Cubes.size(), 1u);
    // Undoes once more so that Ctrl+Y has something to redo. The cube count goes 1, 0, 1, 0, 1
    // over the four key sequences.
    QTest::keySequence(window.get(), QKeySequence(QStringLiteral("Ctrl+Z")));
    QTest::keySequence(window.get(), QKeySequence(QStringLiteral("Ctrl+Y")));
    EXPECT_EQ(window->core().cubes().Cubes.size(), 1u);
}

TEST(MainWindowMotionFile, ownDialogAddsTheHvaSuffix) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    MainWindow window;
    window.show();
    // With no model there is nothing to export, so the menu stays disabled until the new model
    // below is accepted.
    EXPECT_FALSE(findPart<QMenu>(window, "menu.export")->menuAction()->isEnabled());
    // Accepts the new model dialog with the values it opens with. Any other dialog is closed, so
    // that the trigger below can return.
    answerNextModal([](QWidget* modal) {
        if (auto* dialog = qobject_cast<NewModelDialog*>(modal))
            dialog->btnOK->click();
        else
            modal->close();
    });
    findPart<QAction>(window, "file.new")->trigger();
    ASSERT_TRUE(findPart<QMenu>(window, "menu.export")->menuAction()->isEnabled());

    QString filter;
    QString dialogName;
    // Typed without a suffix on purpose: the file looked for later is htnk.hva, so the export has
    // to add the ending.
    const QString typed = folder.filePath(QStringLiteral("htnk"));
    // The filter and object name are copied out while the dialog is open and compared once the
    // trigger has returned.
    answerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr) {
            modal->close();
            return;
        }
        filter = dialog->nameFilters().join(';');
        dialogName = dialog->objectName();
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
        // QFileDialog declares accept as protected, while QDialog has it public. The cast makes
        // the call compile, and since accept is virtual, the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    findPart<QAction>(window, "file.export.motion")->trigger();
    EXPECT_EQ(filter, "Motion File (*.hva)");
    EXPECT_EQ(dialogName, "MotionDialog");
    const QFileInfo written(folder.filePath(QStringLiteral("htnk.hva")));
    ASSERT_TRUE(written.exists());
    // The sum is 88 bytes, and an exact match rules out both a truncated file and trailing data.
    EXPECT_EQ(written.size(), 24 + 16 + 48);
}

} // namespace
