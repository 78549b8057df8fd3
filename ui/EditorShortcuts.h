#pragma once

#include <QObject>

#include <functional>
#include <vector>

class EditorCore;
class QAction;
class QComboBox;
class QMainWindow;
class QMenu;
class QShortcut;
class SliceViewInput;
struct ControlState;
struct CubeSwatchState;

// The Edit menu's items for the box and the cube list, the View menu and the
// keys that act on the slice view under the pointer:
// - Edit: "Create Cube" and "Edit Cube" (Enter), "Delete Cube" (Delete),
//   "Duplicate Cube" (Ctrl+D), "Move Cube Up" (Ctrl+Up), "Move Cube Down"
//   (Ctrl+Down);
// - View: "Fit" (F: the view under the pointer, or every view);
// - Page Up / Page Down: a slice deeper / shallower in the view under the
//   pointer; Home: back to its outermost slice; Escape: drops the box.
// Its actions are the window's children, named CreateCube2, EditCube2,
// DeleteCube1, DuplicateCube1, MoveCubeUp1, MoveCubeDown1, View4 (the menu)
// and Fit1. sync() mirrors the core's state into them and puts the colour
// swatches beside the cube list's entries.
class EditorShortcuts : public QObject {
    Q_OBJECT
public:
    using Run = std::function<void(const std::function<void()>&)>;

    EditorShortcuts(QMainWindow& window, QMenu& editMenu, EditorCore& core, SliceViewInput& views,
                    QComboBox& cubeList, Run run);

    void sync(const ControlState& controls);

private:
    QAction* addItem(QMenu& menu, const char* text, const char* name,
                     const QList<QKeySequence>& keys, std::function<void()> command);
    QShortcut* addKey(QKeySequence key, std::function<void(int view)> command);
    void syncSwatches(const std::vector<CubeSwatchState>& swatches);

    QMainWindow& m_window;
    EditorCore& m_core;
    SliceViewInput& m_views;
    QComboBox& m_cubeList;
    Run m_run;

    QAction* CreateCube2 = nullptr;
    QAction* EditCube2 = nullptr;
    QAction* DeleteCube1 = nullptr;
    QAction* DuplicateCube1 = nullptr;
    QAction* MoveCubeUp1 = nullptr;
    QAction* MoveCubeDown1 = nullptr;
    QMenu* View4 = nullptr;
    QAction* Fit1 = nullptr;
    std::vector<CubeSwatchState> m_shownSwatches;
    int m_shownEntries = -1;
};

// The swatch of a cube list entry: a size x size square of the colour with
// a dark border, crossed out for an erase cube (a dark cross on a light
// outline).
QIcon cubeSwatchIcon(const CubeSwatchState& swatch, int size);
