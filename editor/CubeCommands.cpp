// The cube list's commands: the modes, Create, Edit and Delete Cube,
// Duplicate, Mirror Copy, Move, "Go to Cube..." (Ctrl+G), Undo and Redo.

#include "EditorCore.h"
#include "NeighbourSwap.h"

// ---- Modes ------------------------------------------------------------------------

void EditorCore::toCubeMode() {
    leaveForCubeMode();
    refreshViews();
}

// Changes the state without redrawing, so restoreCubes() can reset more before its single refresh;
// toCubeMode() is the form that also redraws the views.
void EditorCore::leaveForCubeMode() {
    m_mode = EditorMode::Cube;
    m_box.dropBox();
    m_box.disarm();
    m_selectedCube = kNoCube;
    m_drawing = m_chosenDrawing; // a selected cube showed its own
}

void CubeCommands::enterCubeMode() {
    m_core.runCommand([&] {
        if (!m_core.m_editable)
            return;
        m_core.toCubeMode();
        // Sets both draw flags, so entering by this command gives up a choice of erasing, which
        // escape() keeps.
        setDrawing(true);
    });
}

void CubeCommands::escape() {
    m_core.runCommand([&] {
        if (!m_core.m_editable)
            return;
        // A drag in progress ends as a release of the box at the gesture's place, and the mode
        // stays as it is. Without one, Escape goes on to Cube Mode.
        if (m_core.m_box.dragging() && m_core.m_pointer.m_gesturePlace) {
            const PointerPlace at = *m_core.m_pointer.m_gesturePlace;
            m_core.applyBoxEffect(m_core.m_box.release(*m_core.m_currentSection, at.View,
                                                       m_core.cellAt(at.View, at.X, at.Y)),
                                  at.X, at.Y);
            return;
        }
        m_core.toCubeMode();
    });
}

void CubeCommands::enterEditMode() {
    m_core.runCommand([&] {
        if (!m_core.m_editable)
            return;
        // Set before the cube is shown, because cubeSelected() holds only in Edit mode.
        m_core.m_mode = EditorMode::Edit;
        if (m_core.m_project.cubeCount() > 0) {
            m_core.showSelectedCube(0);
            return;
        }
        // Nothing to edit: back to Cube Mode, keeping draw or erase.
        m_core.toCubeMode();
    });
}

void CubeCommands::selectCube(int listIndex) {
    m_core.runCommand([&] {
        // Only an entry of the list selects a cube; anything else keeps the selection.
        if (!m_core.m_editable || m_core.m_mode != EditorMode::Edit ||
            !m_core.m_project.hasCube(listIndex))
            return;
        m_core.showSelectedCube(listIndex);
    });
}

// Loads a cube into the box, the draw flag and the active colour, so that an edit starts from the
// cube's own values. The index must name a cube, as it is not checked here. Only the slice views
// are redrawn: a caller that has changed cubes refreshes the preview itself.
void EditorCore::showSelectedCube(int32_t index) {
    m_selectedCube = index;
    const Cube& cube = m_project.cube(index);
    m_box.setBox(cube.X1, cube.Y1, cube.Z1, cube.X2, cube.Y2, cube.Z2);
    // m_chosenDrawing is left alone here, so that leaveForCubeMode() can put the user's own choice
    // back.
    m_drawing = cube.Draw != 0;
    colours().setActiveColour(cube.Colour);
    showSelectionStatus();
    refreshViews();
    notify(EditorChange::Controls);
}

void CubeCommands::setDrawing(bool draw) {
    m_core.m_drawing = m_core.m_chosenDrawing = draw;
    m_core.notify(EditorChange::Controls);
}

// The index is checked as well as the mode, since m_selectedCube can outlast its cube, as it does
// just after the last one in the list is removed.
bool CubeCommands::cubeSelected() const {
    return m_core.m_mode == EditorMode::Edit && m_core.m_project.hasCube(m_core.m_selectedCube);
}

// ---- Cubes ---------------------------------------------------------------------------

Cube EditorCore::cubeFromBox(Cube cube) const {
    // Fields not set below keep the values passed in: editSelectedCube() hands over the stored
    // cube, createCubeFromBox() a default one.
    const VoxelBox& box = m_box.box();
    cube.X1 = box.MinX, cube.Y1 = box.MinY, cube.Z1 = box.MinZ;
    cube.X2 = box.MaxX, cube.Y2 = box.MaxY, cube.Z2 = box.MaxZ;
    // Keeps the low byte only: 300 would be stored as 44.
    cube.Colour = static_cast<uint8_t>(m_activeColour & 0xFF);
    cube.Draw = m_drawing ? 1 : 0;
    return cube;
}

// Runs one change of the project and turns a CubeChangeRefused into a warning showing its text.
// Callers stop on false, which leaves the box, mode and selection as they were. Other exceptions
// pass through.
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

void CubeCommands::createCubeFromBox() {
    m_core.runCommand([&] {
        if (!m_core.m_editable || m_core.m_mode != EditorMode::Cube || !m_core.m_box.started())
            return;
        if (!m_core.storeChange(
                [&] { m_core.m_project.edit().addCube(m_core.cubeFromBox(Cube{})); }))
            return;
        m_core.m_box.dropBox();
        m_core.m_box.disarm();
        m_core.m_box.resetPointers();
        m_core.refreshAll();
    });
}

void CubeCommands::editSelectedCube() {
    m_core.runCommand([&] {
        if (!m_core.m_editable || !cubeSelected())
            return;
        if (!m_core.storeChange([&] {
                m_core.m_project.edit().replaceCube(
                    m_core.m_selectedCube,
                    m_core.cubeFromBox(m_core.m_project.cube(m_core.m_selectedCube)));
            }))
            return;
        m_core.m_box.dropBox();
        m_core.m_box.resetPointers();
        // Fills the box again from the stored cube after dropBox() above, and keeps the same cube
        // selected.
        m_core.showSelectedCube(m_core.m_selectedCube); // refreshes the views
        m_core.refreshPreview();
    });
}

void CubeCommands::deleteSelectedCube() {
    m_core.runCommand([&] {
        if (!m_core.m_editable || !cubeSelected())
            return;
        m_core.m_project.edit().removeCube(m_core.m_selectedCube);
        m_core.refreshPreview();
    });
    // The list is shown again from its first cube (or Cube Mode), which
    // refreshes the views.
    enterEditMode();
}

// The common course of duplicating, mirroring and moving: change alters the project and returns
// the index to select afterwards. If it is refused, that index is not used and the old selection
// stays.
void CubeCommands::changeSelectedCube(const SelectedCubeChange& change) {
    m_core.runCommand([&] {
        if (!m_core.m_editable || !cubeSelected())
            return;
        int32_t select = m_core.m_selectedCube;
        if (!m_core.storeChange([&] { select = change(m_core.m_project, m_core.m_selectedCube); }))
            return;
        m_core.showSelectedCube(select); // refreshes the views
        m_core.refreshPreview();
    });
}

void CubeCommands::duplicateSelectedCube() {
    changeSelectedCube([](VoxelProject& project, int32_t cube) {
        project.edit().duplicateCube(cube);
        // Selects the index after the original: duplicating index 4 ("Cube 5") leaves index 5
        // ("Cube 6") selected.
        return cube + 1;
    });
}

void CubeCommands::mirrorCopySelectedCube(int axis) {
    changeSelectedCube([axis](VoxelProject& project, int32_t cube) {
        project.edit().mirrorCopyCube(cube, axis);
        return cube + 1;
    });
}

void CubeCommands::moveSelectedCube(int delta) {
    // The target is worked out first, so a zero delta or a target that names no cube ends the call
    // before the project is touched. Otherwise the selection follows the cube to its new index.
    const int32_t to = neighbourOf(m_core.m_selectedCube, delta);
    if (delta == 0 || !m_core.m_project.hasCube(to))
        return;
    changeSelectedCube([delta, to](VoxelProject& project, int32_t cube) {
        project.edit().moveCube(cube, delta);
        return to;
    });
}

// ---- Undo ------------------------------------------------------------------------------

void EditorCore::restoreCubes() {
    pointAtCurrentSection(); // the step may have changed or replaced it
    m_box.endDrag();
    // The selection is given up because its index may stand for another cube, or none, after the
    // step. The redraw waits for refreshAll(), once everything is reset.
    leaveForCubeMode();
    showSelectionStatus();
    m_box.resetPointers();
    refreshAll();
}

void CubeCommands::undo() {
    m_core.runCommand([&] {
        // The step is tried only while editable, and when undo() returns false the mode, box and
        // selection are left alone.
        if (m_core.m_editable && m_core.m_project.undo())
            m_core.restoreCubes();
    });
}

void CubeCommands::redo() {
    m_core.runCommand([&] {
        if (m_core.m_editable && m_core.m_project.redo())
            m_core.restoreCubes();
    });
}

// ---- The pointer over the slice views ---------------------------------------------------

EditorMode CubeCommands::mode() const {
    return m_core.m_mode;
}

bool CubeCommands::drawing() const {
    return m_core.m_drawing;
}

int32_t CubeCommands::selectedCube() const {
    return m_core.m_selectedCube;
}

void CubeCommands::goToCube() {
    m_core.runCommand([&] {
        if (!m_core.m_editable || m_core.m_project.cubeCount() == 0)
            return;
        // The dialog counts from 1 and indexes from 0: with index 4 selected it is given 5, and an
        // answer of 7 selects index 6. With no cube selected it is given 1.
        const int current = cubeSelected() ? m_core.m_selectedCube + 1 : 1;
        const std::optional<int> number =
            m_core.m_dialogs.askCubeNumber(m_core.m_project.cubeCount(), current);
        // Checked before the mode changes, so a missing answer or a number with no cube leaves the
        // editor as it was.
        if (!number || !m_core.m_project.hasCube(*number - 1))
            return;
        m_core.m_mode = EditorMode::Edit;
        m_core.showSelectedCube(*number - 1);
    });
}

// The index must name a cube, as it is not checked here. The second value is the swatch's Erase
// flag, so it is true when Draw is 0.
CubeSwatchState CubeCommands::cubeSwatch(int32_t index) const {
    const Cube& cube = m_core.m_project.cube(index);
    return {m_core.m_palette[cube.Colour], cube.Draw == 0};
}
