// Habits a modder expects of the window: mnemonics on the save prompt's
// buttons, file dialogs titled after their command, the loaded game palette
// named in its menu, and a sign on a slice view whose grid does not fit.

#include "ShownWindow.h"

#include "ModalAnswer.h"
#include "PaintBox.h"
#include "QtEditorDialogs.h"
#include "ScriptedDialogs.h"
#include "ViewPainting.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(SmallHabits, theSavePromptsButtonsCarryMnemonics) {
    QWidget owner;
    QtEditorDialogs dialogs(&owner);
    QStringList captions;
    answerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        for (QMessageBox::StandardButton which :
             {QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel})
            captions << box->button(which)->text();
        box->button(QMessageBox::Discard)->click();
    });
    EXPECT_EQ(dialogs.askSaveChanges("tank.svxl"), SaveChangesAnswer::Discard);
    EXPECT_EQ(captions, (QStringList{"&Save", "&Discard", "Cancel"}));
}

TEST(SmallHabits, theOpenDialogTakesItsOwnTitleBackAfterTheGamePalettesDialog) {
    QWidget owner;
    QtEditorDialogs dialogs(&owner);
    QStringList titles;
    const auto seeTitle = [&](QWidget* modal) {
        titles << modal->windowTitle();
        modal->close();
    };
    FileDialogRequest palette;
    palette.Title = "Load Game Palette";
    palette.Filter = "Game Palette|*.pal";
    answerNextModal(seeTitle);
    EXPECT_EQ(dialogs.chooseOpenFile(palette), std::nullopt);
    answerNextModal(seeTitle);
    EXPECT_EQ(dialogs.chooseOpenFile(FileDialogRequest{"Kvadrel File|*.svxl", "", "", "", ""}),
              std::nullopt);
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[0], "Load Game Palette");
    EXPECT_EQ(titles[1], dialogs.ProjectOpenDialog->property("windowTitle").toString());
    EXPECT_NE(titles[1], "Load Game Palette");
}

class SmallHabitsWindow : public ShownWindow {};

TEST_F(SmallHabitsWindow, thePaletteMenuNamesTheLoadedGamePalette) {
    QAction* item = findPart<QAction>(*window, "palette.game");
    EXPECT_FALSE(item->isVisible());
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("units & more.pal"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray(768, '\x10'));
    out.close();
    dialogs.fileAnswers.push_back(file.toStdString());
    findPart<QAction>(*window, "palette.loadGame")->trigger();
    EXPECT_TRUE(item->isVisible());
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(item->text(), "units && more.pal"); // the "&" shown, not a mnemonic
    EXPECT_TRUE(findPart<QMenu>(*window, "menu.palette")->actions().contains(item));
    EXPECT_FALSE(findPart<QAction>(*window, "palette.default")->isChecked());
    findPart<QAction>(*window, "palette.default")->trigger();
    EXPECT_FALSE(item->isVisible());
    EXPECT_TRUE(findPart<QAction>(*window, "palette.default")->isChecked());
}

TEST_F(SmallHabitsWindow, aSliceViewWhoseGridDoesNotFitShowsWhereItIs) {
    // 255 x 30 x 20: SliceAlongZ (along Z) shows 255 columns, 1020 pixels at zoom 4,
    // wider than the view; SliceAlongX (along X) shows 30 x 20, which fits.
    newVoxel(255, 30, 20);
    PaintBox* wide = window->sliceView(2);
    PaintBox* fits = window->sliceView(0);
    ASSERT_LT(wide->width(), 1020);
    ASSERT_GT(fits->width(), 30 * 4);
    ASSERT_GT(fits->height(), 20 * 4 + kScrollThumbWidth);
    const QRgb face = window->palette().color(QPalette::Button).rgb();

    // The view that fits: its bottom rows are the margin's, as before.
    const QImage shownFits = fits->grab().toImage();
    for (int x = 0; x < fits->width(); x += 7)
        EXPECT_EQ(shownFits.pixel(x, fits->height() - 1), face) << x;

    // The wide one: a thumb at the bottom left, along a tenth or so of the
    // width, in a blend of the frame colour over the cells; none at the right.
    const auto bottomRow = [&] { return wide->grab().toImage(); };
    QImage shown = bottomRow();
    const int y = wide->height() - 1;
    const QRgb thumb = shown.pixel(2, y);
    EXPECT_NE(thumb, face);
    EXPECT_NE(thumb, kViewFrameColour);
    EXPECT_EQ(shown.pixel(wide->width() - 2, y), face) << "the image's rows end above";
    EXPECT_FALSE(window->core().views().scrollThumbs(2).Vertical.has_value());
    const ScrollThumb before = *window->core().views().scrollThumbs(2).Horizontal;
    EXPECT_EQ(before.Start, 0);

    // Scrolled to the far right, the thumb follows.
    window->command([&] { window->core().views().scrollView(2, -5000, 0); });
    shown = bottomRow();
    const ScrollThumb after = *window->core().views().scrollThumbs(2).Horizontal;
    EXPECT_EQ(after.Start + after.Length, wide->width());
    EXPECT_EQ(shown.pixel(wide->width() - 2, y), thumb);
    EXPECT_NE(shown.pixel(2, y), thumb);
}

} // namespace
