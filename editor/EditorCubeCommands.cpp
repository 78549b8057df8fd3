// The editor's commands on cubes, modes and undo, and the slice views'
// pointer, which drives the box tool.

#include "EditorCore.h"

namespace {

// The first status panel: the box's size, empty for a box of one cell.
std::string boxStatusText(const VoxelBox& box) {
    // All three axes must hold a single cell. A box flat in one or two of them still shows its
    // size.
    if (box.MinX == box.MaxX && box.MinY == box.MaxY && box.MinZ == box.MaxZ)
        return std::string();
    // The box's ends are inclusive, hence the + 1: MinY 2 and MaxY 5 give "Width:4". Width runs
    // along Y, Height along Z and Depth along X.
    return "Width:" + std::to_string(box.MaxY - box.MinY + 1) +
           " Height:" + std::to_string(box.MaxZ - box.MinZ + 1) +
           " Depth:" + std::to_string(box.MaxX - box.MinX + 1);
}

} // namespace

// ---- Modes ------------------------------------------------------------------------

void EditorCore::toCubeMode() {
    leaveForCubeMode();
    refreshViews();
}

// Changes state only and refreshes nothing, so that toCubeMode can follow it with the views and
// restoreCubes with everything.
void EditorCore::leaveForCubeMode() {
    m_mode = EditorMode::Cube;
    m_box.dropBox();
    m_box.disarm();
    m_selectedCube = kNoCube;
    m_drawing = m_chosenDrawing; // a selected cube showed its own
}

void EditorCore::enterCubeMode() {
    runCommand([&] {
        if (!m_editable)
            return;
        toCubeMode();
        setDrawing(true);
    });
}

// Works in two stages. During a drag it ends the drag as a release would and keeps the mode;
// pressed again with no drag running, it drops the box and goes to Cube Mode.
void EditorCore::escape() {
    runCommand([&] {
        if (!m_editable)
            return;
        // Uses m_gesturePlace because pointerLeft clears only m_pointerPlace: a drag can still be
        // ended after the pointer has left the view.
        if (m_box.dragging() && m_gesturePlace) {
            const PointerPlace at = *m_gesturePlace;
            applyBoxEffect(m_box.release(*m_currentSection, at.View, cellAt(at.View, at.X, at.Y)),
                           at.X, at.Y);
            return;
        }
        toCubeMode();
    });
}

void EditorCore::enterEditMode() {
    runCommand([&] {
        if (!m_editable)
            return;
        m_mode = EditorMode::Edit;
        // showSelectedCube doesn't check its index, so cube 0 may be shown only when the list
        // isn't empty.
        if (m_project.cubeCount() > 0) {
            showSelectedCube(0);
            return;
        }
        // Nothing to edit: back to Cube Mode, keeping draw or erase.
        toCubeMode();
    });
}

void EditorCore::selectCube(int listIndex) {
    runCommand([&] {
        // Only an entry of the list selects a cube; anything else keeps the selection.
        if (!m_editable || m_mode != EditorMode::Edit || !m_project.hasCube(listIndex))
            return;
        showSelectedCube(listIndex);
    });
}

// Loads a cube into the box tool, the draw switch and the active colour. The index must be valid,
// and m_mode must already be Edit, or showSelectionStatus finds no selection and empties the
// panel.
void EditorCore::showSelectedCube(int32_t index) {
    m_selectedCube = index;
    const Cube& cube = m_project.cube(index);
    m_box.setBox(cube.X1, cube.Y1, cube.Z1, cube.X2, cube.Y2, cube.Z2);
    // Leaves m_chosenDrawing alone: with draw chosen, selecting an erase cube makes m_drawing
    // false, and leaving for Cube Mode brings true back.
    m_drawing = cube.Draw != 0;
    setActiveColour(cube.Colour);
    showSelectionStatus();
    refreshViews();
    notify(EditorChange::Controls);
}

// Sets both values, so a choice made here outlasts the selection of a cube, unlike the one
// showSelectedCube borrows.
void EditorCore::setDrawing(bool draw) {
    m_drawing = m_chosenDrawing = draw;
    notify(EditorChange::Controls);
}

// Checks the index against the project as well as the mode, since m_selectedCube can outlive its
// cube, as it does for a moment in deleteSelectedCube.
bool EditorCore::cubeSelected() const {
    return m_mode == EditorMode::Edit && m_project.hasCube(m_selectedCube);
}

// ---- Cubes ---------------------------------------------------------------------------

Cube EditorCore::cubeFromBox(Cube cube) const {
    // Fields not written below keep what the caller passed in: editSelectedCube passes the stored
    // cube, createCubeFromBox a fresh one.
    const VoxelBox& box = m_box.box();
    cube.X1 = box.MinX, cube.Y1 = box.MinY, cube.Z1 = box.MinZ;
    cube.X2 = box.MaxX, cube.Y2 = box.MaxY, cube.Z2 = box.MaxZ;
    cube.Colour = static_cast<uint8_t>(m_activeColour & 0xFF);
    cube.Draw = m_drawing ? 1 : 0;
    return cube;
}

// Turns a refused change into a warning and false, on which the callers return before touching the
// box or the selection. Other exceptions pass through to the caller.
bool EditorCore::storeChange(const std::function<void()>& store) {
    try {
        store();
        return true;
    } catch (const CubeChangeRefused& refused) {
        MessageBoxRequest request;
        request.Text = refused.what();
        request.Caption = "Kvadrel";
        request.Icon = MessageIcon::Warning;
        m_dialogs.showMessageBox(request);
        return false;
    }
}

// Needs a started box. When the project refuses the cube, the box stays as it was, so the user can
// adjust it and try again.
void EditorCore::createCubeFromBox() {
    runCommand([&] {
        if (!m_editable || m_mode != EditorMode::Cube || !m_box.started())
            return;
        if (!storeChange([&] { m_project.addCube(cubeFromBox(Cube{})); }))
            return;
        m_box.dropBox();
        m_box.disarm();
        m_box.resetPointers();
        refreshAll();
    });
}

void EditorCore::editSelectedCube() {
    runCommand([&] {
        if (!m_editable || !cubeSelected())
            return;
        if (!storeChange([&] {
                m_project.replaceCube(m_selectedCube, cubeFromBox(m_project.cube(m_selectedCube)));
            }))
            return;
        // The edited box is dropped first; showSelectedCube then sets it again from the cube as
        // the project now holds it.
        m_box.dropBox();
        m_box.resetPointers();
        showSelectedCube(m_selectedCube); // refreshes the views
        refreshPreview();
    });
}

// Until enterEditMode runs, m_selectedCube still holds the removed cube's index. That call is a
// command of its own, after the first has ended.
void EditorCore::deleteSelectedCube() {
    runCommand([&] {
        if (!m_editable || !cubeSelected())
            return;
        m_project.removeCube(m_selectedCube);
        refreshPreview();
    });
    // The list is shown again from its first cube (or Cube Mode), which
    // refreshes the views.
    enterEditMode();
}

// The callback makes the change and returns the index to select afterwards. If it is refused, the
// old selection stays.
void EditorCore::changeSelectedCube(const SelectedCubeChange& change) {
    runCommand([&] {
        if (!m_editable || !cubeSelected())
            return;
        int32_t select = m_selectedCube;
        if (!storeChange([&] { select = change(m_project, m_selectedCube); }))
            return;
        showSelectedCube(select); // refreshes the views
        refreshPreview();
    });
}

// Selects the entry after the original: duplicating cube 3 leaves cube 4 selected.
void EditorCore::duplicateSelectedCube() {
    changeSelectedCube([](VoxelProject& project, int32_t cube) {
        project.duplicateCube(cube);
        return cube + 1;
    });
}

void EditorCore::mirrorCopySelectedCube(int axis) {
    changeSelectedCube([axis](VoxelProject& project, int32_t cube) {
        project.mirrorCopyCube(cube, axis);
        return cube + 1;
    });
}

void EditorCore::moveSelectedCube(int delta) {
    // Only the sign of delta counts here: from cube 2, a delta of -5 gives 1. At either end of the
    // list there is no such neighbour, and nothing happens.
    const int32_t to = m_selectedCube + (delta < 0 ? -1 : 1);
    if (delta == 0 || !m_project.hasCube(to))
        return;
    changeSelectedCube([delta, to](VoxelProject& project, int32_t cube) {
        project.moveCube(cube, delta);
        return to;
    });
}

// ---- Undo ------------------------------------------------------------------------------

void EditorCore::restoreCubes() {
    pointAtCurrentSection(); // the step may have changed or replaced it
    m_box.endDrag();
    // Undo and redo end in Cube Mode, because after the step the old index may name another cube
    // or none.
    leaveForCubeMode();
    // Comes after the mode change, so cubeSelected is false and the size panel is emptied.
    showSelectionStatus();
    m_box.resetPointers();
    refreshAll();
}

void EditorCore::undo() {
    runCommand([&] {
        // When editing is off the history isn't touched, and when there was no step to take
        // nothing is refreshed.
        if (m_editable && m_project.undo())
            restoreCubes();
    });
}

void EditorCore::redo() {
    runCommand([&] {
        if (m_editable && m_project.redo())
            restoreCubes();
    });
}

// ---- The pointer over the slice views ---------------------------------------------------

ViewCell EditorCore::cellAt(int view, int32_t x, int32_t y) const {
    return viewCellAt(m_currentSection->Viewport[static_cast<std::size_t>(view)], x, y);
}

// Outlines and status are handled apart, so a pointer move that changes neither causes no refresh.
void EditorCore::applyBoxEffect(const BoxToolEffect& effect, int32_t x, int32_t y) {
    if (effect.OutlinesChanged)
        refreshViews();
    if (effect.StatusChanged)
        updateStatus(effect.StatusBox, x, y);
}

void EditorCore::pointerPressed(int view, MouseButton button, int32_t x, int32_t y) {
    // cellAt indexes the viewports with view unchecked, so the range is tested before anything
    // else.
    if (view < 0 || view >= kSliceViews)
        return;
    // Recorded even when editing is off; only the box tool depends on m_editable.
    m_pointerPlace = m_gesturePlace = PointerPlace{view, x, y};
    runCommand([&] {
        if (m_editable)
            applyBoxEffect(m_box.press(*m_currentSection, view, cellAt(view, x, y), button), x, y);
    });
}

void EditorCore::pointerMoved(int view, int32_t x, int32_t y) {
    if (view < 0 || view >= kSliceViews)
        return;
    m_pointerPlace = m_gesturePlace = PointerPlace{view, x, y};
    runCommand([&] {
        if (m_editable)
            applyBoxEffect(m_box.move(*m_currentSection, view, cellAt(view, x, y)), x, y);
    });
}

void EditorCore::pointerReleased(int view, MouseButton, int32_t x, int32_t y) {
    if (view < 0 || view >= kSliceViews)
        return;
    m_pointerPlace = m_gesturePlace = PointerPlace{view, x, y};
    runCommand([&] {
        if (m_editable)
            applyBoxEffect(m_box.release(*m_currentSection, view, cellAt(view, x, y)), x, y);
    });
}

void EditorCore::pointerLeft(int view) {
    // Compares the view, so that a late leave from view 0 doesn't clear a place already recorded
    // in view 1.
    if (m_pointerPlace && m_pointerPlace->View == view)
        m_pointerPlace.reset();
    notify(EditorChange::Controls);
}

bool EditorCore::pressGrabsHandle(int view, int32_t x, int32_t y) const {
    return m_editable && view >= 0 && view < kSliceViews &&
           m_box.handleAt(*m_currentSection, view, cellAt(view, x, y)) != BoxHandle::None;
}

// x and y are the pointer's position in the view, not a cell.
void EditorCore::updateStatus(const VoxelBox& box, int32_t x, int32_t y) {
    m_status[0] = boxStatusText(box);
    m_status[1] = "X:" + std::to_string(x) + " Y:" + std::to_string(y);
}

void EditorCore::showSelectionStatus() {
    m_status[0] = cubeSelected() ? boxStatusText(m_box.box()) : std::string();
}

void EditorCore::clearStatus() {
    m_status[0].clear();
    m_status[1].clear();
}
