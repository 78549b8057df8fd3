#pragma once

#include "CommandTable.h"
#include "EditorCore.h"

#include <QMainWindow>
#include <QTimer>

#include <exception>
#include <memory>
#include <vector>

class CubeListModel;
class PaintBox;
class SliceViewInput;
class StepBoxFocus;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QSpinBox;
class GameViewPanel;
class QSplitter;
class QToolButton;
class QtEditorDialogs;
class RecentMenu;

// The editor's main window. It owns the editor core, builds the component
// tree, mirrors the core's state into the widgets (enabled, shown, down,
// checked, captions, colours, pointer shapes, status texts, title), paints the
// views from the core's state and forwards every event to the core. Its menus,
// pop-up menus, keys and the tool buttons' clicks are built from the command
// table (CommandTable.h). Every forwarded event runs inside one guard: an error
// escaping it is shown as the application's error report and the program goes
// on with the state the command reached.
class MainWindow : public QMainWindow, private CommandWindow {
    Q_OBJECT
public:
    // dialogs: how the core asks the user; nullptr for the window's own Qt
    // dialogs. A given object must outlive the window.
    explicit MainWindow(EditorDialogs* dialogs = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    EditorCore& core() { return *m_core; }

    // Runs a command inside the guard, then brings the widgets up to date.
    template <typename Command> void command(Command&& run) {
        try {
            run();
        } catch (const std::exception& error) {
            reportError(error.what());
        } catch (...) {
            reportError("Unknown error");
        }
        syncWithCore();
    }

    // Mirrors the core's state into the widgets and asks for the repaints the
    // core asked for since the last call.
    void syncWithCore();
    // Sizes the view panels for the main panel's current size.
    void resizeViews();

    // The paint box of slice view index 0..2.
    PaintBox* sliceView(int view) const;

protected:
    void showEvent(QShowEvent* event) override;
    // Exit and closing the window: the core may refuse (unsaved work kept).
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A project dropped on the window (MainWindowDrop.cpp).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // ---- Components (found by tests through their object names) ---------------
    QFrame* MainPanel = nullptr;
    QWidget* ToolPanel = nullptr;
    QSplitter* ToolSplitter = nullptr; // tool panel | view columns
    QFrame* LeftViews = nullptr;
    QSplitter* ViewColumnsSplitter = nullptr; // left views | right views
    QFrame* RightViews = nullptr;
    QSplitter* LeftViewsSplitter = nullptr;  // PreviewBox above SliceAlongY
    QSplitter* RightViewsSplitter = nullptr; // SliceAlongX above SliceAlongZ

    QLabel* RotationLabel = nullptr;
    QFrame* RotationPanel = nullptr;
    QLabel* ToolsLabel = nullptr;
    QFrame* ToolsPanel = nullptr;
    QLabel* PaletteLabel = nullptr;
    PaintBox* cnvPalette = nullptr;
    QFrame* PalettePanel = nullptr;
    QFrame* MagnifierPanel = nullptr;

    QToolButton* RotateModeButton = nullptr;
    QToolButton* MagnifierButton = nullptr;
    QToolButton* RotateDownButton = nullptr;
    QToolButton* RotateUpButton = nullptr;
    QToolButton* RotateLeftButton = nullptr;
    QToolButton* RotateRightButton = nullptr;
    QSpinBox* RotationStepBox = nullptr;
    QToolButton* GameViewButton = nullptr;
    GameViewPanel* GameViewFields = nullptr;
    QToolButton* CubeModeButton = nullptr;
    QToolButton* EditModeButton = nullptr;
    QToolButton* DrawButton = nullptr;
    QToolButton* EraseButton = nullptr;
    QComboBox* CubeListBox = nullptr;
    QToolButton* DeleteCubeButton = nullptr;
    QComboBox* SectionList = nullptr; // beside DeleteCubeButton: the project's sections
    QComboBox* FrameList = nullptr;   // below it: the motion frames
    QFrame* ActiveColourPanel = nullptr;
    QLabel* ActiveColourLabel = nullptr;
    QToolButton* MagnifyNormalButton = nullptr;
    QToolButton* MagnifyDoubleButton = nullptr;
    QToolButton* MagnifyFourfoldButton = nullptr;

    PaintBox* PreviewBox = nullptr;
    PaintBox* SliceAlongX = nullptr;
    PaintBox* SliceAlongY = nullptr;
    PaintBox* SliceAlongZ = nullptr;
    QLabel* StatusFirst = nullptr;
    QLabel* StatusSecond = nullptr;
    QLabel* StatusCell = nullptr; // the cell under the pointer
    QTimer PreviewTimer{this};
    // Plays the motion frames (Motion > Play, the game view's Play); runs only
    // while they play.
    QTimer PlayTimer{this};

    // The command table's controls (MainWindowCommands.cpp): one QAction or
    // QToolButton per entry of commandTable(), one QMenu per entry of
    // menuTable(), in the tables' order.
    std::vector<QObject*> m_commandControls;
    std::vector<QMenu*> m_menus;
    QMenu* menu(const char* id) const;
    void buildCommands();
    QMenu* buildMenu(int index);
    QAction* buildCommandAction(const CommandEntry& entry);
    void connectCommand(std::size_t index);
    void runCommand(std::size_t index, bool checked);
    // A Ctrl+click in a slice view: runs the enabled click command (Pick
    // Cube); false when none is enabled and the click goes to the views.
    bool runViewClick(int view, int x, int y);
    void mirrorCommands(const ControlState& c);
    // CommandWindow.
    int viewUnderPointer() const override;
    void closeWindow() override;

    // File > "Open Recent", after "Open" (MainWindowRecent.cpp).
    RecentMenu* RecentProjects = nullptr;
    void buildRecentMenu();

    void buildToolPanel();
    void buildRotationControls();
    void buildTools();
    void buildActiveColour();
    void buildMagnifierPanel();
    void buildViews();
    void connectEvents();
    void placeMagnifierPanel();

    void mirrorPreviewController(const ControlState& c);
    void mirrorCubeList(const ControlState& c);
    void mirrorSectionList(const ControlState& c);
    void mirrorList(QComboBox* list, const ChoiceListState& state);
    void mirrorColours(const ControlState& c);
    void repaintAsked();
    void paintSliceView(int view, QImage& target);
    void paintPreview(QImage& target);
    void paintPalette(QImage& target);
    void reportError(const char* text);

    // ---- Editing comfort: the views' wheel and keys, the step box's focus ----
    void buildNavigation();
    // The step box and the game view's fields let go of the keyboard (the
    // pointer works in a view or the preview).
    void releaseFields();
    SliceViewInput* m_viewInput = nullptr;
    StepBoxFocus* m_stepBoxFocus = nullptr;
    CubeListModel* m_cubeEntries = nullptr; // owned by the cube list

    std::unique_ptr<QtEditorDialogs> m_ownDialogs;
    std::unique_ptr<EditorCore> m_core;
    bool m_shown = false;
    // The controls as last mirrored, and the repaints seen.
    ControlState m_controls;
    RepaintCounters m_seenRepaints;
    uint64_t m_seenPreviewRepaints = 0;
};
