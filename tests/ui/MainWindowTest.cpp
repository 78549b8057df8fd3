/*
 * Works the main window as a user would, with mouse events, button clicks and menu actions, then
 * compares widget states, the editor core and pixels grabbed from the views. The fixture shows a
 * window without a project and answers its dialogs from a script. Tests that need a project call
 * newVoxel() first, and createCube() then turns a drag in a slice view into a cube. The two tests
 * outside the fixture let the window use its own Qt dialogs, so they arrange the answer before
 * they trigger the command that blocks on the dialog.
 */
#include "MainWindow.h"
#include "WindowParts.h"

#include "ModalAnswer.h"
#include "NewModelDialog.h"
#include "PaintBox.h"
#include "ScriptedDialogs.h"
#include "ViewPainting.h"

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
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kZoom = 4;  // every viewport after New
constexpr int kGrid = 10; // the template's size, kept by a New that changes nothing

// grab() has the widget paint itself at once, so the image shows its present state without waiting
// for a paint event.
QImage grabbed(QWidget* widget) {
    return widget->grab().toImage();
}

// Cell 5 covers pixels 20 to 23 and gives 5 * 4 + 2 = 22, well inside the cell and away from its
// borders.
QPoint cellCentre(int column, int row) {
    return {column * kZoom + kZoom / 2, row * kZoom + kZoom / 2};
}

// The in-plane axes of view index 0..2: (U, V) = (Y, Z), (X, Z), (X, Y).
struct Box {
    // Indexed by axis: 0 is X, 1 is Y, 2 is Z. Both ends belong to the box, so a full axis of ten
    // cells runs from 0 to 9.
    int min[3];
    int max[3];
    bool covers(int axis, int value) const { return value >= min[axis] && value <= max[axis]; }
};
constexpr int kAxisU[3] = {1, 0, 0};
constexpr int kAxisV[3] = {2, 2, 1};
// The axis a view looks along, the one missing from its U and V: view 1 shows X and Z, so its
// depth is Y.
constexpr int kDepthAxis[3] = {0, 1, 2};

class MainWindowTest : public ::testing::Test {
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

    EditorCore& core() { return window->core(); }
    // qRgb() sets full opacity, so the result can be compared directly with QImage::pixel(). Index
    // 256 is the colour the tests expect in empty cells.
    QRgb paletteRgb(int index) {
        const PaletteColour c = core().palette()[static_cast<std::size_t>(index)];
        return qRgb(c.R, c.G, c.B);
    }
    // File > New, keeping the template's 10 x 10 x 10.
    void newVoxel() {
        // The answer has to be queued before the trigger, because the command asks for it while it
        // runs.
        dialogs.newVoxelAnswers.push_back({});
        findPart<QAction>(*window, "file.new")->trigger();
    }
    // A left-button drag from one image cell to another, then "Create Cube".
    void drag(QWidget* box, QPoint fromCell, QPoint toCell) {
        const QPoint from = cellCentre(fromCell.x(), fromCell.y());
        const QPoint to = cellCentre(toCell.x(), toCell.y());
        sendMouse(box, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // A move names no button of its own but reports the left one as held. The release below is
        // the reverse: it names the left button, which is no longer among those held.
        sendMouse(box, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        sendMouse(box, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        sendMouse(box, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    void createCube(QWidget* box, QPoint fromCell, QPoint toCell) {
        drag(box, fromCell, toCell);
        // Create Cube becomes available through the drag. A failed ASSERT leaves only this helper,
        // and the calling test carries on.
        ASSERT_TRUE(findPart<QAction>(*window, "sliceView.createCube")->isEnabled());
        findPart<QAction>(*window, "sliceView.createCube")->trigger();
    }
    // Sends a release without a press, which is enough for the palette to pick an entry. The
    // position is in pixels of the palette widget, not in rows and columns.
    void pickPalette(int x, int y) {
        sendMouse(findPart<PaintBox>(*window, "cnvPalette"), QEvent::MouseButtonRelease,
                  QPoint(x, y), Qt::LeftButton, Qt::NoButton);
    }
    // Tells whether the widget would be visible with the window on screen, so the answer rests on
    // the widget and its parents below the window.
    bool shown(QWidget* widget) { return widget->isVisibleTo(window.get()); }
};

// Counts exact matches only; a shaded or blended pixel of nearly the same colour does not count.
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
    for (QAction* action :
         {findPart<QAction>(*window, "file.save"), findPart<QAction>(*window, "file.saveAs"),
          findPart<QMenu>(*window, "menu.export")->menuAction()}) {
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    }
    // The list type is spelled out because the tools have different pointer types, from which a
    // plain braced list could not deduce one.
    for (QWidget* tool :
         std::initializer_list<QWidget*>{findPart<QToolButton>(*window, "preview.rotateMode"),
                                         findPart<QToolButton>(*window, "preview.magnifier"),
                                         findPart<QToolButton>(*window, "preview.rotateDown"),
                                         findPart<QToolButton>(*window, "preview.rotateUp"),
                                         findPart<QToolButton>(*window, "preview.rotateLeft"),
                                         findPart<QToolButton>(*window, "preview.rotateRight"),
                                         findPart<QSpinBox>(*window, "RotationStepBox"),
                                         findPart<QToolButton>(*window, "tools.cubeMode"),
                                         findPart<QToolButton>(*window, "tools.editMode"),
                                         findPart<QToolButton>(*window, "tools.draw"),
                                         findPart<QToolButton>(*window, "tools.erase"),
                                         findPart<QComboBox>(*window, "CubeListBox")}) {
        EXPECT_FALSE(tool->isEnabled()) << tool->objectName().toStdString();
    }
    EXPECT_TRUE(findPart<QAction>(*window, "file.new")->isEnabled());
    EXPECT_TRUE(findPart<QAction>(*window, "file.open")->isEnabled());
    EXPECT_FALSE(findPart<QMenu>(*window, "menu.views")->menuAction()->isVisible());
    // Without a project the two cube commands already differ: Create Cube is visible but disabled,
    // Edit Cube is hidden.
    EXPECT_TRUE(findPart<QAction>(*window, "sliceView.createCube")->isVisible());
    EXPECT_FALSE(findPart<QAction>(*window, "sliceView.createCube")->isEnabled());
    EXPECT_FALSE(findPart<QAction>(*window, "sliceView.editCube")->isVisible());
    EXPECT_FALSE(shown(findPart<QComboBox>(*window, "CubeListBox")));
    EXPECT_FALSE(shown(findPart<QToolButton>(*window, "tools.deleteCube")));
    EXPECT_FALSE(shown(findPart<QFrame>(*window, "MagnifierPanel")));
    EXPECT_TRUE(findPart<QToolButton>(*window, "tools.cubeMode")->isChecked());
    EXPECT_TRUE(findPart<QToolButton>(*window, "tools.draw")->isChecked());
    EXPECT_TRUE(findPart<QAction>(*window, "preview.holeFix")->isChecked());
    EXPECT_FALSE(findPart<QTimer>(*window, "PreviewTimer")->isActive());
    EXPECT_EQ(findPart<QLabel>(*window, "StatusFirst")->width(), 200);
    // The label gives the entry in decimal and as three hexadecimal digits, here for the entry
    // active at the start.
    EXPECT_EQ(findPart<QLabel>(*window, "ActiveColourLabel")->text(), "16 (0x010)");
    EXPECT_EQ(findPart<QSpinBox>(*window, "RotationStepBox")->value(), 10);

    // Slice views are blank in the button face until a voxel exists.
    const QImage view = grabbed(findPart<PaintBox>(*window, "SliceAlongX"));
    const QRgb face = window->palette().color(QPalette::Button).rgb();
    EXPECT_EQ(countPixels(view, face), view.width() * view.height());
}

TEST_F(MainWindowTest, newEnablesToolsAndTurnsCaptionLabelsNavyAndYellow) {
    // Taken before New, so that the check further down can show that the label was not navy from
    // the beginning.
    const QColor shadow =
        findPart<QLabel>(*window, "ToolsLabel")->palette().color(QPalette::Window);
    newVoxel();
    EXPECT_EQ(window->windowTitle(), "Kvadrel - unnamed.svxl");
    for (QAction* action :
         {findPart<QAction>(*window, "file.save"), findPart<QAction>(*window, "file.saveAs"),
          findPart<QMenu>(*window, "menu.export")->menuAction()}) {
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    }
    for (QWidget* tool :
         std::initializer_list<QWidget*>{findPart<QToolButton>(*window, "preview.rotateMode"),
                                         findPart<QToolButton>(*window, "preview.rotateDown"),
                                         findPart<QToolButton>(*window, "preview.rotateRight"),
                                         findPart<QSpinBox>(*window, "RotationStepBox"),
                                         findPart<QToolButton>(*window, "tools.cubeMode"),
                                         findPart<QToolButton>(*window, "tools.editMode"),
                                         findPart<QToolButton>(*window, "tools.draw"),
                                         findPart<QToolButton>(*window, "tools.erase")}) {
        EXPECT_TRUE(tool->isEnabled()) << tool->objectName().toStdString();
    }
    // The preview's timer sleeps until the model turns.
    QTimer* timer = findPart<QTimer>(*window, "PreviewTimer");
    EXPECT_FALSE(timer->isActive());
    findPart<QToolButton>(*window, "preview.rotateRight")->click();
    EXPECT_TRUE(timer->isActive());
    // The same button works as a switch: the second click ends the turn, and the timer stops with
    // it.
    findPart<QToolButton>(*window, "preview.rotateRight")->click();
    EXPECT_FALSE(timer->isActive());
    EXPECT_NE(shadow, QColor(0, 0, 128));
    for (QLabel* label :
         {findPart<QLabel>(*window, "RotationLabel"), findPart<QLabel>(*window, "ToolsLabel"),
          findPart<QLabel>(*window, "PaletteLabel")}) {
        EXPECT_EQ(label->palette().color(QPalette::Window), QColor(0, 0, 128));
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    }
    // The empty 10 x 10 image in the palette's background colour.
    EXPECT_EQ(grabbed(findPart<PaintBox>(*window, "SliceAlongZ")).pixel(cellCentre(5, 5)),
              paletteRgb(256));
}

// Motion > Play and the game view's Play button drive the window's one
// play timer, at the rate of the game view's "Frames a second" field.
TEST_F(MainWindowTest, bothPlayCommandsRunTheOnePlayTimerAtTheRateSet) {
    newVoxel();
    // Playing needs frames to step through, since the checks below wait for the current frame to
    // change.
    findPart<QAction>(*window, "motion.addFrame")->trigger();
    findPart<QAction>(*window, "motion.addFrame")->trigger();
    int timers = 0;
    // The search covers children at every depth. The name filter leaves out timers that are
    // unnamed or named differently, and each match adds true, that is 1.
    for (const QTimer* timer : window->findChildren<QTimer*>())
        timers += timer->objectName().endsWith(QStringLiteral("Timer"));
    EXPECT_EQ(timers, 2); // PreviewTimer and PlayTimer
    QTimer* play = findPart<QTimer>(*window, "PlayTimer");
    QAction* menuPlay = findPart<QAction>(*window, "motion.play");
    EXPECT_FALSE(play->isActive());

    menuPlay->trigger();
    EXPECT_TRUE(play->isActive());
    EXPECT_EQ(play->interval(), 100);
    // The interval is 1000 ms divided by the rate: 100 ms stands for 10 frames a second, and 25
    // give 40 ms. The change takes effect while the timer is running.
    findPart<QSpinBox>(*window, "PlayRateField")->setValue(25);
    EXPECT_EQ(play->interval(), 40);
    const int frame = core().project().motion().currentFrame();
    // 200 ms leaves room for about five ticks of 40 ms. qWait() keeps handling events, without
    // which the timer could not fire.
    QTest::qWait(200);
    EXPECT_NE(core().project().motion().currentFrame(), frame);

    findPart<QAction>(*window, "preview.gameView")->trigger(); // stops the frames
    EXPECT_FALSE(play->isActive());
    QToolButton* button = findPart<QToolButton>(*window, "PlayButton");
    button->click();
    EXPECT_TRUE(play->isActive());
    // Started by the button, yet the menu entry is checked as well: both commands reflect the one
    // playing state.
    EXPECT_TRUE(menuPlay->isChecked());
    EXPECT_EQ(button->text(), "Stop");
    // In this test the name stands for a frame number and hides the fixture's shown() method.
    const int shown = core().project().motion().currentFrame();
    QSpinBox* frameField = findPart<QSpinBox>(*window, "FrameField");
    // Polls while events are handled and returns as soon as the frame changes, so the second is a
    // limit and not a fixed delay. The field checked next counts from 1, so frame 0 appears as 1.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return core().project().motion().currentFrame() != shown; }, 1000));
    // The game view's frame field follows the frames played.
    EXPECT_EQ(frameField->value(), core().project().motion().currentFrame() + 1);
    menuPlay->trigger(); // the menu stops what the button started
    EXPECT_FALSE(play->isActive());
    EXPECT_EQ(button->text(), "Play");
}

TEST_F(MainWindowTest, dragInEachViewThenCreateCubeColoursAllViewsAndPreview) {
    const QRgb cubeColour = paletteRgb(16);
    const QRgb empty = paletteRgb(256);
    // If both colours were equal, the cell checks below could not tell a cube from an empty cell.
    ASSERT_NE(cubeColour, empty);
    // Five columns by three rows, placed off centre, so that a swapped axis or a missing mirror
    // step would give a different picture.
    const QPoint fromCell(1, 2);
    const QPoint toCell(5, 4);
    for (int dragged = 0; dragged < 3; ++dragged) {
        SCOPED_TRACE(dragged);
        // Each round starts from a new project, which is why exactly one cube is expected after
        // every drag.
        newVoxel();
        // Shows that the preview lacks the colour beforehand, so the count at the end of the round
        // can come only from the new cube.
        EXPECT_EQ(countPixels(grabbed(findPart<PaintBox>(*window, "PreviewBox")), cubeColour), 0);
        createCube(window->sliceView(dragged), fromCell, toCell);
        EXPECT_EQ(core().cubes().Cubes.size(), 1u);

        // Every view is mirrored on U (view numbers 1, 3, 5): column c is
        // U = 9 - c, row r is V = 9 - r. The box spans the dragged view's depth.
        Box box{};
        box.min[kDepthAxis[dragged]] = 0;
        box.max[kDepthAxis[dragged]] = kGrid - 1;
        // Mirroring swaps the ends, so the larger column gives the smaller U. Columns 1 to 5
        // become U = 9 - 5 = 4 to 9 - 1 = 8, and rows 2 to 4 become V = 5 to 7.
        box.min[kAxisU[dragged]] = kGrid - 1 - toCell.x();
        box.max[kAxisU[dragged]] = kGrid - 1 - fromCell.x();
        box.min[kAxisV[dragged]] = kGrid - 1 - toCell.y();
        box.max[kAxisV[dragged]] = kGrid - 1 - fromCell.y();

        for (int view = 0; view < 3; ++view) {
            const QImage image = grabbed(window->sliceView(view));
            for (int column = 0; column < kGrid; ++column) {
                for (int row = 0; row < kGrid; ++row) {
                    // Depth plays no part, since a slice view shows the cube wherever it lies
                    // along the line of sight. After the drag in view 0 the box is X 0 to 9, Y 4
                    // to 8, Z 5 to 7, so view 2 must show it in all ten columns of rows 1 to 5.
                    const bool covered = box.covers(kAxisU[view], kGrid - 1 - column) &&
                                         box.covers(kAxisV[view], kGrid - 1 - row);
                    ASSERT_EQ(image.pixel(cellCentre(column, row)), covered ? cubeColour : empty)
                        << "view " << view << " cell " << column << ',' << row;
                }
            }
        }
        EXPECT_GT(countPixels(grabbed(findPart<PaintBox>(*window, "PreviewBox")), cubeColour), 0);
    }
}

TEST_F(MainWindowTest, editModeSelectsAndDeleteRemovesCubesThroughTheButtons) {
    newVoxel();
    createCube(findPart<PaintBox>(*window, "SliceAlongX"), {0, 0}, {2, 2}); // colour 16
    const int panelWidth = findPart<PaintBox>(*window, "cnvPalette")->width();
    const int panelHeight = findPart<PaintBox>(*window, "cnvPalette")->height();
    // The palette is 8 columns of 32 entries, numbered down each column. 3/16 of the width is the
    // middle of the second column and 1/64 of the height the middle of the first row, so the entry
    // is 1 * 32 + 0 = 32.
    pickPalette(3 * panelWidth / 16, panelHeight / 64); // entry 32
    createCube(findPart<PaintBox>(*window, "SliceAlongZ"), {5, 5}, {8, 8});
    ASSERT_EQ(core().cubes().Cubes.size(), 2u);

    QTest::mouseClick(findPart<QToolButton>(*window, "tools.editMode"), Qt::LeftButton);
    EXPECT_TRUE(findPart<QToolButton>(*window, "tools.editMode")->isChecked());
    EXPECT_FALSE(findPart<QToolButton>(*window, "tools.cubeMode")->isChecked());
    ASSERT_TRUE(shown(findPart<QComboBox>(*window, "CubeListBox")));
    ASSERT_EQ(findPart<QComboBox>(*window, "CubeListBox")->count(), 2);
    EXPECT_EQ(findPart<QComboBox>(*window, "CubeListBox")->itemText(0), "Cube 1");
    EXPECT_EQ(findPart<QComboBox>(*window, "CubeListBox")->itemText(1), "Cube 2");
    EXPECT_TRUE(shown(findPart<QToolButton>(*window, "tools.deleteCube")));
    EXPECT_TRUE(findPart<QAction>(*window, "sliceView.editCube")->isVisible());
    EXPECT_FALSE(findPart<QAction>(*window, "sliceView.createCube")->isVisible());
    // Entry 32 was picked last, but entering Edit Mode selects the first cube and the label takes
    // over that cube's colour.
    EXPECT_EQ(findPart<QLabel>(*window, "ActiveColourLabel")->text(), "16 (0x010)");

    findPart<QComboBox>(*window, "CubeListBox")->setFocus();
    // The key moves the list to "Cube 2". The core counts from 0, so that is cube 1, and its
    // colour 32 becomes the active one.
    QTest::keyClick(findPart<QComboBox>(*window, "CubeListBox"), Qt::Key_Down);
    EXPECT_EQ(core().edit().selectedCube(), 1);
    EXPECT_EQ(findPart<QLabel>(*window, "ActiveColourLabel")->text(), "32 (0x020)");
    // The selected cube's cells keep their colour (its top-left image cell),
    // framed by a white and black line just outside them.
    const QImage top = grabbed(findPart<PaintBox>(*window, "SliceAlongZ"));
    // The cube starts at cell (5, 5), whose first pixel is 5 * 4 = 20 both ways. That corner pixel
    // still has the cube's colour, so the frame does not cut into the cell.
    EXPECT_EQ(top.pixel(5 * kZoom, 5 * kZoom), paletteRgb(32));
    // Pixel (19, 21) lies just left of the cube and (21, 19) just above it. Either dash colour is
    // accepted, because which one falls on a given pixel is not fixed here.
    for (const QPoint outside :
         {QPoint(5 * kZoom - 1, 5 * kZoom + 1), QPoint(5 * kZoom + 1, 5 * kZoom - 1)}) {
        const QRgb frame = top.pixel(outside);
        EXPECT_TRUE(frame == kOutlineDashLight || frame == kOutlineDashDark) << frame;
    }

    QTest::mouseClick(findPart<QToolButton>(*window, "tools.deleteCube"), Qt::LeftButton);
    ASSERT_EQ(findPart<QComboBox>(*window, "CubeListBox")->count(), 1);
    EXPECT_EQ(core().cubes().Cubes.size(), 1u);
    // Only the selected cube went: its cells show the background again, while the first cube keeps
    // its colour in the other view.
    EXPECT_EQ(grabbed(findPart<PaintBox>(*window, "SliceAlongZ")).pixel(cellCentre(6, 6)),
              paletteRgb(256));
    EXPECT_EQ(grabbed(findPart<PaintBox>(*window, "SliceAlongX")).pixel(cellCentre(1, 1)),
              paletteRgb(16));

    // No new selection is made in between, so the remaining cube must have become the selected one
    // after the first deletion.
    QTest::mouseClick(findPart<QToolButton>(*window, "tools.deleteCube"), Qt::LeftButton);
    EXPECT_EQ(core().cubes().Cubes.size(), 0u);
    EXPECT_FALSE(shown(findPart<QComboBox>(*window, "CubeListBox")));
    EXPECT_FALSE(shown(findPart<QToolButton>(*window, "tools.deleteCube")));
    EXPECT_FALSE(findPart<QAction>(*window, "sliceView.editCube")->isVisible());
    EXPECT_TRUE(findPart<QAction>(*window, "sliceView.createCube")->isVisible());
    EXPECT_FALSE(findPart<QAction>(*window, "sliceView.createCube")->isEnabled());
    // With the last cube gone there is nothing to edit, so the window returns to Cube Mode by
    // itself and the edit controls disappear.
    EXPECT_TRUE(findPart<QToolButton>(*window, "tools.cubeMode")->isChecked());
    EXPECT_EQ(grabbed(findPart<PaintBox>(*window, "SliceAlongX")).pixel(cellCentre(1, 1)),
              paletteRgb(256));
}

TEST_F(MainWindowTest, paletteClicksPickEntriesOnlyWhileEditable) {
    const int w = findPart<PaintBox>(*window, "cnvPalette")->width();
    const int h = findPart<PaintBox>(*window, "cnvPalette")->height();
    // 32 rows need at least two pixels each; below that, h / 64 would round to 0 and the positions
    // would no longer point at the middle of a row.
    ASSERT_GE(h, 64);
    // Aimed at entry 1, so an active colour that stays at 16 shows that the click was ignored.
    pickPalette(w / 16, 3 * h / 64);
    EXPECT_EQ(core().colours().activeColour(), 16); // not editable yet

    newVoxel();
    struct Pick {
        QPoint at;
        int entry;
        const char* label;
    };
    // The entry is column * 32 + row. The last pixel of the palette lies in column 7, row 31,
    // which gives 7 * 32 + 31 = 255.
    const Pick picks[] = {
        {{w / 16, 3 * h / 64}, 1, "1 (0x001)"},   // first column, second row
        {{3 * w / 16, h / 64}, 32, "32 (0x020)"}, // second column, first row
        {{w - 1, h - 1}, 255, "255 (0x0FF)"},     // eighth column, bottom row
    };
    for (const Pick& pick : picks) {
        pickPalette(pick.at.x(), pick.at.y());
        EXPECT_EQ(core().colours().activeColour(), pick.entry);
        EXPECT_EQ(findPart<QLabel>(*window, "ActiveColourLabel")->text(), pick.label);
        // The colour sample beside the label has to follow the same pick.
        EXPECT_EQ(
            findPart<QFrame>(*window, "ActiveColourPanel")->palette().color(QPalette::Window).rgb(),
            paletteRgb(pick.entry));
    }
}

TEST_F(MainWindowTest, presetFromPreviewMenuStopsRotationAndTurnsThePicture) {
    newVoxel();
    createCube(findPart<PaintBox>(*window, "SliceAlongX"), {0, 0}, {3, 1});
    // Kept as the reference: the preset must produce a picture that differs from this one.
    const QImage front = grabbed(findPart<PaintBox>(*window, "PreviewBox"));

    QTest::mouseClick(findPart<QToolButton>(*window, "preview.rotateDown"),
                      Qt::LeftButton); // continuous after New
    EXPECT_TRUE(findPart<QToolButton>(*window, "preview.rotateDown")->isChecked());
    EXPECT_TRUE(core().preview().rotatingX());

    // The preset replaces the running turn, so the angles are exact and the rotate button is
    // released. If the turn went on, they would drift away from the preset.
    findPart<QAction>(*window, "preview.left")->trigger();
    EXPECT_EQ(core().preview().angleX(), 180);
    EXPECT_EQ(core().preview().angleY(), 0);
    EXPECT_EQ(core().preview().angleZ(), 0);
    EXPECT_FALSE(core().preview().rotatingX());
    EXPECT_FALSE(findPart<QToolButton>(*window, "preview.rotateDown")->isChecked());
    EXPECT_EQ(findPart<QToolButton>(*window, "preview.rotateMode")->text(), "R");
    EXPECT_NE(grabbed(findPart<PaintBox>(*window, "PreviewBox")), front);

    // Hole fixing is on when the window starts, so a single trigger switches it off, in the menu
    // and in the core alike.
    findPart<QAction>(*window, "preview.holeFix")->trigger();
    EXPECT_FALSE(findPart<QAction>(*window, "preview.holeFix")->isChecked());
    EXPECT_FALSE(core().preview().holeFix());
}

TEST_F(MainWindowTest, viewColumnsFollowTheLayoutArithmetic) {
    // Make the main panel 688 wide and its inside 413 high, as in the design.
    const QSize panel = findPart<QFrame>(*window, "MainPanel")->size();
    // The window is resized by as much as the panel differs from the wanted size. This relies on
    // the panel taking up the whole change, which the ASSERT after it confirms.
    window->resize(window->size() + QSize(688, 415) - panel);
    QCoreApplication::processEvents();
    ASSERT_EQ(findPart<QFrame>(*window, "MainPanel")->size(), QSize(688, 415));
    // The expected sizes below hold only for this panel size and tool column width, so the test
    // stops here if either differs.
    ASSERT_EQ(findPart<QWidget>(*window, "ToolPanel")->width(), 160);
    EXPECT_EQ(findPart<QFrame>(*window, "LeftViews")->width(), 262);
    EXPECT_EQ(findPart<PaintBox>(*window, "PreviewBox")->height(), 205);
    EXPECT_EQ(findPart<PaintBox>(*window, "SliceAlongX")->height(), 205);
}

TEST(MainWindowErrors, anEscapingErrorIsReportedAndTheProgramGoesOn) {
    MainWindow window; // its own Qt dialogs
    window.show();
    SeenMessageBox seen;
    // Has to be arranged first: the message box blocks inside command() until it is answered, and
    // seen is filled in at that moment.
    answerNextMessageBox(seen);
    // command() catches what the callable throws and reports it in a box, so the exception does
    // not reach the test. The text shown gains a full stop that the error itself does not have.
    window.command([] { throw IoError("Cannot write the file"); });
    EXPECT_EQ(seen.title, "Kvadrel");
    EXPECT_EQ(seen.text, "Cannot write the file.");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_TRUE(window.isVisible());

    // The program goes on: New through the real New Voxel dialog.
    answerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<NewModelDialog*>(modal);
        // If some other dialog comes up, it is closed so that the test fails at a later check
        // instead of waiting for ever.
        if (dialog == nullptr) {
            modal->close();
            return;
        }
        // Only the X size is typed in. Y keeps the template's 10, so a size of 20 by 10 shows that
        // the dialog's values were really used.
        dialog->txtNewX->setText(QStringLiteral("20"));
        dialog->btnOK->click();
    });
    findPart<QAction>(window, "file.new")->trigger();
    EXPECT_EQ(window.core().currentSection().Tailer.XSize, 20);
    EXPECT_EQ(window.core().currentSection().Tailer.YSize, 10);
    EXPECT_EQ(window.windowTitle(), "Kvadrel - unnamed.svxl");
}

namespace {

// Types a bare name into the file dialog that is showing and accepts it.
void answerFileDialog(const QString& path, QString* filterSeen) {
    // The path is captured by value because the callback runs later, when the dialog is up.
    // filterSeen is written at that time too, so the caller's string must still exist then.
    answerNextModal([path, filterSeen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr) {
            modal->close();
            return;
        }
        *filterSeen = dialog->nameFilters().join(';');
        // The object name belongs to the line edit in Qt's own file dialog, so this works with
        // that dialog and not with one supplied by the system.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        // QFileDialog declares accept() as protected, while it is public in QDialog. The call is
        // virtual, so the file dialog's own version still runs and completes the name.
        static_cast<QDialog*>(dialog)->accept();
    });
}

} // namespace

TEST(MainWindowFileDialogs, namesTypedWithoutExtensionGetTheDialogsSuffix) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    MainWindow window;
    window.show();
    answerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<NewModelDialog*>(modal);
        if (dialog == nullptr) {
            modal->close();
            return;
        }
        dialog->btnOK->click();
    });
    findPart<QAction>(window, "file.new")->trigger();
    // Confirms that the dialog was accepted and a project exists, without which Save As and the
    // export would have nothing to write.
    ASSERT_TRUE(findPart<QAction>(window, "file.save")->isEnabled());

    QString filter;
    answerFileDialog(folder.filePath(QStringLiteral("castle")), &filter);
    findPart<QAction>(window, "file.saveAs")->trigger();
    EXPECT_EQ(filter, "Kvadrel File (*.svxl)");
    // The name was typed as "castle"; both the file on disk and the window title must carry the
    // added .svxl.
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("castle.svxl"))));
    EXPECT_EQ(window.windowTitle().toStdString(),
              "Kvadrel - " + folder.filePath(QStringLiteral("castle.svxl")).toStdString());

    // The export has its own suffix: "castle-ts" must become castle-ts.vxl, not a second .svxl
    // file.
    answerFileDialog(folder.filePath(QStringLiteral("castle-ts")), &filter);
    findPart<QAction>(window, "file.export.tiberianSun")->trigger();
    EXPECT_EQ(filter, "Voxel File (*.vxl)");
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("castle-ts.vxl"))));
}
