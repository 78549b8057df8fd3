/*
 * Adds the cube items, the View menu and the slice keys to the main window and keeps them in step
 * with the editor's state. The constructor creates the actions and shortcuts; a key or menu choice
 * then goes through m_run, which is handed the core call to make. In the other direction, sync()
 * copies enabled and visible states from the core's ControlState into the actions and refreshes
 * the cube list's icons. The items start disabled, so sync() has to run before they can be used.
 */
#include "EditorShortcuts.h"

#include "EditorCore.h"
#include "PalettePainting.h"
#include "SliceViewInput.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>

#include <utility>

namespace {

constexpr int kSwatchSize = 12;

// A disabled action's shortcut does not fire either, so this also switches the keys on and off.
void mirror(QAction* action, const WidgetState& state) {
    action->setEnabled(state.Enabled);
    action->setVisible(state.Visible);
}

} // namespace

QIcon cubeSwatchIcon(const CubeSwatchState& swatch, int size) {
    QPixmap picture(size, size);
    picture.fill(toQColor(swatch.Colour));
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, size - 1, size - 1);
    if (swatch.Erase) {
        // A dark cross on a light outline shows on every colour.
        for (const auto& [colour, width] : {std::pair{Qt::white, 3}, std::pair{Qt::black, 1}}) {
            painter.setPen(QPen(colour, width));
            painter.drawLine(2, 2, size - 3, size - 3);
            painter.drawLine(2, size - 3, size - 3, 2);
        }
    }
    return QIcon(picture);
}

// The object belongs to window. The core, the views and the cube list are held by reference and
// must stay alive as long as a key can fire.
EditorShortcuts::EditorShortcuts(QMainWindow& window, QMenu& editMenu, EditorCore& core,
                                 SliceViewInput& views, QComboBox& cubeList, Run run)
    : QObject(&window), m_window(window), m_core(core), m_views(views), m_cubeList(cubeList),
      m_run(std::move(run)) {
    // Return is the main keyboard's key, Enter the keypad's. Create Cube and Edit Cube share both:
    // Qt treats a key claimed by two enabled actions as ambiguous and triggers neither, so the
    // state given to sync() must enable at most one of them at a time.
    const QList<QKeySequence> enter{QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};
    editMenu.addSeparator();
    CreateCube2 = addItem(editMenu, "Create Cube", "CreateCube2", enter,
                          [&core] { core.createCubeFromBox(); });
    EditCube2 = addItem(editMenu, "Edit Cube", "EditCube2", enter,
                        [&core] { core.editSelectedCube(); });
    DeleteCube1 = addItem(editMenu, "Delete Cube", "DeleteCube1",
                          {QKeySequence(Qt::Key_Delete)}, [&core] { core.deleteSelectedCube(); });
    editMenu.addSeparator();
    DuplicateCube1 = addItem(editMenu, "Duplicate Cube", "DuplicateCube1",
                             {QKeySequence(Qt::CTRL | Qt::Key_D)},
                             [&core] { core.duplicateSelectedCube(); });
    MoveCubeUp1 = addItem(editMenu, "Move Cube Up", "MoveCubeUp1",
                          {QKeySequence(Qt::CTRL | Qt::Key_Up)},
                          [&core] { core.moveSelectedCube(-1); });
    MoveCubeDown1 = addItem(editMenu, "Move Cube Down", "MoveCubeDown1",
                            {QKeySequence(Qt::CTRL | Qt::Key_Down)},
                            [&core] { core.moveSelectedCube(1); });

    View4 = window.menuBar()->addMenu(QStringLiteral("View"));
    View4->setObjectName(QStringLiteral("View4"));
    Fit1 = addItem(*View4, "Fit", "Fit1", {QKeySequence(Qt::Key_F)}, [this] {
        // Looked up when the item is triggered, not when it is made. A negative number means that
        // the pointer is over no view, and then the views are fitted together.
        const int view = m_views.viewUnderPointer();
        if (view >= 0)
            m_core.fitView(view);
        else
            m_core.fitViews();
    });

    addKey(QKeySequence(Qt::Key_PageUp), [this](int view) { m_core.stepSlice(view, 1); });
    addKey(QKeySequence(Qt::Key_PageDown), [this](int view) { m_core.stepSlice(view, -1); });
    addKey(QKeySequence(Qt::Key_Home), [this](int view) { m_core.resetSlice(view); });
    // Made without addKey() because leaving the box does not depend on a view: the key has to work
    // wherever the pointer is.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    escape->setObjectName(QStringLiteral("EscapeKey"));
    connect(escape, &QShortcut::activated, this, [this] { m_run([this] { m_core.enterCubeMode(); }); });
}

// Creates a menu item whose command goes through m_run. The name becomes the object name, by which
// findChild() can find the action.
QAction* EditorShortcuts::addItem(QMenu& menu, const char* text, const char* name,
                                  const QList<QKeySequence>& keys, std::function<void()> command) {
    QAction* action = menu.addAction(QString::fromLatin1(text));
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    action->setEnabled(false);
    // The shortcuts work while the menu bar is closed, wherever the focus is.
    action->setShortcutContext(Qt::WindowShortcut);
    // An action's shortcut is heard through the widgets it was added to, so the window gets the
    // action as well as the menu.
    m_window.addAction(action);
    connect(action, &QAction::triggered, this, [this, command] { m_run(command); });
    return action;
}

// Creates a key without a menu item that acts on the view under the pointer. The object name is
// "Key" and the key's text, such as "KeyHome".
QShortcut* EditorShortcuts::addKey(QKeySequence key, std::function<void(int view)> command) {
    auto* shortcut = new QShortcut(key, &m_window);
    shortcut->setObjectName(QStringLiteral("Key") + key.toString());
    connect(shortcut, &QShortcut::activated, this, [this, command] {
        const int view = m_views.viewUnderPointer();
        // With the pointer outside the views the press does nothing and m_run is not called. The
        // inner lambda borrows command and view by reference, so m_run must call it before
        // returning and not keep it.
        if (view >= 0)
            m_run([&] { command(view); });
    });
    return shortcut;
}

// Copies the state one way, from the core to the widgets; call it after the core's state has
// changed.
void EditorShortcuts::sync(const ControlState& c) {
    mirror(CreateCube2, c.CreateCube2);
    mirror(EditCube2, c.EditCube2);
    mirror(DeleteCube1, c.DeleteCube1);
    mirror(DuplicateCube1, c.DuplicateCube1);
    mirror(MoveCubeUp1, c.MoveCubeUp1);
    mirror(MoveCubeDown1, c.MoveCubeDown1);
    mirror(Fit1, c.Fit1);
    syncSwatches(c.ComboBox1Swatches);
}

void EditorShortcuts::syncSwatches(const std::vector<CubeSwatchState>& swatches) {
    // Both tests are needed: entries added to the list need icons even when the swatches are the
    // same. The initial -1 in m_shownEntries makes the first call do the work.
    if (swatches == m_shownSwatches && m_shownEntries == m_cubeList.count())
        return;
    // Stays within the shorter of the two: 5 entries with 7 swatches set 5 icons.
    const int entries = std::min(m_cubeList.count(), static_cast<int>(swatches.size()));
    for (int i = 0; i < entries; ++i)
        m_cubeList.setItemIcon(i, cubeSwatchIcon(swatches[static_cast<std::size_t>(i)],
                                                 kSwatchSize));
    m_cubeList.setIconSize(QSize(kSwatchSize, kSwatchSize));
    // Remembered only after the icons are set, for the comparison in the next call.
    m_shownSwatches = swatches;
    m_shownEntries = m_cubeList.count();
}
