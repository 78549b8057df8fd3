#pragma once

// The pointer over the slice views (view index 0, 1, 2; pixels of the view):
// the box tool's presses, drags and releases, the status bar's cell under the
// pointer, and Pick Cube.

#include "MouseButton.h"

#include <cstdint>
#include <optional>

class EditorCore;

// A pixel of a slice view.
struct PointerPlace {
    int View = 0;
    int32_t X = 0;
    int32_t Y = 0;
};

class SlicePointer {
public:
    explicit SlicePointer(EditorCore& core) : m_core(core) {}

    void pointerPressed(int view, MouseButton button, int32_t x, int32_t y);
    void pointerMoved(int view, int32_t x, int32_t y);
    void pointerReleased(int view, MouseButton button, int32_t x, int32_t y);
    // The pointer left the view: no cell is under it any more.
    void pointerLeft(int view);
    // Whether a left press at pixel (x, y) of a view would grab a handle of
    // the box and start dragging it (a Ctrl+press there that moves away
    // drags the handle instead of picking a cube).
    bool pressGrabsHandle(int view, int32_t x, int32_t y) const;
    void clearStatus();
    // "Pick Cube", a Ctrl+click at pixel (x, y) of a slice view in Edit Mode:
    // selects the last cube of the list that paints or erases the clicked
    // cell and shows its box. The clicked cell is the used cell the view
    // shows there; where it shows none, the first cell along the view's ray
    // that a cube holds. Nothing changes when no cube holds one.
    void pickCube(int view, int32_t x, int32_t y);

private:
    friend class EditorCore;
    friend class CubeCommands;
    // A press, move or release at pixel (x, y) of a view: remembered as where
    // the pointer is, then, while editable, the box tool's answer to
    // step(section, cell) shown.
    template <typename Step> void boxGesture(int view, int32_t x, int32_t y, Step step);

    EditorCore& m_core;
    // Where the pointer was last seen over a slice view (its pixel); the cell
    // under it is worked out from the views as they are now.
    std::optional<PointerPlace> m_pointerPlace;
    // Where the last press, move or release over a slice view was (Escape
    // ends a drag there).
    std::optional<PointerPlace> m_gesturePlace;
};
