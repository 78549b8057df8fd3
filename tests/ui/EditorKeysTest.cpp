// Keys, the wheel and the focus through the real window: Undo and Redo reach
// the cube list wherever the focus is, the rotate-step box keeps no keys,
// the views zoom, scroll and step through slices, and the Edit menu's cube
// items answer their keys.

#include "MainWindow.h"
#include "WindowParts.h"

#include "CubeListModel.h"
#include "PaintBox.h"
#include "ScriptedDialogs.h"
#include "ViewPainting.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

void sendWheel(QWidget* target, QPoint at, int delta, Qt::KeyboardModifiers modifiers) {
    QWheelEvent event(QPointF(at), QPointF(target->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

class EditorKeys : public ::testing::Test {
protected:
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;

    void SetUp() override {
        window = std::make_unique<MainWindow>(&dialogs);
        window->resize(900, 640);
        window->show();
        window->activateWindow();
        active = QTest::qWaitForWindowActive(window.get());
    }
    void TearDown() override { window.reset(); }

    bool active = false;
    EditorCore& core() { return window->core(); }
    QSpinBox* stepBox() { return findPart<QSpinBox>(*window, "RotationStepBox"); }
    QLineEdit* stepEdit() { return stepBox()->findChild<QLineEdit*>(); }
    PaintBox* view(int index) { return window->sliceView(index); }

    // The pixel of the middle of image cell (column, row) as view index v is now shown.
    QPoint cellPixel(int v, int column, int row) {
        const SliceViewport& viewport = core().views().viewport(v);
        return {viewport.OffsetX + column * viewport.Zoom + viewport.Zoom / 2,
                viewport.OffsetY + row * viewport.Zoom + viewport.Zoom / 2};
    }
    void drag(int v, QPoint fromCell, QPoint toCell) {
        const QPoint from = cellPixel(v, fromCell.x(), fromCell.y());
        const QPoint to = cellPixel(v, toCell.x(), toCell.y());
        sendMouse(view(v), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        sendMouse(view(v), QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        sendMouse(view(v), QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    void newVoxel(int x = 10, int y = 10, int z = 10) {
        const bool changed = x != 10 || y != 10 || z != 10;
        dialogs.newVoxelAnswers.push_back({changed, x, y, z});
        findPart<QAction>(*window, "file.new")->trigger();
    }
    void hover(int v, QPoint at) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(view(v), &enter);
        sendMouse(view(v), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    }
    QRgb shown(int v, QPoint at) { return view(v)->grab().toImage().pixel(at); }
    QRgb paletteRgb(int index) {
        const PaletteColour c = core().palette()[static_cast<std::size_t>(index)];
        return qRgb(c.R, c.G, c.B);
    }
};

TEST_F(EditorKeys, undoAndRedoReachTheCubeListAfterTypingInTheStepBox) {
    if (!active)
        GTEST_SKIP() << "the platform does not activate windows";
    newVoxel();
    drag(2, {1, 1}, {4, 4});
    findPart<QAction>(*window, "edit.createCube")->trigger();
    ASSERT_EQ(core().cubes().Cubes.size(), 1u);
    EXPECT_FALSE(stepBox()->hasFocus()); // nothing takes the focus on its own

    QTest::mouseClick(stepEdit(), Qt::LeftButton);
    ASSERT_TRUE(stepEdit()->hasFocus());
    stepEdit()->selectAll();
    QTest::keyClicks(stepEdit(), QStringLiteral("25"));
    EXPECT_EQ(stepBox()->value(), 25);
    QTest::keySequence(stepEdit(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(core().cubes().Cubes.size(), 0u);
    EXPECT_EQ(stepBox()->value(), 25);
    QTest::keySequence(stepEdit(), QKeySequence(QStringLiteral("Ctrl+Y")));
    EXPECT_EQ(core().cubes().Cubes.size(), 1u);
    EXPECT_EQ(stepBox()->value(), 25);

    // While edited the box keeps its own keys; Enter gives the focus back.
    QTest::keyClick(stepEdit(), Qt::Key_Up);
    EXPECT_EQ(stepBox()->value(), 26);
    QTest::keyClick(stepEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(stepEdit()->hasFocus());
    EXPECT_EQ(core().cubes().Cubes.size(), 1u); // Enter did not make or change a cube

    // Keys typed elsewhere never change it.
    for (Qt::Key key : {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Up, Qt::Key_Plus, Qt::Key_5})
        QTest::keyClick(window.get(), key);
    EXPECT_EQ(stepBox()->value(), 26);
}

TEST_F(EditorKeys, pressingInAViewTakesTheFocusFromTheStepBox) {
    if (!active)
        GTEST_SKIP() << "the platform does not activate windows";
    newVoxel();
    QTest::mouseClick(stepEdit(), Qt::LeftButton);
    ASSERT_TRUE(stepEdit()->hasFocus());
    drag(0, {2, 2}, {3, 3});
    EXPECT_FALSE(stepEdit()->hasFocus());
    QTest::keyClick(window.get(), Qt::Key_Return); // Create Cube, as the menu says
    EXPECT_EQ(core().cubes().Cubes.size(), 1u);
}

TEST_F(EditorKeys, ctrlWheelZoomsAboutThePointerAndTheWheelScrolls) {
    newVoxel(40, 30, 20);
    // View 2 (along Z): 40 x 30 cells. Cube at columns 5..9, rows 3..6.
    drag(2, {5, 3}, {9, 6});
    findPart<QAction>(*window, "edit.createCube")->trigger();
    const QRgb cube = paletteRgb(16);
    const QRgb empty = paletteRgb(256);
    ASSERT_EQ(shown(2, cellPixel(2, 7, 4)), cube);

    const QPoint pointer = cellPixel(2, 7, 4); // over the cube
    sendWheel(view(2), pointer, 120, Qt::ControlModifier);
    EXPECT_EQ(core().views().viewport(2).Zoom, 6);
    // The cell under the pointer is still under it, now 6 pixels wide.
    EXPECT_EQ(shown(2, pointer), cube);
    EXPECT_EQ(shown(2, cellPixel(2, 5, 3)), cube);
    EXPECT_EQ(shown(2, cellPixel(2, 4, 3)), empty);
    EXPECT_EQ(shown(2, cellPixel(2, 10, 7)), empty);

    for (int i = 0; i < 3; ++i)
        sendWheel(view(2), pointer, 120, Qt::ControlModifier);
    EXPECT_EQ(core().views().viewport(2).Zoom, 16);
    sendWheel(view(2), pointer, -120, Qt::NoModifier); // down: the image moves up
    EXPECT_EQ(shown(2, cellPixel(2, 7, 4)), cube);
    const SliceViewport before = core().views().viewport(2);
    sendWheel(view(2), pointer, -120, Qt::ShiftModifier);
    EXPECT_EQ(core().views().viewport(2).OffsetX, before.OffsetX - 40);
    EXPECT_EQ(core().views().viewport(2).OffsetY, before.OffsetY);

    // A middle-button drag moves the image with the pointer.
    const SliceViewport start = core().views().viewport(2);
    sendMouse(view(2), QEvent::MouseButtonPress, {100, 100}, Qt::MiddleButton, Qt::MiddleButton);
    sendMouse(view(2), QEvent::MouseMove, {120, 90}, Qt::NoButton, Qt::MiddleButton);
    sendMouse(view(2), QEvent::MouseButtonRelease, {120, 90}, Qt::MiddleButton, Qt::NoButton);
    EXPECT_EQ(core().views().viewport(2).OffsetX, start.OffsetX + 20);
    EXPECT_EQ(core().views().viewport(2).OffsetY, start.OffsetY - 10);
    EXPECT_EQ(core().cubes().Cubes.size(), 1u);

    // F over the view fits the grid into it; New puts it back at zoom 4.
    hover(2, {5, 5});
    findPart<QAction>(*window, "views.preview.fit")->trigger();
    const int fit = std::min(view(2)->width() / 40, view(2)->height() / 30);
    EXPECT_EQ(core().views().viewport(2).Zoom, std::clamp(fit, 1, 16));
    EXPECT_EQ(core().views().viewport(2).OffsetX, 0);
    EXPECT_EQ(core().views().viewport(1).Zoom, 4); // the other views stay
    newVoxel();
    EXPECT_EQ(core().views().viewport(2).Zoom, 4);
}

TEST_F(EditorKeys, pageKeysOverAViewStepThroughSlicesAndHomeGoesBack) {
    if (!active)
        GTEST_SKIP() << "the platform does not activate windows";
    newVoxel();
    // A blue cube hidden inside a red one.
    drag(2, {0, 0}, {9, 9});
    findPart<QAction>(*window, "edit.createCube")->trigger();
    const int panelWidth = findPart<PaintBox>(*window, "cnvPalette")->width();
    const int panelHeight = findPart<PaintBox>(*window, "cnvPalette")->height();
    sendMouse(findPart<PaintBox>(*window, "cnvPalette"), QEvent::MouseButtonRelease,
              {3 * panelWidth / 16, panelHeight / 64}, Qt::LeftButton, Qt::NoButton); // entry 32
    drag(2, {4, 4}, {5, 5});
    findPart<QAction>(*window, "edit.createCube")->trigger();
    ASSERT_EQ(core().cubes().Cubes.size(), 2u);
    // Cube 2 spans every Z but only X 4..5: view 0, looking along X from
    // X 9, sees cube 1 in front of it (image column 9 - Y).
    const QRgb red = paletteRgb(16);
    const QRgb blue = paletteRgb(32);
    ASSERT_NE(red, blue);
    EXPECT_EQ(shown(0, cellPixel(0, 5, 0)), red);
    const QImage untouched = view(0)->grab().toImage();

    hover(0, {3, 3});
    QTest::keyClick(window.get(), Qt::Key_PageUp);
    EXPECT_EQ(core().views().shownSlice(0), 8);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(window.get(), Qt::Key_PageUp);
    EXPECT_EQ(core().views().shownSlice(0), 5);
    EXPECT_EQ(shown(0, cellPixel(0, 5, 0)), blue);
    EXPECT_EQ(shown(0, cellPixel(0, 3, 0)), red);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(window.get(), Qt::Key_PageDown);
    EXPECT_EQ(core().views().shownSlice(0), 8);
    const QImage stepped = view(0)->grab().toImage();
    // The label at the bottom-right corner says which slice is shown.
    EXPECT_EQ(stepped.pixel(view(0)->width() - 3, view(0)->height() - 3), kViewFrameColour);
    EXPECT_NE(untouched.pixel(view(0)->width() - 3, view(0)->height() - 3), kViewFrameColour);
    QTest::keyClick(window.get(), Qt::Key_PageDown);
    EXPECT_FALSE(core().views().shownSlice(0).has_value());
    sendWheel(view(0), {3, 3}, 3 * 120, Qt::AltModifier);
    EXPECT_EQ(core().views().shownSlice(0), 6);
    QTest::keyClick(window.get(), Qt::Key_Home);
    EXPECT_FALSE(core().views().shownSlice(0).has_value());
    EXPECT_EQ(view(0)->grab().toImage(), untouched);
}

TEST_F(EditorKeys, enterEscapeAndDeleteWorkTheBoxAndTheCubes) {
    if (!active)
        GTEST_SKIP() << "the platform does not activate windows";
    newVoxel();
    drag(1, {1, 1}, {3, 3});
    ASSERT_TRUE(core().box().defined());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(core().box().defined());
    EXPECT_FALSE(findPart<QAction>(*window, "edit.createCube")->isEnabled());
    drag(1, {1, 1}, {3, 3});
    EXPECT_TRUE(findPart<QAction>(*window, "edit.createCube")->isEnabled());
    QTest::keyClick(window.get(), Qt::Key_Return);
    ASSERT_EQ(core().cubes().Cubes.size(), 1u);

    findPart<QToolButton>(*window, "tools.editMode")->click();
    EXPECT_TRUE(findPart<QAction>(*window, "edit.editCube")->isEnabled());
    EXPECT_TRUE(findPart<QAction>(*window, "edit.duplicateCube")->isEnabled());
    QTest::keySequence(window.get(), QKeySequence(QStringLiteral("Ctrl+D")));
    EXPECT_EQ(core().cubes().Cubes.size(), 2u);
    QComboBox* list = findPart<QComboBox>(*window, "CubeListBox");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(1), "Cube 2");
    EXPECT_FALSE(list->itemIcon(1).isNull());
    const QImage swatch = list->itemIcon(1).pixmap(12, 12).toImage();
    EXPECT_EQ(swatch.pixel(6, 3), paletteRgb(16));
    QTest::keyClick(window.get(), Qt::Key_Delete);
    EXPECT_EQ(core().cubes().Cubes.size(), 1u);
}

TEST_F(EditorKeys, escapeDuringADragEndsItAndTheBoxBecomesACube) {
    if (!active)
        GTEST_SKIP() << "the platform does not activate windows";
    newVoxel();
    const QPoint from = cellPixel(1, 1, 1);
    const QPoint to = cellPixel(1, 4, 3);
    sendMouse(view(1), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(view(1), QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(core().box().dragging());
    EXPECT_TRUE(core().box().defined());
    const VoxelBox drawn = core().box().box();
    // The button held on and let go elsewhere changes nothing more.
    sendMouse(view(1), QEvent::MouseMove, cellPixel(1, 8, 8), Qt::NoButton, Qt::LeftButton);
    sendMouse(view(1), QEvent::MouseButtonRelease, cellPixel(1, 8, 8), Qt::LeftButton,
              Qt::NoButton);
    EXPECT_EQ(core().box().box(), drawn);
    ASSERT_TRUE(findPart<QAction>(*window, "edit.createCube")->isEnabled());
    QTest::keyClick(window.get(), Qt::Key_Return);
    ASSERT_EQ(core().cubes().Cubes.size(), 1u);
    const Cube& cube = core().cubes().Cubes[0];
    EXPECT_EQ((VoxelBox{cube.X1, cube.Y1, cube.Z1, cube.X2, cube.Y2, cube.Z2}), drawn);
}

TEST_F(EditorKeys, ctrlDragOnAHandleDragsItAndACtrlClickPicks) {
    if (!active)
        GTEST_SKIP() << "the platform does not activate windows";
    newVoxel();
    drag(2, {2, 2}, {4, 4}); // SliceAlongZ: a box of 3 x 3 cells, the whole depth
    QTest::keyClick(window.get(), Qt::Key_Return);
    drag(2, {8, 8}, {8, 8});
    QTest::keyClick(window.get(), Qt::Key_Return);
    ASSERT_EQ(core().cubes().Cubes.size(), 2u);
    findPart<QToolButton>(*window, "tools.editMode")->click();
    ASSERT_EQ(core().edit().selectedCube(), 0);
    const VoxelBox before = core().box().box();

    // Ctrl+drag of the box's corner cell (column 2, row 2) two cells out.
    const auto ctrlMouse = [this](QEvent::Type type, QPoint at, Qt::MouseButton button,
                                  Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(view(2)->mapToGlobal(at)), button, held,
                          Qt::ControlModifier);
        QApplication::sendEvent(view(2), &event);
    };
    ctrlMouse(QEvent::MouseButtonPress, cellPixel(2, 2, 2), Qt::LeftButton, Qt::LeftButton);
    ctrlMouse(QEvent::MouseMove, cellPixel(2, 0, 0), Qt::NoButton, Qt::LeftButton);
    ctrlMouse(QEvent::MouseButtonRelease, cellPixel(2, 0, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(core().edit().selectedCube(), 0);
    const VoxelBox after = core().box().box();
    EXPECT_NE(after, before);
    EXPECT_EQ(after.MaxX - after.MinX, before.MaxX - before.MinX + 2);
    EXPECT_EQ(after.MaxY - after.MinY, before.MaxY - before.MinY + 2);

    // A Ctrl+click that does not move, on a handle (the box's middle) or off
    // every handle, picks the cube under it: the box is the cube's again.
    ctrlMouse(QEvent::MouseButtonPress, cellPixel(2, 3, 3), Qt::LeftButton, Qt::LeftButton);
    ctrlMouse(QEvent::MouseButtonRelease, cellPixel(2, 3, 3), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(core().edit().selectedCube(), 0);
    EXPECT_EQ(core().box().box(), before);
    ctrlMouse(QEvent::MouseButtonPress, cellPixel(2, 8, 8), Qt::LeftButton, Qt::LeftButton);
    ctrlMouse(QEvent::MouseButtonRelease, cellPixel(2, 8, 8), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(core().edit().selectedCube(), 1);
}

TEST_F(EditorKeys, escapeThatClosesTheCubeListsDropDownDoesNothingElse) {
    if (!active)
        GTEST_SKIP() << "the platform does not activate windows";
    newVoxel();
    drag(1, {1, 1}, {3, 3});
    QTest::keyClick(window.get(), Qt::Key_Return);
    ASSERT_EQ(core().project().cubeCount(), 1);
    findPart<QToolButton>(*window, "tools.editMode")->click();
    ASSERT_EQ(core().edit().mode(), EditorMode::Edit);
    QComboBox* list = findPart<QComboBox>(*window, "CubeListBox");
    QMenu* editMenu = findPart<QMenu>(*window, "menu.edit");
    // The cube list's drop-down, then a menu: each takes the key, as the
    // application routes it, and closes.
    const std::function<void()> opens[] = {
        [list] { list->showPopup(); },
        [editMenu, list] { editMenu->popup(list->mapToGlobal(QPoint(0, 0))); }};
    for (const auto& open : opens) {
        open();
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(core().edit().mode(), EditorMode::Edit);
        EXPECT_TRUE(core().box().defined());
    }
    // With nothing open, Escape goes back to Cube Mode.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(core().edit().mode(), EditorMode::Cube);
}

TEST(CubeSwatch, anEraseCubesCrossShowsOnEveryColour) {
    // Colour 16's red among them: the cross must not vanish into any fill.
    const PaletteColour fills[] = {{252, 0, 0},     {0, 0, 0},     {255, 255, 255},
                                   {128, 128, 128}, {255, 255, 0}, {0, 0, 160}};
    const auto far = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                   std::abs(qBlue(a) - qBlue(b)) >=
               300;
    };
    for (const PaletteColour& fill : fills) {
        const QRgb plain = qRgb(fill.R, fill.G, fill.B);
        const QImage drawn = cubeSwatchIcon({fill, false}, 12).pixmap(12, 12).toImage();
        const QImage erased = cubeSwatchIcon({fill, true}, 12).pixmap(12, 12).toImage();
        EXPECT_EQ(drawn.pixel(5, 5), plain);
        // Pixels inside the border that stand out from the fill.
        int contrasting = 0;
        for (int x = 1; x <= 10; ++x)
            for (int y = 1; y <= 10; ++y)
                contrasting += far(erased.pixel(x, y), plain) ? 1 : 0;
        EXPECT_GE(contrasting, 10) << int(fill.R) << "," << int(fill.G) << "," << int(fill.B);
    }
}

} // namespace
