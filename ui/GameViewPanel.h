#pragma once

// The preview's "Game View" panel below the 3-D controls, shown while the
// game view is on: the facing field, the motion frame field, Play/Stop (a
// tool button of the command table) and the play rate field. It mirrors the
// core's state and forwards the fields' changes. Its fields hold the
// keyboard only while typed in (StepBoxFocus): Enter, Escape or release()
// give it back to the window and its shortcuts.

#include <QFrame>

#include <functional>
#include <vector>

class QSpinBox;
class QToolButton;
class StepBoxFocus;
struct ControlState;

class GameViewPanel : public QFrame {
public:
    explicit GameViewPanel(QWidget* parent);

    std::function<void(int)> onFacing;
    std::function<void(int)> onFrame;
    std::function<void(int)> onPlayRate;

    void mirror(const ControlState& c);
    // The field that has the keyboard lets go of it.
    void release();

private:
    QSpinBox* FacingField;
    QSpinBox* FrameField;
    QToolButton* PlayButton;
    QSpinBox* PlayRateField;
    std::vector<StepBoxFocus*> m_focus;
};
