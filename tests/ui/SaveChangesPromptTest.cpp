// The real window asks before unsaved work is lost: Exit, closing the window,
// New and Open; New with Cancel changes nothing.

#include "MainWindow.h"
#include "WindowParts.h"

#include "ModalAnswer.h"
#include "NewModelDialog.h"
#include "ProjectFile.h"
#include "QtEditorDialogs.h"
#include "ScriptedDialogs.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives a MainWindow into having unsaved work and checks what each way of leaving that work does.
// makeUnsavedWork writes a project of two cubes, opens it and deletes one through the tool
// buttons. The first test answers the real Qt message box through answerNextModal, while the
// others queue answers in ScriptedDialogs; either way the answer has to be in place before the
// action that asks. projectOf builds both the input files and the bytes expected after saving,
// with the same 10 x 10 x 10 grid, so the two can be compared directly.
std::vector<uint8_t> projectOf(const std::vector<Cube>& cubes) {
    const CubeList list{cubes};
    return writeProjectFile(list, 10, 10, 10);
}

// Opens a project of two cubes named tank.svxl and deletes the first through
// the window: one unsaved change.
void makeUnsavedWork(MainWindow& window, const std::string& file) {
    const std::vector<uint8_t> bytes =
        projectOf({Cube{0, 0, 0, 3, 3, 3, 20, 1, {}}, Cube{5, 5, 5, 9, 9, 9, 30, 1, {}}});
    QFile out(QString::fromStdString(file));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    out.close();
    window.command([&] { window.core().files().openProject(file); });
    // Delete Cube acts on the selected cube, so Edit Mode is entered first; the cube from 0 to 3
    // goes and the one from 5 to 9 stays.
    findPart<QToolButton>(window, "tools.editMode")->click();
    findPart<QToolButton>(window, "tools.deleteCube")->click();
    ASSERT_EQ(window.core().cubes().Cubes.size(), 1u);
    ASSERT_TRUE(window.core().files().hasUnsavedChanges());
}

TEST(SaveChangesPrompt, exitAsksWithSaveDiscardCancelAndCancelKeepsTheWindow) {
    QTemporaryDir folder;
    MainWindow window; // its own Qt dialogs
    window.show();
    QCoreApplication::processEvents();
    const std::string file = folder.filePath(QStringLiteral("tank.svxl")).toStdString();
    makeUnsavedWork(window, file);

    // Filled inside the callback and checked after trigger(), because the box is there to be read
    // only until its button is clicked.
    QString text;
    QString title;
    int buttons = 0;
    answerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        // Save, Discard and Cancel are each looked up below, so a count of 3 also shows that there
        // is no further button.
        buttons = static_cast<int>(box->buttons().size());
        ASSERT_NE(box->button(QMessageBox::Save), nullptr);
        ASSERT_NE(box->button(QMessageBox::Discard), nullptr);
        box->button(QMessageBox::Cancel)->click();
    });
    findPart<QAction>(window, "file.exit")->trigger();
    EXPECT_EQ(text, "Save changes to tank.svxl?");
    EXPECT_EQ(title, "Kvadrel");
    EXPECT_EQ(buttons, 3);
    EXPECT_TRUE(window.isVisible());
    // Still one cube: Cancel neither closes the window nor takes back the deletion.
    EXPECT_EQ(window.core().cubes().Cubes.size(), 1u);
    EXPECT_EQ(window.windowTitle(), QString::fromStdString("Kvadrel - " + file));

    // Save writes the file and lets the window close.
    answerNextModal([](QWidget* modal) {
        qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Save)->click();
    });
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    QFile written(QString::fromStdString(file));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // Byte for byte the project with just the surviving cube, so the edited model was written and
    // not the one first opened.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()),
              projectOf({Cube{5, 5, 5, 9, 9, 9, 30, 1, {}}}));
}

TEST(SaveChangesPrompt, closingAsksOnlyWithUnsavedWork) {
    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    MainWindow window(&dialogs);
    window.show();
    QCoreApplication::processEvents();
    // A project just opened has no unsaved changes, so this close must go through without a
    // question.
    window.command([&] { window.core().files().openProjectBytes("plain.svxl", projectOf({})); });
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(dialogs.saveChangesAsked.empty());

    // Closing only hid the window; the object lives on and can be shown and used again.
    window.show();
    makeUnsavedWork(window, folder.filePath(QStringLiteral("tank.svxl")).toStdString());
    // Taken from the front, one per close: the first close is refused by Cancel, the second goes
    // through with Discard.
    dialogs.saveChangesAnswers = {SaveChangesAnswer::Cancel, SaveChangesAnswer::Discard};
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.close());
    // One entry per question, each with the bare file name although the project was opened by its
    // full path.
    EXPECT_EQ(dialogs.saveChangesAsked, (std::vector<std::string>{"tank.svxl", "tank.svxl"}));
}

TEST(SaveChangesPrompt, newCancelledThroughTheMenuChangesNothing) {
    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    MainWindow window(&dialogs);
    window.show();
    QCoreApplication::processEvents();
    const std::string file = folder.filePath(QStringLiteral("tank.svxl")).toStdString();
    makeUnsavedWork(window, file);
    // Discard gets past the save question, so that the refusal comes from the New Voxel dialog,
    // whose result starts with false. Its sizes of 40 differ from the grid's 10, so they would
    // show up if they were applied anyway.
    dialogs.saveChangesAnswers = {SaveChangesAnswer::Discard};
    dialogs.newVoxelAnswers.push_back(NewVoxelDialogResult{true, 40, 40, 40, false});
    findPart<QAction>(window, "file.new")->trigger();
    EXPECT_EQ(window.core().cubes().Cubes.size(), 1u);
    EXPECT_EQ(window.core().currentSection().Tailer.XSize, 10);
    EXPECT_EQ(window.windowTitle(), QString::fromStdString("Kvadrel - " + file));
    // The undo history and the chosen tool must outlive the cancelled command, not just the cubes.
    EXPECT_TRUE(findPart<QAction>(window, "edit.undo")->isEnabled());
    EXPECT_TRUE(findPart<QToolButton>(window, "tools.editMode")->isChecked());
    // Answering Discard must not by itself mark the work as saved, since nothing was replaced in
    // the end.
    EXPECT_TRUE(window.core().files().hasUnsavedChanges());
}

} // namespace
