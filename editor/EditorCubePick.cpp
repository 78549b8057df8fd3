// Finding a cube in a long list: "Pick Cube" (Ctrl+click in a slice view)
// and "Go to Cube..." (Ctrl+G).

#include "EditorCore.h"

#include "CellUnderPointer.h"

#include <SliceView.h>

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

void CubeCommands::goToCube() {
    m_core.runCommand([&] {
        if (!m_core.m_editable || m_core.m_project.cubeCount() == 0)
            return;
        const int current = cubeSelected() ? m_core.m_selectedCube + 1 : 1;
        const std::optional<int> number = m_core.m_dialogs.askCubeNumber(m_core.m_project.cubeCount(), current);
        if (!number || !m_core.m_project.hasCube(*number - 1))
            return;
        m_core.m_mode = EditorMode::Edit;
        m_core.showSelectedCube(*number - 1);
    });
}
