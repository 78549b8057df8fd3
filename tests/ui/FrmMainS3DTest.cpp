/*
 * Drives the real main window with synthetic mouse and key events and triggered actions, then
 * compares the editor core's state, the widgets' state and pixels grabbed from the views. Most
 * tests share a fixture that shows a window with scripted dialogs; they call newVoxel() first,
 * since the editing tools are disabled until a voxel is open. Mouse positions and sampled pixels
 * both come from the same cell arithmetic, which assumes the zoom and scroll position that New
 * sets. The error and file dialog tests build their own window with real Qt dialogs, and register
 * each answer before the command that opens the dialog.
 */
#include "FrmMainS3D.h"

#include "FrmNew.h"
#include "ModalAnswer.h"
#include "PaintBox.h"
#include "ScriptedDialogs.h"

#include <Errors.h>

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kZoom = 4;  // every viewport after New
constexpr int kGrid = 10; // the template's size, kept by a New that changes nothing

// grab() renders the widget at once, so a check need not wait for a paint event. Image pixels
// equal widget coordinates at a device pixel ratio of 1.
QImage grabbed(QWidget* widget) {
    return widget->grab().toImage();
}

// The button is the one that changed and held is the state after the event: a move passes NoButton
// with the left button held, a release passes the left button with none held. sendEvent() delivers
// synchronously and takes no ownership, so the event can live on the stack and its effects are
// visible on return.
void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Cell (5, 5) gives pixel (22, 22). The middle is sampled because outlines are drawn along cell
// edges. This holds while the view is unscrolled, as it is after New.
QPoint cellCentre(int column, int row) {
    return {column * kZoom + kZoom / 2, row * kZoom + kZoom / 2};
}

// The in-plane axes of view index 0..2: (U, V) = (Y, Z), (X, Z), (X, Y).
struct Box {
    // Both arrays are indexed by axis, 0 for X, 1 for Y and 2 for Z, and both ends belong to the
    // box.
    int min[3];
    int max[3];
    bool covers(int axis, int value) const { return value >= min[axis] && value <= max[axis]; }
};
// For each view index, the U, V and depth entries together name each axis once: view 1 has U = X,
// V = Z and depth Y.
constexpr int kAxisU[3] = {1, 0, 0};
constexpr int kAxisV[3] = {2, 2, 1};
constexpr int kDepthAxis[3] = {0, 1, 2};

class MainWindowTest : public ::testing::Test {
protected:
    ScriptedDialogs dialogs; // outlives the window
    std::unique_ptr<TFrmMainS3D> window;

    void SetUp() override {
        window = std::make_unique<TFrmMainS3D>(&dialogs);
        window->resize(900, 640);
        window->show();
        // Runs the pending show and layout events, so that views and palette have their sizes
        // before tests measure or click them.
        QCoreApplication::processEvents();
    }
    void TearDown() override { window.reset(); }

    EditorCore& core() { return window->core(); }
    QRgb paletteRgb(int index) {
        // Index 256 is valid too: the tests use it for the background colour of empty cells.
        const PaletteColour c = core().palette()[static_cast<std::size_t>(index)];
        return qRgb(c.R, c.G, c.B);
    }
    // File > New, keeping the template's 10 x 10 x 10.
    void newVoxel() {
        // Must be queued first, as New takes its answer while trigger() is still running.
        dialogs.newVoxelAnswers.push_back({});
        window->Open1->trigger();
    }
    // A left-button drag from one image cell to another, then "Create Cube".
    void drag(QWidget* box, QPoint fromCell, QPoint toCell) {
        const QPoint from = cellCentre(fromCell.x(), fromCell.y());
        const QPoint to = cellCentre(toCell.x(), toCell.y());
        sendMouse(box, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // The halfway move makes the box follow the pointer in two steps. From cell (1, 2) to (5,
        // 4) the pixels are (6, 10), (14, 14) and (22, 18).
        sendMouse(box, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        sendMouse(box, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        sendMouse(box, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    void createCube(QWidget* box, QPoint fromCell, QPoint toCell) {
        drag(box, fromCell, toCell);
        // A failed ASSERT leaves just this helper, which therefore has to return void; the calling
        // test runs on.
        ASSERT_TRUE(window->CreateCube1->isEnabled());
        window->CreateCube1->trigger();
    }
    void pickPalette(int x, int y) {
        // The palette picks on release, so no press is sent.
        sendMouse(window->cnvPalette, QEvent::MouseButtonRelease, QPoint(x, y), Qt::LeftButton,
                  Qt::NoButton);
    }
    // Asks whether the widget would show with the window, which tells a hidden widget apart from
    // one whose window is not on screen.
    bool shown(QWidget* widget) { return widget->isVisibleTo(window.get()); }
};

int countPixels(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixel(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

} // namespace

TEST_F(MainWindowTest, startsNotEditableWithToolsDisabled) {
    EXPECT_EQ(window->windowTitle(), "Kvadrel");
    EXPECT_TRUE(dialogs.messages.empty()); // the palette file lies beside the program
    // A menu's enabled state in its parent menu belongs to its menuAction(), not to the menu
    // widget.
    for (QAction* action : {window->Save1, window->SaveAs1, window->Export1->menuAction()}) {
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    }
    // The list type is spelled out because the pointers have different classes, from which the
    // loop could not deduce a common one.
    for (QWidget* tool : std::initializer_list<QWidget*>{
             window->SpeedButton1, window->SpeedButton14, window->btn3DRotateX,
             window->btn3DRotateX2, window->btn3DRotateY2, window->btn3DRotateY, window->spin3Djmp,
             window->SpeedButton2, window->SpeedButton3, window->SpeedButton4, window->SpeedButton5,
             window->ComboBox1}) {
        EXPECT_FALSE(tool->isEnabled()) << tool->objectName().toStdString();
    }
    EXPECT_TRUE(window->Open1->isEnabled());
    EXPECT_TRUE(window->Open2->isEnabled());
    // The action is asked because isVisible() on a QMenu tells whether it is popped up at the
    // moment.
    EXPECT_FALSE(window->Views1->menuAction()->isVisible());
    EXPECT_TRUE(window->CreateCube1->isVisible());
    EXPECT_FALSE(window->CreateCube1->isEnabled());
    EXPECT_FALSE(window->EditCube1->isVisible());
    EXPECT_FALSE(shown(window->ComboBox1));
    EXPECT_FALSE(shown(window->SpeedButton6));
    EXPECT_FALSE(shown(window->Panel6));
    EXPECT_TRUE(window->SpeedButton2->isChecked());
    EXPECT_TRUE(window->SpeedButton4->isChecked());
    EXPECT_TRUE(window->Holefix1->isChecked());
    EXPECT_FALSE(window->Timer1.isActive());
    EXPECT_EQ(window->StatusPanel0->width(), 200);
    EXPECT_EQ(window->lblActiveColour->text(), "16 (0x010)");
    EXPECT_EQ(window->spin3Djmp->value(), 10);

    // Slice views are blank in the button face until a voxel exists.
    const QImage view = grabbed(window->View1);
    const QRgb face = window->palette().color(QPalette::Button).rgb();
    // Every pixel must match, so a border or a leftover image would fail.
    EXPECT_EQ(countPixels(view, face), view.width() * view.height());
}

TEST_F(MainWindowTest, newEnablesToolsAndTurnsCaptionLabelsNavyAndYellow) {
    // Read before New, so that the check below can show that navy is a change and not the starting
    // colour.
    const QColor shadow = window->lbltools->palette().color(QPalette::Window);
    newVoxel();
    EXPECT_EQ(window->windowTitle(), "Kvadrel - unnamed.svxl");
    for (QAction* action : {window->Save1, window->SaveAs1, window->Export1->menuAction()}) {
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    }
    for (QWidget* tool : std::initializer_list<QWidget*>{
             window->SpeedButton1, window->btn3DRotateX, window->btn3DRotateY, window->spin3Djmp,
             window->SpeedButton2, window->SpeedButton3, window->SpeedButton4,
             window->SpeedButton5}) {
        EXPECT_TRUE(tool->isEnabled()) << tool->objectName().toStdString();
    }
    EXPECT_TRUE(window->Timer1.isActive());
    EXPECT_NE(shadow, QColor(0, 0, 128));
    for (QLabel* label : {window->lblrot, window->lbltools, window->lblPalette}) {
        EXPECT_EQ(label->palette().color(QPalette::Window), QColor(0, 0, 128));
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    }
    // The empty 10 x 10 image in the palette's background colour.
    EXPECT_EQ(grabbed(window->View3).pixel(cellCentre(5, 5)), paletteRgb(256));
}

TEST_F(MainWindowTest, dragInEachViewThenCreateCubeColoursAllViewsAndPreview) {
    const QRgb cubeColour = paletteRgb(16);
    const QRgb empty = paletteRgb(256);
    // If the two colours were equal, the cell checks below could not tell a cube from an empty
    // cell.
    ASSERT_NE(cubeColour, empty);
    const QPoint fromCell(1, 2);
    const QPoint toCell(5, 4);
    for (int dragged = 0; dragged < 3; ++dragged) {
        SCOPED_TRACE(dragged);
        // New empties the cube list, so each round starts from nothing and ends with a count of 1.
        newVoxel();
        EXPECT_EQ(countPixels(grabbed(window->View0), cubeColour), 0);
        createCube(window->sliceView(dragged), fromCell, toCell);
        EXPECT_EQ(core().cubes().Count, 1);

        // Every view is mirrored on U (view numbers 1, 3, 5): column c is
        // U = 9 - c, row r is V = 9 - r. The box spans the dragged view's depth.
        Box box{};
        box.min[kDepthAxis[dragged]] = 0;
        box.max[kDepthAxis[dragged]] = kGrid - 1;
        // Mirroring swaps the ends, so the minimum comes from the drag's end cell. Columns 1..5
        // become U 4..8 and rows 2..4 become V 5..7.
        box.min[kAxisU[dragged]] = kGrid - 1 - toCell.x();
        box.max[kAxisU[dragged]] = kGrid - 1 - fromCell.x();
        box.min[kAxisV[dragged]] = kGrid - 1 - toCell.y();
        box.max[kAxisV[dragged]] = kGrid - 1 - fromCell.y();

        for (int view = 0; view < 3; ++view) {
            const QImage image = grabbed(window->sliceView(view));
            for (int column = 0; column < kGrid; ++column) {
                for (int row = 0; row < kGrid; ++row) {
                    // A cell is coloured when its U and V lie in the box; depth plays no part,
                    // because the rest of the grid is empty. After a drag in view 0, the box spans
                    // all of X, so view 1 shows it in every column of rows 2..4.
                    const bool covered = box.covers(kAxisU[view], kGrid - 1 - column) &&
                                         box.covers(kAxisV[view], kGrid - 1 - row);
                    // ASSERT stops at the first wrong cell instead of reporting up to a hundred of
                    // them.
                    ASSERT_EQ(image.pixel(cellCentre(column, row)), covered ? cubeColour : empty)
                        << "view " << view << " cell " << column << ',' << row;
                }
            }
        }
        EXPECT_GT(countPixels(grabbed(window->View0), cubeColour), 0);
    }
}

TEST_F(MainWindowTest, editModeSelectsAndDeleteRemovesCubesThroughTheButtons) {
    newVoxel();
    createCube(window->View1, {0, 0}, {2, 2}); // colour 16
    const int panelWidth = window->cnvPalette->width();
    const int panelHeight = window->cnvPalette->height();
    // The palette has 8 columns of 32 entries, numbered down each column. 3/16 of the width is the
    // middle of the second column and 1/64 of the height the middle of the first row, so the entry
    // is 1 * 32 + 0 = 32.
    pickPalette(3 * panelWidth / 16, panelHeight / 64); // entry 32
    createCube(window->View3, {5, 5}, {8, 8});
    ASSERT_EQ(core().cubes().Count, 2);

    QTest::mouseClick(window->SpeedButton3, Qt::LeftButton);
    EXPECT_TRUE(window->SpeedButton3->isChecked());
    EXPECT_FALSE(window->SpeedButton2->isChecked());
    ASSERT_TRUE(shown(window->ComboBox1));
    ASSERT_EQ(window->ComboBox1->count(), 2);
    EXPECT_EQ(window->ComboBox1->itemText(0), "Cube 1");
    EXPECT_EQ(window->ComboBox1->itemText(1), "Cube 2");
    EXPECT_TRUE(shown(window->SpeedButton6));
    EXPECT_TRUE(window->EditCube1->isVisible());
    EXPECT_FALSE(window->CreateCube1->isVisible());
    // The label falls back from 32 to 16 because entering this mode selects the first cube and
    // takes over its colour.
    EXPECT_EQ(window->lblActiveColour->text(), "16 (0x010)");

    window->ComboBox1->setFocus();
    QTest::keyClick(window->ComboBox1, Qt::Key_Down);
    // The selection is counted from 1 here, so 2 is the second cube.
    EXPECT_EQ(core().selectedCube(), 2);
    EXPECT_EQ(window->lblActiveColour->text(), "32 (0x020)");
    // The selected cube's outline: red border at its top-left image cell.
    EXPECT_EQ(grabbed(window->View3).pixel(5 * kZoom, 5 * kZoom), qRgb(255, 0, 0));

    QTest::mouseClick(window->SpeedButton6, Qt::LeftButton);
    ASSERT_EQ(window->ComboBox1->count(), 1);
    EXPECT_EQ(core().cubes().Count, 1);
    // Only the selected second cube is gone: its cell in View3 is background again, while the
    // first cube still colours View1.
    EXPECT_EQ(grabbed(window->View3).pixel(cellCentre(6, 6)), paletteRgb(256));
    EXPECT_EQ(grabbed(window->View1).pixel(cellCentre(1, 1)), paletteRgb(16));

    // Deleting the last cube also leaves edit mode: the list and its button hide, SpeedButton2 is
    // checked again, and Create Cube returns but stays disabled until a new box is drawn.
    QTest::mouseClick(window->SpeedButton6, Qt::LeftButton);
    EXPECT_EQ(core().cubes().Count, 0);
    EXPECT_FALSE(shown(window->ComboBox1));
    EXPECT_FALSE(shown(window->SpeedButton6));
    EXPECT_FALSE(window->EditCube1->isVisible());
    EXPECT_TRUE(window->CreateCube1->isVisible());
    EXPECT_FALSE(window->CreateCube1->isEnabled());
    EXPECT_TRUE(window->SpeedButton2->isChecked());
    EXPECT_EQ(grabbed(window->View1).pixel(cellCentre(1, 1)), paletteRgb(256));
}

TEST_F(MainWindowTest, paletteClicksPickEntriesOnlyWhileEditable) {
    const int w = window->cnvPalette->width();
    const int h = window->cnvPalette->height();
    // With 32 rows, this height gives each row at least two pixels, so the row centres computed
    // below fall on different rows.
    ASSERT_GE(h, 64);
    pickPalette(w / 16, 3 * h / 64);
    // The click lands on entry 1, so an unchanged 16 shows that it was ignored.
    EXPECT_EQ(core().activeColour(), 16); // not editable yet

    newVoxel();
    struct Pick {
        QPoint at;
        int entry;
        const char* label;
    };
    // Entry = column * 32 + row, so the last pick is 7 * 32 + 31 = 255. The label shows it in
    // decimal and as three hexadecimal digits.
    const Pick picks[] = {
        {{w / 16, 3 * h / 64}, 1, "1 (0x001)"},   // first column, second row
        {{3 * w / 16, h / 64}, 32, "32 (0x020)"}, // second column, first row
        {{w - 1, h - 1}, 255, "255 (0x0FF)"},     // eighth column, bottom row
    };
    for (const Pick& pick : picks) {
        pickPalette(pick.at.x(), pick.at.y());
        EXPECT_EQ(core().activeColour(), pick.entry);
        EXPECT_EQ(window->lblActiveColour->text(), pick.label);
        EXPECT_EQ(window->pnlActiveColour->palette().color(QPalette::Window).rgb(),
                  paletteRgb(pick.entry));
    }
}

TEST_F(MainWindowTest, presetFromPreviewMenuStopsRotationAndTurnsThePicture) {
    newVoxel();
    // The cube lies off centre, at Y 6..9 and Z 8..9, so that turning the preview visibly moves
    // it.
    createCube(window->View1, {0, 0}, {3, 1});
    const QImage front = grabbed(window->View0);

    QTest::mouseClick(window->btn3DRotateX, Qt::LeftButton); // continuous after New
    EXPECT_TRUE(window->btn3DRotateX->isChecked());
    EXPECT_TRUE(core().preview().RotatingX);

    // The preset has to clear the running rotation as well as set the angles; otherwise the
    // preview would turn away from the chosen side.
    window->Left2->trigger();
    EXPECT_EQ(core().preview().AngleX, 180);
    EXPECT_EQ(core().preview().AngleY, 0);
    EXPECT_EQ(core().preview().AngleZ, 0);
    EXPECT_FALSE(core().preview().RotatingX);
    EXPECT_FALSE(window->btn3DRotateX->isChecked());
    EXPECT_EQ(window->SpeedButton1->text(), "R");
    EXPECT_NE(grabbed(window->View0), front);

    // Triggering the checkable item turns it off, and the preview's own flag must follow.
    window->Holefix1->trigger();
    EXPECT_FALSE(window->Holefix1->isChecked());
    EXPECT_FALSE(core().preview().Holefix1Checked);
}

TEST_F(MainWindowTest, viewColumnsFollowTheLayoutArithmetic) {
    // Make the main panel 688 wide and its inside 413 high, as in the design.
    const QSize panel = window->MainPanel->size();
    // Grows or shrinks the window by what the panel lacks, whatever space the menu, status bar and
    // frames take. The ASSERT below confirms that the panel took up the whole difference.
    window->resize(window->size() + QSize(688, 415) - panel);
    QCoreApplication::processEvents();
    ASSERT_EQ(window->MainPanel->size(), QSize(688, 415));
    ASSERT_EQ(window->ToolPanel->width(), 160);
    EXPECT_EQ(window->LeftViews->width(), 262);
    EXPECT_EQ(window->View0->height(), 205);
    EXPECT_EQ(window->View1->height(), 205);
}

TEST(MainWindowErrors, anEscapingErrorIsReportedAndTheProgramGoesOn) {
    TFrmMainS3D window; // its own Qt dialogs
    window.show();
    SeenMessageBox seen;
    // Registered before the command, because the message box blocks inside command() until it is
    // answered.
    answerNextMessageBox(seen);
    // command() catches what the callable throws and reports its text with a full stop added.
    window.command([] { throw IoError("Cannot write the file"); });
    EXPECT_EQ(seen.title, "Kvadrel");
    EXPECT_EQ(seen.text, "Cannot write the file.");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_TRUE(window.isVisible());

    // The program goes on: New through the real New Voxel dialog.
    answerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<TFrmNew*>(modal);
        if (dialog == nullptr) {
            modal->close();
            return;
        }
        // Changes X alone, so the section must come out 20 wide while Y keeps the template's 10.
        dialog->txtNewX->setText(QStringLiteral("20"));
        dialog->btnOK->click();
    });
    window.Open1->trigger();
    EXPECT_EQ(window.core().currentSection().Tailer.XSize, 20);
    EXPECT_EQ(window.core().currentSection().Tailer.YSize, 10);
    EXPECT_EQ(window.windowTitle(), "Kvadrel - unnamed.svxl");
}

namespace {

// Types a bare name into the file dialog that is showing and accepts it.
void answerFileDialog(const QString& path, QString* filterSeen) {
    // The callback runs after this function has returned, so path and the pointer are captured by
    // value. The string behind filterSeen must live until the dialog has closed.
    answerNextModal([path, filterSeen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr) {
            modal->close();
            return;
        }
        *filterSeen = dialog->nameFilters().join(';');
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        // Called through QDialog because QFileDialog makes accept() protected; the virtual call
        // still runs the file dialog's version, which completes the name.
        static_cast<QDialog*>(dialog)->accept();
    });
}

} // namespace

TEST(MainWindowFileDialogs, namesTypedWithoutExtensionGetTheDialogsSuffix) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TFrmMainS3D window;
    window.show();
    answerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<TFrmNew*>(modal);
        if (dialog == nullptr) {
            modal->close();
            return;
        }
        dialog->btnOK->click();
    });
    window.Open1->trigger();
    // Save As needs an open voxel, so the test stops here if New failed.
    ASSERT_TRUE(window.Save1->isEnabled());

    QString filter;
    answerFileDialog(folder.filePath(QStringLiteral("castle")), &filter);
    window.SaveAs1->trigger();
    EXPECT_EQ(filter, "Kvadrel File (*.svxl)");
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("castle.svxl"))));
    // The window takes over the completed path, suffix included, and not the name as typed.
    EXPECT_EQ(window.windowTitle().toStdString(),
              "Kvadrel - " + folder.filePath(QStringLiteral("castle.svxl")).toStdString());

    // The hyphenated name has no extension either, so the export dialog must add its own suffix,
    // .vxl instead of .svxl.
    answerFileDialog(folder.filePath(QStringLiteral("castle-ts")), &filter);
    window.iberianSunvxl1->trigger();
    EXPECT_EQ(filter, "Voxel File (*.vxl)");
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("castle-ts.vxl"))));
}
