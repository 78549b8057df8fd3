/*
 * Changes the game view's state on commands and reports whether a repaint is due; while the view
 * is off, changes of grid, facing and magnification are kept but return false.
 */
#include "GameViewControls.h"

#include <algorithm>

bool GameViewControls::toggle() {
    m_on = !m_on;
    if (!m_on)
        m_dragging = false;
    return true;
}

bool GameViewControls::toggleGrid() {
    m_grid = !m_grid;
    return m_on;
}

bool GameViewControls::setFacing(int32_t Facing) {
    const int32_t facing = wrappedFacing(Facing);
    if (facing == m_facing)
        return false;
    m_facing = facing;
    return m_on;
}

// The remainder keeps the sum from overflowing: 33 facings turn as 1.
bool GameViewControls::turn(int32_t Facings) {
    return setFacing(m_facing + Facings % kGameFacings);
}

void GameViewControls::setPlayRate(int32_t Rate) {
    m_playRate = std::clamp(Rate, kMinPlayRate, kMaxPlayRate);
}

bool GameViewControls::stepMagnification(int Steps) {
    const auto to =
        int32_t(std::clamp<int64_t>(int64_t(m_magnification) + Steps, 1, kMaxGameMagnification));
    if (to == m_magnification)
        return false;
    m_magnification = to;
    return m_on;
}

void GameViewControls::dragStart(int32_t X) {
    m_dragging = m_on;
    m_dragX = X;
}

bool GameViewControls::dragTo(int32_t X) {
    if (!m_dragging)
        return false;
    const int64_t moved = int64_t(X) - m_dragX;
    // From 100 to 119, 19 pixels give 2 steps; the start moves to 116, so the other 3 count
    // towards the next.
    const int64_t steps = moved / kDragPixelsPerFacing; // towards 0: whole steps only
    if (steps == 0)
        return false;
    m_dragX = int32_t(m_dragX + steps * kDragPixelsPerFacing);
    return turn(int32_t(steps % kGameFacings));
}
