#pragma once

// The Motion menu over VoxelProject's frame commands: each change is one
// undo step, a refusal (SectionChangeRefused) shows as a warning, and the
// preview shows the result (Show All Sections places every section in the
// current frame). Nothing happens while not editable.

#include <cstdint>

class EditorCore;

class MotionCommands {
public:
    explicit MotionCommands(EditorCore& core) : m_core(core) {}

    // Add Frame, Duplicate Frame, Delete Frame, Move Frame (delta -1, +1) on
    // the current frame.
    void addFrame();
    void duplicateFrame();
    void deleteFrame();
    void moveFrame(int delta);
    // Makes frame index (0-based) current; the frame delta places from the
    // current one, when there is one. Not undo steps.
    void selectFrame(int32_t index);
    void stepFrame(int delta);
    // The current section's transform in the current frame by the transform
    // dialog: the translation and turn it accepted (a field left as shown
    // keeps the matrix's own value).
    void editTransform();
    // Nudges: the translation along axis (0, 1, 2) moved by delta units of
    // the motion file, or the turn about axis changed by delta degrees.
    void nudgeTranslation(int axis, double delta);
    void nudgeTurn(int axis, double delta);
    // Play (Motion > Play and the game view's Play button): shows the frames
    // one after another, the first after the last, one per tick of the
    // window's play timer (ControlState's PlayTimerEnabled, every
    // PlayTimerInterval, the game view's rate) while playing: the current
    // frame, which the game view shows. Any change of the frames, and
    // turning the game view on or off, stops it.
    bool playing() const { return m_playing; }
    void togglePlay();
    void playTick();

private:
    friend class EditorCore;
    EditorCore& m_core;
    bool m_playing = false;
};
