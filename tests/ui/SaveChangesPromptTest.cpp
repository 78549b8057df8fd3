// The real window asks before unsaved work is lost: Exit, closing the window,
// New and Open; New with Cancel changes nothing.

#include "FrmMainS3D.h"
#include "WindowParts.h"

#include "FrmNew.h"
#include "ModalAnswer.h"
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

std::vector<uint8_t> projectOf(const std::vector<TCube>& cubes) {
    const TSVXL list{cubes};
    return writeProjectFile(list, 10, 10, 10);
}

// Opens a project of two cubes named tank.svxl and deletes the first through
// the window: one unsaved change.
void makeUnsavedWork(TFrmMainS3D& window, const std::string& file) {
    const std::vector<uint8_t> bytes =
        projectOf({TCube{0, 0, 0, 3, 3, 3, 20, 1, {}}, TCube{5, 5, 5, 9, 9, 9, 30, 1, {}}});
    QFile out(QString::fromStdString(file));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    out.close();
    window.command([&] { window.core().openProjectFile(file); });
    findPart<QToolButton>(window, "SpeedButton3")->click();
    findPart<QToolButton>(window, "SpeedButton6")->click();
    ASSERT_EQ(window.core().cubes().Cubes.size(), 1u);
    ASSERT_TRUE(window.core().hasUnsavedChanges());
}

TEST(SaveChangesPrompt, exitAsksWithSaveDiscardCancelAndCancelKeepsTheWindow) {
    QTemporaryDir folder;
    TFrmMainS3D window; // its own Qt dialogs
    window.show();
    QCoreApplication::processEvents();
    const std::string file = folder.filePath(QStringLiteral("tank.svxl")).toStdString();
    makeUnsavedWork(window, file);

    QString text;
    QString title;
    int buttons = 0;
    answerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        buttons = static_cast<int>(box->buttons().size());
        ASSERT_NE(box->button(QMessageBox::Save), nullptr);
        ASSERT_NE(box->button(QMessageBox::Discard), nullptr);
        box->button(QMessageBox::Cancel)->click();
    });
    findPart<QAction>(window, "Exit1")->trigger();
    EXPECT_EQ(text, "Save changes to tank.svxl?");
    EXPECT_EQ(title, "Kvadrel");
    EXPECT_EQ(buttons, 3);
    EXPECT_TRUE(window.isVisible());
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
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()),
              projectOf({TCube{5, 5, 5, 9, 9, 9, 30, 1, {}}}));
}

TEST(SaveChangesPrompt, closingAsksOnlyWithUnsavedWork) {
    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    TFrmMainS3D window(&dialogs);
    window.show();
    QCoreApplication::processEvents();
    window.command([&] { window.core().openProjectBytes("plain.svxl", projectOf({})); });
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(dialogs.saveChangesAsked.empty());

    window.show();
    makeUnsavedWork(window, folder.filePath(QStringLiteral("tank.svxl")).toStdString());
    dialogs.saveChangesAnswers = {SaveChangesAnswer::Cancel, SaveChangesAnswer::Discard};
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.close());
    EXPECT_EQ(dialogs.saveChangesAsked, (std::vector<std::string>{"tank.svxl", "tank.svxl"}));
}

TEST(SaveChangesPrompt, newCancelledThroughTheMenuChangesNothing) {
    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    TFrmMainS3D window(&dialogs);
    window.show();
    QCoreApplication::processEvents();
    const std::string file = folder.filePath(QStringLiteral("tank.svxl")).toStdString();
    makeUnsavedWork(window, file);
    dialogs.saveChangesAnswers = {SaveChangesAnswer::Discard};
    dialogs.newVoxelAnswers.push_back(NewVoxelDialogResult{true, 40, 40, 40, false});
    findPart<QAction>(window, "Open1")->trigger();
    EXPECT_EQ(window.core().cubes().Cubes.size(), 1u);
    EXPECT_EQ(window.core().currentSection().Tailer.XSize, 10);
    EXPECT_EQ(window.windowTitle(), QString::fromStdString("Kvadrel - " + file));
    EXPECT_TRUE(findPart<QAction>(window, "Undo1")->isEnabled());
    EXPECT_TRUE(findPart<QToolButton>(window, "SpeedButton3")->isChecked());
    EXPECT_TRUE(window.core().hasUnsavedChanges());
}

} // namespace
