// The real window's side of importing and finding cubes: the menu items, the
// section chooser, and a Ctrl+click that picks a cube in Edit Mode while a
// Ctrl+click in Cube Mode still draws.

#include "MainWindow.h"
#include "WindowParts.h"

#include "../editor/ImportFixtures.h"
#include "ModalAnswer.h"
#include "PaintBox.h"
#include "ProjectFile.h"
#include "QtEditorDialogs.h"
#include "ScriptedDialogs.h"
#include "SectionChooser.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Drives a real MainWindow, and the section dialog on its own, through importing a file and
// picking cubes. Input files are written to a temporary folder first and reach the window through
// openProject or a simulated drop; results are read back from EditorCore, the actions and the
// window title. The scripted dialogs collect messages, so an empty list means nothing was
// reported. The nested cubes here feed the picking test: the first six numbers are the lower and
// upper corners, both inclusive, and a cube's position in this list is the index selectedCube
// returns.
const std::vector<Cube> kCubes = {
    Cube{0, 0, 0, 9, 9, 4, 40, 1, {}},
    Cube{2, 2, 0, 5, 5, 6, 50, 1, {}},
    Cube{4, 4, 0, 4, 4, 6, 60, 1, {}},
};

TEST(ImportAndPickWindow, theMenusOfferImportGoToAndTheImportedChoiceOnlyWhenItApplies) {
    ScriptedDialogs dialogs;
    MainWindow window(&dialogs);
    QAction* import = findPart<QAction>(window, "file.importVxl");
    EXPECT_EQ(import->text(), QStringLiteral("Import VXL..."));
    EXPECT_EQ(import->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
    EXPECT_TRUE(findPart<QMenu>(window, "menu.file")->actions().contains(import));
    QAction* goTo = findPart<QAction>(window, "edit.goToCube");
    EXPECT_EQ(goTo->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
    EXPECT_TRUE(findPart<QMenu>(window, "menu.edit")->actions().contains(goTo));
    QAction* imported = findPart<QAction>(window, "file.export.importedNormals");
    EXPECT_EQ(imported->text(), QStringLiteral("Imported"));
    EXPECT_TRUE(findPart<QMenu>(window, "menu.export")->actions().contains(imported));
    // Nothing has been imported yet. QAction::isVisible reads the action's own flag, so the check
    // works although this window is never shown.
    EXPECT_FALSE(imported->isVisible());
}

TEST(ImportAndPickWindow, ctrlClickPicksInEditModeAndDrawsInCubeMode) {
    ScriptedDialogs dialogs;
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString() + "/three.svxl";
    const std::vector<uint8_t> bytes = writeProjectFile(CubeList{kCubes}, 10, 10, 10);
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before openProject reads them.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    MainWindow window(&dialogs);
    window.resize(900, 640);
    window.show();
    QCoreApplication::processEvents();
    EditorCore& core = window.core();
    ASSERT_TRUE(core.files().openProject(path));
    QCoreApplication::processEvents();

    // SliceAlongZ looks down the Z axis and shows X = 9 - column, Y = 9 - row.
    PaintBox* top = findPart<PaintBox>(window, "SliceAlongZ");
    // Gives the middle of a cell in widget pixels. The 9 is the last index of the 10-cell grid
    // written above: cell (2, 5) is column 7, row 4. The viewport is read at each call, so the
    // offsets and zoom are those in force at the click.
    const auto pixelOf = [&](int x, int y) {
        const SliceViewport& viewport = core.views().viewport(2);
        return QPoint(viewport.OffsetX + (9 - x) * viewport.Zoom + viewport.Zoom / 2,
                      viewport.OffsetY + (9 - y) * viewport.Zoom + viewport.Zoom / 2);
    };

    QTest::mouseClick(top, Qt::LeftButton, Qt::ControlModifier, pixelOf(4, 4));
    EXPECT_EQ(core.edit().mode(), EditorMode::Cube);
    EXPECT_TRUE(core.box().started()); // the box tool took the click

    // The same click at the same pixel now has to pick instead of draw, so the mode alone makes
    // the difference.
    core.edit().enterEditMode();
    // Cell (4, 4) lies inside all three cubes. Cubes 1 and 2 both reach Z = 6 there, and the later
    // one in the list, 2, is expected.
    QTest::mouseClick(top, Qt::LeftButton, Qt::ControlModifier, pixelOf(4, 4));
    EXPECT_EQ(core.edit().selectedCube(), 2);
    // Cell (2, 5) is outside cube 2 but inside cubes 0 and 1. Cube 1 reaches Z = 6 and cube 0
    // stops at 4, so 1 is expected.
    QTest::mouseClick(top, Qt::LeftButton, Qt::ControlModifier, pixelOf(2, 5));
    EXPECT_EQ(core.edit().selectedCube(), 1);
    // Picking also loads the cube's corners into the box tool, replacing the box started by the
    // first click.
    const VoxelBox& box = core.box().box();
    EXPECT_EQ((std::array{box.MinX, box.MinY, box.MinZ, box.MaxX, box.MaxY, box.MaxZ}),
              (std::array{2, 2, 0, 5, 5, 6}));
    // Selecting a cube must not count as a change to the model, so there is no undo step.
    EXPECT_FALSE(core.project().history().canUndo());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(ImportAndPickWindow, aDroppedVxlFileIsImportedUnderItsName) {
    ScriptedDialogs dialogs;
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString() + "/one.vxl";
    // The shift binds tighter than the or, so all 64 cells hold 0x12800. Because they are equal
    // and fill the section, the import is expected to yield a single cube.
    const std::vector<uint32_t> cells(4 * 4 * 4, 0x10000 | 40 << 8);
    const std::vector<uint8_t> bytes =
        importfixtures::vxlBytes({importfixtures::sectionOf("ONE", 4, 4, 4, cells)});
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    MainWindow window(&dialogs);
    window.resize(900, 640);
    window.show();
    QCoreApplication::processEvents();

    // The events keep just a pointer to this object, so it has to outlive both of them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    QWidget* target = findPart<PaintBox>(window, "SliceAlongX");
    const QPoint at(20, 20);
    // The enter event has to come before the drop: QApplication offers it to the target and then
    // to its parents, and delivers the drop to the widget that accepted it.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kvadrel - one.svxl (imported from one.vxl)"));
    EXPECT_EQ(window.core().cubes().Cubes.size(), 1u);
    EXPECT_TRUE(findPart<QAction>(window, "file.export.importedNormals")->isVisible());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(ImportAndPickWindow, theSectionChooserListsEverySectionAndImportsTheOneChosen) {
    const std::vector<VxlSectionSummary> sections = {
        {"BODY", 30, 20, 12, 2345},
        {"TUR RET", 8, 8, 40, 1234567},
    };
    // Rows keep the order of the input, which lets a row number serve as the section index. Row 0
    // is chosen before the user touches the list.
    SectionChooser chooser(sections, nullptr);
    QTreeWidget* list = findPart<QTreeWidget>(chooser, "SectionList");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("TUR RET"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("8 x 8 x 40"));
    EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("1,234,567"));
    EXPECT_EQ(chooser.chosen(), 0);

    QWidget owner;
    QtEditorDialogs qtDialogs(&owner);
    // The answer is set up before chooseSection, which does not return until its dialog has ended.
    // An unexpected dialog is closed, so the test fails instead of hanging.
    answerNextModal([](QWidget* modal) {
        auto* shown = qobject_cast<SectionChooser*>(modal);
        if (shown == nullptr) {
            modal->close();
            return;
        }
        shown->list()->setCurrentItem(shown->list()->topLevelItem(1));
        shown->accept();
    });
    EXPECT_EQ(qtDialogs.chooseSection(sections), std::optional<int>(1));
    // Closing the dialog gives no value, which keeps a cancel distinct from choosing section 0.
    answerNextModal([](QWidget* modal) { modal->close(); });
    EXPECT_EQ(qtDialogs.chooseSection(sections), std::nullopt);
}

} // namespace
