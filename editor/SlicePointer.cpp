// The slice views' pointer: the box tool's presses, drags and releases, the
// status bar's box size and cell, and "Pick Cube" (Ctrl+click in a slice
// view), which finds the cube under the pointer.

#include "EditorCore.h"

#include "CellUnderPointer.h"

#include <SliceView.h>

namespace {

// The first status panel: the box's size, empty for a box of one cell.
std::string boxStatusText(const VoxelBox& box) {
    if (box.MinX == box.MaxX && box.MinY == box.MaxY && box.MinZ == box.MaxZ)
        return std::string();
    return "Width:" + std::to_string(box.MaxY - box.MinY + 1) +
           " Height:" + std::to_string(box.MaxZ - box.MinZ + 1) +
           " Depth:" + std::to_string(box.MaxX - box.MinX + 1);
}

} // namespace

std::optional<int32_t> EditorCore::cubeUnder(int view, int32_t x, int32_t y) const {
    const VoxelSection& section = *m_currentSection;
    const std::optional<CellUnderPointer> cell = cellUnderPointer(section, view, x, y);
    if (!cell)
        return std::nullopt;
    int32_t at[3] = {cell->X, cell->Y, cell->Z};
    if (cell->Colour) {
        // A used cell is shown: the cube that painted it.
        const int32_t cube = m_project.lastCubeAt(at[0], at[1], at[2]);
        return cube >= 0 ? std::optional<int32_t>(cube) : std::nullopt;
    }
    // Nothing is shown: the first cell along the view's ray that a cube
    // holds (an erase cube, or cubes that one erases).
    const SliceView& image = *section.Views[static_cast<std::size_t>(view)];
    const int axis = image.getOrient();
    const int32_t step = image.Dir == 0 ? 1 : -1;
    const int32_t depth = section.axisSize(axis);
    for (; at[axis] >= 0 && at[axis] < depth; at[axis] += step) {
        const int32_t cube = m_project.lastCubeAt(at[0], at[1], at[2]);
        if (cube >= 0)
            return cube;
    }
    return std::nullopt;
}

void SlicePointer::pickCube(int view, int32_t x, int32_t y) {
    if (view < 0 || view >= kSliceViews)
        return;
    m_core.runCommand([&] {
        if (!m_core.m_editable || m_core.m_mode != EditorMode::Edit)
            return;
        const std::optional<int32_t> cube = m_core.cubeUnder(view, x, y);
        if (cube)
            m_core.showSelectedCube(*cube);
    });
}

// ---- The pointer -------------------------------------------------------------------

ViewCell EditorCore::cellAt(int view, int32_t x, int32_t y) const {
    return viewCellAt(m_currentSection->Viewport[static_cast<std::size_t>(view)], x, y);
}

void EditorCore::applyBoxEffect(const BoxToolEffect& effect, int32_t x, int32_t y) {
    if (effect.OutlinesChanged)
        refreshViews();
    if (effect.StatusChanged)
        updateStatus(effect.StatusBox, x, y);
}

template <typename Step> void SlicePointer::boxGesture(int view, int32_t x, int32_t y, Step step) {
    if (view < 0 || view >= kSliceViews)
        return;
    m_pointerPlace = m_gesturePlace = PointerPlace{view, x, y};
    m_core.runCommand([&] {
        if (m_core.m_editable)
            m_core.applyBoxEffect(step(*m_core.m_currentSection, m_core.cellAt(view, x, y)), x, y);
    });
}

void SlicePointer::pointerPressed(int view, MouseButton button, int32_t x, int32_t y) {
    boxGesture(view, x, y, [&](VoxelSection& section, ViewCell cell) {
        return m_core.m_box.press(section, view, cell, button);
    });
}

void SlicePointer::pointerMoved(int view, int32_t x, int32_t y) {
    boxGesture(view, x, y, [&](VoxelSection& section, ViewCell cell) {
        return m_core.m_box.move(section, view, cell);
    });
}

void SlicePointer::pointerReleased(int view, MouseButton, int32_t x, int32_t y) {
    boxGesture(view, x, y, [&](VoxelSection& section, ViewCell cell) {
        return m_core.m_box.release(section, view, cell);
    });
}

void SlicePointer::pointerLeft(int view) {
    if (m_pointerPlace && m_pointerPlace->View == view)
        m_pointerPlace.reset();
    m_core.notify(EditorChange::Controls);
}

bool SlicePointer::pressGrabsHandle(int view, int32_t x, int32_t y) const {
    return m_core.m_editable && view >= 0 && view < kSliceViews &&
           m_core.m_box.handleAt(*m_core.m_currentSection, view, m_core.cellAt(view, x, y)) !=
               BoxHandle::None;
}

void EditorCore::updateStatus(const VoxelBox& box, int32_t x, int32_t y) {
    m_status[0] = boxStatusText(box);
    m_status[1] = "X:" + std::to_string(x) + " Y:" + std::to_string(y);
}

void EditorCore::showSelectionStatus() {
    m_status[0] = edit().cubeSelected() ? boxStatusText(m_box.box()) : std::string();
}

void SlicePointer::clearStatus() {
    m_core.m_status[0].clear();
    m_core.m_status[1].clear();
}
