// The window's Edit menu, the motion file export and the menu shortcuts.

#include "FrmMainS3D.h"
#include "WindowParts.h"

#include "FrmNew.h"
#include "ModalAnswer.h"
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

// Works on a shown window whose questions are answered by scripted dialogs. Tests call newVoxel()
// before createCube(), because the drag needs the grid that New opens.
class MainWindowMenus : public ::testing::Test {
protected:
    ScriptedDialogs dialogs; // outlives the window
    // Members are destroyed in reverse order of declaration, so the window goes before the dialogs
    // even without the reset in TearDown().
    std::unique_ptr<TFrmMainS3D> window;

    void SetUp() override {
        window = std::make_unique<TFrmMainS3D>(&dialogs);
        window->resize(900, 640);
        window->show();
        // Lets the pending show and layout events run, so the widgets have their sizes before
        // mouse positions are sent to them.
        QCoreApplication::processEvents();
    }
    void TearDown() override { window.reset(); }

    void newVoxel() {
        // The answer is queued before the trigger, because New asks for it while trigger() is
        // still running.
        dialogs.newVoxelAnswers.push_back({});
        findPart<QAction>(*window, "Open1")->trigger();
    }
    // A drag over image cells (1, 1) .. (3, 3) of View3, then "Create Cube".
    void createCube() {
        // Cell centres at zoom 4 with no scroll offset: 1 * 4 + 2 = 6 and 3 * 4 + 2 = 14. With
        // another starting zoom the drag would cover other cells.
        const QPoint from(6, 6), to(14, 14);
        sendMouse(findPart<PaintBox>(*window, "View3"), QEvent::MouseButtonPress, from,
                  Qt::LeftButton, Qt::LeftButton);
        sendMouse(findPart<PaintBox>(*window, "View3"), QEvent::MouseMove, to, Qt::NoButton,
                  Qt::LeftButton);
        sendMouse(findPart<PaintBox>(*window, "View3"), QEvent::MouseButtonRelease, to,
                  Qt::LeftButton, Qt::NoButton);
        findPart<QAction>(*window, "CreateCube1")->trigger();
    }
};

TEST_F(MainWindowMenus, fileAndEditItemsCarryTheirShortcuts) {
    // The order inside each list matters, as the lists are compared element by element. Redo has
    // Ctrl+Y first, which makes it the primary shortcut that Qt shows in the menu.
    const std::pair<QAction*, QList<QKeySequence>> expected[] = {
        {findPart<QAction>(*window, "Open1"), {QKeySequence(QStringLiteral("Ctrl+N"))}},
        {findPart<QAction>(*window, "Open2"), {QKeySequence(QStringLiteral("Ctrl+O"))}},
        {findPart<QAction>(*window, "Save1"), {QKeySequence(QStringLiteral("Ctrl+S"))}},
        {findPart<QAction>(*window, "SaveAs1"), {QKeySequence(QStringLiteral("Ctrl+Shift+S"))}},
        {findPart<QAction>(*window, "Exit1"), {QKeySequence(QStringLiteral("Ctrl+Q"))}},
        {findPart<QAction>(*window, "Undo1"), {QKeySequence(QStringLiteral("Ctrl+Z"))}},
        {findPart<QAction>(*window, "Redo1"),
         {QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}},
    };
    for (const auto& [action, keys] : expected) {
        // Comparing whole lists catches a surplus shortcut as well as a missing one.
        EXPECT_EQ(action->shortcuts(), keys) << action->objectName().toStdString();
        // With this context a key works wherever the focus is inside the active window.
        EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
    }
    // "Edit" follows "File" in the menu bar; the hidden "Views" comes after.
    const QList<QAction*> bar = window->menuBar()->actions();
    // Stops the test here if a menu is absent, because the next lines index the first two entries.
    ASSERT_GE(bar.size(), 2);
    EXPECT_EQ(bar[0], findPart<QMenu>(*window, "File1")->menuAction());
    EXPECT_EQ(bar[1], findPart<QMenu>(*window, "Edit1")->menuAction());
    EXPECT_EQ(findPart<QMenu>(*window, "Edit1")->title(), "Edit");
    EXPECT_EQ(findPart<QAction>(*window, "Undo1")->text(), "Undo");
    EXPECT_EQ(findPart<QAction>(*window, "Redo1")->text(), "Redo");
    EXPECT_TRUE(findPart<QMenu>(*window, "Export1")
                    ->actions()
                    .contains(findPart<QAction>(*window, "hva1")));
    EXPECT_EQ(findPart<QAction>(*window, "hva1")->text(), "Motion file (*.hva)");
}

TEST_F(MainWindowMenus, undoAndRedoFollowTheCubeList) {
    EXPECT_FALSE(findPart<QAction>(*window, "Undo1")->isEnabled());
    EXPECT_FALSE(findPart<QAction>(*window, "Redo1")->isEnabled());
    newVoxel();
    // Opening a voxel is not itself a step that can be undone.
    EXPECT_FALSE(findPart<QAction>(*window, "Undo1")->isEnabled());
    createCube();
    ASSERT_EQ(window->core().cubes().Cubes.size(), 1u);
    EXPECT_TRUE(findPart<QAction>(*window, "Undo1")->isEnabled());
    EXPECT_FALSE(findPart<QAction>(*window, "Redo1")->isEnabled());

    findPart<QAction>(*window, "Undo1")->trigger();
    EXPECT_EQ(window->core().cubes().Cubes.size(), 0u);
    EXPECT_FALSE(findPart<QAction>(*window, "Undo1")->isEnabled());
    EXPECT_TRUE(findPart<QAction>(*window, "Redo1")->isEnabled());
    // Undoing the last cube must leave SpeedButton2 as the checked tool.
    EXPECT_TRUE(findPart<QToolButton>(*window, "SpeedButton2")->isChecked());

    findPart<QAction>(*window, "Redo1")->trigger();
    EXPECT_EQ(window->core().cubes().Cubes.size(), 1u);
    EXPECT_TRUE(findPart<QAction>(*window, "Undo1")->isEnabled());
    EXPECT_FALSE(findPart<QAction>(*window, "Redo1")->isEnabled());
}

TEST_F(MainWindowMenus, keyboardShortcutsUndoAndRedo) {
    newVoxel();
    createCube();
    window->activateWindow();
    // Shortcuts are matched against the active window, so without activation the keys below would
    // reach nothing and the counts would say nothing about the menu.
    if (!QTest::qWaitForWindowActive(window.get()))
        GTEST_SKIP() << "the platform does not activate windows";
    QTest::keySequence(window.get(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(window->core().cubes().Cubes.size(), 0u);
    QTest::keySequence(window.get(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    EXPECT_EQ(window->core().cubes().Cubes.size(), 1u);
    // A second undo gives Ctrl+Y a step to redo, so both redo keys are tried: the count goes 1, 0,
    // 1, 0, 1.
    QTest::keySequence(window.get(), QKeySequence(QStringLiteral("Ctrl+Z")));
    QTest::keySequence(window.get(), QKeySequence(QStringLiteral("Ctrl+Y")));
    EXPECT_EQ(window->core().cubes().Cubes.size(), 1u);
}

// The window is built without scripted dialogs, so real Qt dialogs open. Each answer is set up
// before the trigger that opens its dialog, since trigger() does not return until that dialog
// closes.
TEST(MainWindowMotionFile, ownDialogAddsTheHvaSuffix) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TFrmMainS3D window;
    window.show();
    EXPECT_FALSE(findPart<QMenu>(window, "Export1")->menuAction()->isEnabled());
    // Any other modal is closed, so an unexpected dialog makes the checks below fail instead of
    // blocking the test.
    answerNextModal([](QWidget* modal) {
        if (auto* dialog = qobject_cast<TFrmNew*>(modal))
            dialog->btnOK->click();
        else
            modal->close();
    });
    findPart<QAction>(window, "Open1")->trigger();
    ASSERT_TRUE(findPart<QMenu>(window, "Export1")->menuAction()->isEnabled());

    QString filter;
    QString dialogName;
    const QString typed = folder.filePath(QStringLiteral("htnk"));
    // Capturing by reference is fine here: the callback runs inside the trigger() below, while
    // these locals still exist.
    answerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr) {
            modal->close();
            return;
        }
        filter = dialog->nameFilters().join(';');
        dialogName = dialog->objectName();
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
        // accept() is protected in QFileDialog but public in QDialog. The cast gets past the
        // access check, and the virtual call still runs the file dialog's own version.
        static_cast<QDialog*>(dialog)->accept();
    });
    findPart<QAction>(window, "hva1")->trigger();
    EXPECT_EQ(filter, "Motion File (*.hva)");
    EXPECT_EQ(dialogName, "MotionDialog");
    const QFileInfo written(folder.filePath(QStringLiteral("htnk.hva")));
    ASSERT_TRUE(written.exists());
    // The file must be exactly 88 bytes long, so a truncated file or extra data fails as well as a
    // missing one.
    EXPECT_EQ(written.size(), 24 + 16 + 48);
}

} // namespace
