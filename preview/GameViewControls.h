#pragma once

// The preview's "Game View": its state and commands, without widgets. While
// it is on, the preview shows the whole unit as the games draw it
// (GameView.h) over the preview's background, the frame's middle at the
// picture's middle; turning it off shows the preview as it was, since
// nothing of the preview's own state changes while it is on.
//
// The facing (0..31, wrapping) turns by keys, by its field and by dragging
// (one facing each kDragPixelsPerFacing pixels to the right, counter-
// clockwise seen from above); the editor plays the motion frames at PlayRate
// frames a second (it holds the frame and whether they play); the wheel
// steps the magnification through 1 .. kMaxGameMagnification. The unit
// stands on a neutral ground (GameGround.h) that shows the map's cells while
// grid() is on (off at first).

#include "GameView.h"

#include <cstdint>

class GameViewControls {
public:
    static constexpr int32_t kDragPixelsPerFacing = 8;
    static constexpr int32_t kMinPlayRate = 1;
    static constexpr int32_t kMaxPlayRate = 30;
    static constexpr int32_t kDefaultPlayRate = 10;
    static constexpr int32_t kDefaultMagnification = 2;

    bool on() const { return m_on; }
    int32_t facing() const { return m_facing; }
    int32_t playRate() const { return m_playRate; }
    // Milliseconds between two frames while playing.
    int32_t playInterval() const { return 1000 / m_playRate; }
    int32_t magnification() const { return m_magnification; }
    bool dragging() const { return m_dragging; }
    bool grid() const { return m_grid; }

    // Each returns whether the picture changed, so that the preview repaints.
    bool toggle();
    bool toggleGrid();
    bool setFacing(int32_t Facing);
    bool turn(int32_t Facings);
    // Clamped into kMinPlayRate .. kMaxPlayRate.
    void setPlayRate(int32_t Rate);
    bool stepMagnification(int Steps);
    void dragStart(int32_t X);
    bool dragTo(int32_t X);
    void dragEnd() { m_dragging = false; }

    // The renderer and its last frame.
    GameView& renderer() { return m_renderer; }
    PreviewImage& frameImage() { return m_frameImage; }

private:
    bool m_on = false;
    int32_t m_facing = 0;
    int32_t m_playRate = kDefaultPlayRate;
    int32_t m_magnification = kDefaultMagnification;
    bool m_dragging = false;
    bool m_grid = false;
    int32_t m_dragX = 0; // where the last whole facing step was taken
    GameView m_renderer;
    PreviewImage m_frameImage;
};
