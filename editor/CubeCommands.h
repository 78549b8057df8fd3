#pragma once

// The cube list's commands: Create, Edit and Delete Cube, the modes (Cube
// Mode draws a box and makes a cube of it; Edit Mode selects a cube of the
// list and changes it), Duplicate, Mirror Copy, Move, Go to Cube, and Undo
// and Redo. Each change of the list is one undo step named after its command.

#include "ControlState.h"
#include "EditorTypes.h"

#include <cstdint>
#include <functional>

class EditorCore;
class VoxelProject;

class CubeCommands {
public:
    explicit CubeCommands(EditorCore& core) : m_core(core) {}

    void createCubeFromBox();
    void editSelectedCube();
    void deleteSelectedCube();
    // Cube Mode, with no box; also what pressing the Cube Mode button does.
    void enterCubeMode();
    // Escape: a drag in progress ends as its release would, leaving its box;
    // otherwise Cube Mode with no box, draw or erase as the user set it.
    void escape();
    // Edit Mode with the first cube selected; Cube Mode when there is none.
    void enterEditMode();
    // The user picked entry listIndex (0-based) of the cube list.
    void selectCube(int listIndex);
    // The swatch of cube list entry index of the current section: the cube's
    // colour, crossed out when it erases.
    CubeSwatchState cubeSwatch(int32_t index) const;
    // "Draw" (true) or "Erase" (false), the user's choice that Cube Mode
    // keeps (a selected cube shows its own while it is selected).
    void setDrawing(bool draw);
    // Put back the cube list as it was before (after) the last change,
    // rebuild, back to Cube Mode with no box, draw or erase as the user set it.
    void undo();
    void redo();
    // "Go to Cube...": asks for a cube number (1-based, as the list labels
    // count) and selects that cube in Edit Mode.
    void goToCube();
    // A copy of the selected cube right after it, which becomes the selection.
    void duplicateSelectedCube();
    // Mirror Copy: the selected cube's mirror image across the middle of the
    // grid along axis (0 X, 1 Y, 2 Z) right after it, as the selection.
    void mirrorCopySelectedCube(int axis);
    // The selected cube one place earlier (delta -1) or later (+1) in the
    // list; it stays selected. Each is one undo step.
    void moveSelectedCube(int delta);
    // A change of the cube list made around the selected cube (Edit Mode, a
    // cube selected, editable; otherwise nothing): change gets the project and
    // the selected cube's index and returns the cube to select afterwards.
    // A change the project refuses (CubeChangeRefused) is shown as a warning
    // and changes nothing; otherwise the views and the preview are rebuilt.
    using SelectedCubeChange = std::function<int32_t(VoxelProject& project, int32_t cube)>;
    void changeSelectedCube(const SelectedCubeChange& change);
    // Edit Mode with a cube of the list selected.
    bool cubeSelected() const;
    EditorMode mode() const;
    // Draw (true) or Erase (false) as shown: the selected cube's own while
    // one is selected, the user's choice otherwise.
    bool drawing() const;
    // The selected cube's index while one is selected, kNoCube otherwise.
    int32_t selectedCube() const;

private:
    EditorCore& m_core;
};
