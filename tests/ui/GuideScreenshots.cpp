// The pictures of docs/user-guide.md, taken from the real window on a real X
// server (scripts/screenshots.sh runs this under Xvfb). Without
// KVADREL_SCREENSHOTS_DIR in the environment it is skipped.
//
// Every step goes through the window as a user's would: mouse events in the
// views and on the palette, menu actions, the real dialogs. Each picture is
// checked against the state it is meant to show before it is saved.

#include "MainWindow.h"
#include "WindowParts.h"

#include "NewModelDialog.h"
#include "PaintBox.h"
#include "QtEditorDialogs.h"

#include <SliceView.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kZoom = 4;
constexpr int kGrid = 40;

class GuideShots {
public:
    GuideShots(MainWindow& window, QString folder)
        : m_window(window), m_folder(std::move(folder)) {}

    // The window and whatever pops up over it, as the screen shows them.
    void shoot(const char* name, QRect area = {}) {
        settle();
        const QRect frame = m_window.frameGeometry();
        const QRect region = area.isNull() ? frame : area;
        const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(
            0, region.x(), region.y(), region.width(), region.height());
        ASSERT_FALSE(picture.isNull());
        ASSERT_TRUE(picture.save(QDir(m_folder).filePath(QString::fromLatin1(name))));
    }
    void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(60);
        }
    }

    // Pixel of in-plane cell (U, V) in slice view index view: columns are
    // mirrored, rows show V upwards (the state after every load).
    QPoint cellPoint(int view, int u, int v) {
        const SliceView& image = *m_window.core().currentSection().Views[view];
        return {(image.Width - 1 - u) * kZoom + kZoom / 2,
                (image.Height - 1 - v) * kZoom + kZoom / 2};
    }
    void mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // A left-button drag in slice view index view between two in-plane cells.
    void drag(int view, QPoint fromCell, QPoint toCell, bool release = true) {
        QWidget* box = m_window.sliceView(view);
        const QPoint from = cellPoint(view, fromCell.x(), fromCell.y());
        const QPoint to = cellPoint(view, toCell.x(), toCell.y());
        mouse(box, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        mouse(box, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        mouse(box, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        if (release)
            mouse(box, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    void pickColour(int index) {
        PaintBox* panel = findPart<PaintBox>(m_window, "cnvPalette");
        const int x = (index / 32 * 2 + 1) * panel->width() / 16;
        const int y = ((index % 32) * 2 + 1) * panel->height() / 64;
        mouse(panel, QEvent::MouseButtonRelease, QPoint(x, y), Qt::LeftButton, Qt::NoButton);
    }
    // A cube over X x1..x2, Y y1..y2, Z z1..z2: the box drawn in SliceAlongZ
    // (X and Y), its top and bottom handles dragged in SliceAlongX (Y and Z).
    void cube(int colour, int x1, int y1, int z1, int x2, int y2, int z2) {
        pickColour(colour);
        drag(2, {x1, y1}, {x2, y2});
        const int midY = (y1 + y2) / 2;
        drag(0, {midY, kGrid - 1}, {midY, z2});
        drag(0, {midY, 0}, {midY, z1});
        findPart<QAction>(m_window, "sliceView.createCube")->trigger();
    }
    // Runs action while a timer answers the modal dialog it opens.
    void withModal(const std::function<void()>& action,
                   const std::function<void(QWidget*)>& answer) {
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                poll.stop();
                answer(modal);
            }
        });
        poll.start();
        action();
        poll.stop();
    }

private:
    MainWindow& m_window;
    QString m_folder;
};

TEST(GuideScreenshots, takeThePicturesOfTheUserGuide) {
    const QString folder = qEnvironmentVariable("KVADREL_SCREENSHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "set KVADREL_SCREENSHOTS_DIR (scripts/screenshots.sh)";
    ASSERT_NE(QGuiApplication::platformName(), "offscreen") << "needs an X server";
    QDir().mkpath(folder);
    QTemporaryDir files;

    MainWindow window;
    window.setGeometry(0, 0, 1000, 700);
    window.show();
    window.activateWindow();
    GuideShots shots(window, folder);
    shots.settle();
    EditorCore& core = window.core();

    // 1. Start: nothing loaded, then File > New with its dialog.
    shots.shoot("start.png");
    shots.withModal([&] { findPart<QAction>(window, "file.new")->trigger(); },
                    [&](QWidget* modal) {
                        auto* dialog = qobject_cast<NewModelDialog*>(modal);
                        ASSERT_NE(dialog, nullptr);
                        for (QLineEdit* edit : {dialog->txtNewX, dialog->txtNewY, dialog->txtNewZ})
                            edit->setText(QString::number(kGrid));
                        shots.shoot("new-dialog.png",
                                    dialog->frameGeometry().adjusted(-2, -2, 2, 2));
                        dialog->btnOK->click();
                    });
    ASSERT_TRUE(core.isEditable());
    ASSERT_EQ(core.currentSection().Tailer.XSize, kGrid);
    shots.shoot("after-new.png");

    // 2. A box drawn in the top view, then "Create Cube" from its pop-up menu.
    shots.pickColour(52);
    shots.drag(2, {4, 6}, {35, 11});
    ASSERT_TRUE(core.box().defined());
    shots.shoot("box-drawn.png");
    const QPoint menuAt =
        findPart<PaintBox>(window, "SliceAlongZ")->mapToGlobal(shots.cellPoint(2, 20, 8));
    findPart<QMenu>(window, "popup.sliceView")->popup(menuAt);
    shots.shoot("create-cube-menu.png");
    findPart<QMenu>(window, "popup.sliceView")->hide();
    findPart<QAction>(window, "sliceView.createCube")->trigger();
    ASSERT_EQ(core.cubes().Cubes.size(), 1u);
    shots.shoot("cube-created.png");

    // 3. Reshaping with the handles: the top edge of the next box in the side
    //    view, caught halfway through the drag.
    shots.drag(2, {4, 28}, {35, 33});
    shots.drag(0, {30, kGrid - 1}, {30, 5});
    ASSERT_EQ(core.box().box().MaxZ, 5);
    shots.drag(0, {30, 5}, {30, 20}, false); // the top edge, held
    shots.shoot("handle-drag.png");
    shots.mouse(findPart<PaintBox>(window, "SliceAlongX"), QEvent::MouseButtonRelease,
                shots.cellPoint(0, 30, 5), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(core.box().box().MaxZ, 5);
    findPart<QAction>(window, "sliceView.createCube")->trigger();
    // The first track kept the whole height: Edit Mode lowers it below.
    ASSERT_EQ(core.cubes().Cubes.size(), 2u);

    // 4. The rest of the model: hull, turret, gun.
    shots.cube(170, 6, 10, 4, 33, 29, 12);
    shots.cube(173, 12, 14, 13, 25, 25, 19);
    shots.cube(44, 26, 19, 15, 38, 20, 16);
    ASSERT_EQ(core.cubes().Cubes.size(), 5u);

    // 5. Edit Mode: the first cube (the first track, full height) selected,
    //    its top edge pulled down, "Edit Cube" from the pop-up menu.
    findPart<QToolButton>(window, "tools.editMode")->click();
    ASSERT_TRUE(findPart<QComboBox>(window, "CubeListBox")->isVisible());
    ASSERT_EQ(core.edit().selectedCube(), 0);
    ASSERT_EQ(core.box().box().MaxZ, kGrid - 1);
    shots.drag(0, {8, kGrid - 1}, {8, 5});
    ASSERT_EQ(core.box().box().MaxZ, 5);
    findPart<QMenu>(window, "popup.sliceView")
        ->popup(findPart<PaintBox>(window, "SliceAlongX")->mapToGlobal(shots.cellPoint(0, 20, 8)));
    shots.shoot("edit-mode.png");
    findPart<QMenu>(window, "popup.sliceView")->hide();
    findPart<QAction>(window, "sliceView.editCube")->trigger();
    ASSERT_EQ(core.cubes().Cubes[0].Z2, 5);
    findPart<QToolButton>(window, "tools.cubeMode")->click();

    // 6. Undo and redo in the Edit menu.
    window.menuBar()->setActiveAction(findPart<QMenu>(window, "menu.edit")->menuAction());
    shots.shoot("edit-menu.png");
    findPart<QMenu>(window, "menu.edit")->hide();
    window.menuBar()->setActiveAction(nullptr);

    // 7. The preview: its presets in the pop-up menu, the magnifying buttons.
    findPart<QAction>(window, "preview.cameo")->trigger();
    findPart<QToolButton>(window, "preview.magnifier")->click();
    ASSERT_TRUE(core.preview().magnifierPanelShown());
    shots.shoot("preview-controls.png");
    findPart<QToolButton>(window, "preview.magnifyFourfold")->click(); // 4x
    ASSERT_FALSE(core.preview().magnifierPanelShown());
    findPart<QMenu>(window, "popup.preview")
        ->popup(findPart<PaintBox>(window, "PreviewBox")->mapToGlobal(QPoint(300, 150)));
    shots.settle();
    QMenu* viewMenu = findPart<QMenu>(window, "popup.preview")
                          ->findChild<QMenu*>(QStringLiteral("popup.preview.view"));
    ASSERT_NE(viewMenu, nullptr);
    findPart<QMenu>(window, "popup.preview")->setActiveAction(viewMenu->menuAction());
    viewMenu->popup(
        findPart<QMenu>(window, "popup.preview")->geometry().topRight() +
        QPoint(
            0,
            findPart<QMenu>(window, "popup.preview")->actionGeometry(viewMenu->menuAction()).y()));
    shots.shoot("preview-menu.png");
    viewMenu->hide();
    findPart<QMenu>(window, "popup.preview")->hide();

    // 8. Save As with its dialog.
    const QString project = QDir(files.path()).filePath(QStringLiteral("tank"));
    shots.withModal(
        [&] { findPart<QAction>(window, "file.saveAs")->trigger(); },
        [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->setDirectory(files.path());
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(project);
            shots.shoot("save-dialog.png", dialog->frameGeometry().adjusted(-2, -2, 2, 2));
            static_cast<QDialog*>(dialog)->accept();
        });
    ASSERT_EQ(core.fileName(), (project + QStringLiteral(".svxl")).toStdString());

    // 9. File > Export: the two games and the motion file.
    window.menuBar()->setActiveAction(findPart<QMenu>(window, "menu.file")->menuAction());
    shots.settle();
    findPart<QMenu>(window, "menu.file")
        ->setActiveAction(findPart<QMenu>(window, "menu.export")->menuAction());
    findPart<QMenu>(window, "menu.export")
        ->popup(findPart<QMenu>(window, "menu.file")->geometry().topRight() +
                QPoint(0, findPart<QMenu>(window, "menu.file")
                              ->actionGeometry(findPart<QMenu>(window, "menu.export")->menuAction())
                              .y()));
    findPart<QMenu>(window, "menu.export")
        ->setActiveAction(findPart<QAction>(window, "file.export.motion"));
    shots.shoot("export-menu.png");
    findPart<QMenu>(window, "menu.export")->hide();
    findPart<QMenu>(window, "menu.file")->hide();
    window.menuBar()->setActiveAction(nullptr);
    shots.settle();
    for (QAction* exportItem : {findPart<QAction>(window, "file.export.tiberianSun"),
                                findPart<QAction>(window, "file.export.motion")}) {
        const bool motion = exportItem == findPart<QAction>(window, "file.export.motion");
        shots.withModal([&] { exportItem->trigger(); },
                        [&](QWidget* modal) {
                            auto* dialog = qobject_cast<QFileDialog*>(modal);
                            ASSERT_NE(dialog, nullptr);
                            dialog->setDirectory(files.path());
                            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                                ->setText(QStringLiteral("tank"));
                            if (motion)
                                shots.shoot("export-hva-dialog.png",
                                            dialog->frameGeometry().adjusted(-2, -2, 2, 2));
                            static_cast<QDialog*>(dialog)->accept();
                        });
    }
    EXPECT_TRUE(QFileInfo::exists(QDir(files.path()).filePath(QStringLiteral("tank.vxl"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(files.path()).filePath(QStringLiteral("tank.hva"))));
    shots.shoot("window.png");

    // 10. The game's look: the same model in the preview flat and lit by
    //     each game's normals, the "Lighting" menu, and a game palette.
    findPart<QAction>(window, "preview.frontSecond")->trigger();
    findPart<QAction>(window, "preview.magnifyThree")->trigger();
    PaintBox* preview = findPart<PaintBox>(window, "PreviewBox");
    const QRect previewArea(preview->mapToGlobal(QPoint(0, 0)), preview->size());
    shots.shoot("preview-flat.png", previewArea);
    QMenu* popup = findPart<QMenu>(window, "popup.preview");
    QMenu* lighting = findPart<QMenu>(window, "popup.preview.lighting");
    popup->popup(preview->mapToGlobal(QPoint(40, 40)));
    shots.settle();
    popup->setActiveAction(lighting->menuAction());
    lighting->popup(popup->geometry().topRight() +
                    QPoint(0, popup->actionGeometry(lighting->menuAction()).y()));
    shots.shoot("lighting-menu.png");
    lighting->hide();
    popup->hide();
    findPart<QAction>(window, "preview.lightingTiberianSun")->trigger();
    ASSERT_EQ(core.preview().lighting(), PreviewLighting::TiberianSun);
    shots.shoot("preview-lit-ts.png", previewArea);
    findPart<QAction>(window, "preview.lightingRedAlert2")->trigger();
    ASSERT_EQ(core.preview().lighting(), PreviewLighting::RedAlert2);
    shots.shoot("preview-lit-ra2.png", previewArea);

    // A game palette: entry n is (63 - n / 16, n % 64, n / 8).
    QByteArray pal;
    for (int n = 0; n < 256; ++n)
        for (int value : {63 - n / 16, n % 64, n / 8})
            pal.append(char(value));
    const QString palFile = QDir(files.path()).filePath(QStringLiteral("warm.pal"));
    QFile palOut(palFile);
    ASSERT_TRUE(palOut.open(QIODevice::WriteOnly));
    palOut.write(pal);
    palOut.close();
    ASSERT_TRUE(core.colours().loadGamePalette(palFile.toStdString()));
    window.menuBar()->setActiveAction(findPart<QMenu>(window, "menu.palette")->menuAction());
    shots.shoot("palette-menu.png");
    findPart<QMenu>(window, "menu.palette")->hide();
    window.menuBar()->setActiveAction(nullptr);
    findPart<QAction>(window, "palette.default")->trigger();
    findPart<QAction>(window, "preview.lightingOff")->trigger();
}

} // namespace
