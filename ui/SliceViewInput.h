#pragma once

#include <SliceViews.h>

#include <QObject>
#include <QPoint>

#include <array>
#include <functional>

class EditorCore;
class QWidget;

// What the three slice views hand on beyond the presses, moves and releases
// of their paint boxes: the wheel (Ctrl: zoom about the pointer; Alt: slices,
// away from the user deeper; Shift: sideways; otherwise up and down), drags
// with the middle button (scroll), their sizes, and which view the pointer
// is over, for the keys that act on the view under the pointer. Presses and
// moves still reach the paint boxes as before, except a Ctrl+click that
// onCtrlClick takes. A Ctrl+press on a handle of the box is held back: the
// pointer moving away (QApplication::startDragDistance) makes it a press of
// the box tool there, which drags the handle; a release before that makes it
// a Ctrl+click.
class SliceViewInput : public QObject {
    Q_OBJECT
public:
    // run: runs a command inside the window's guard.
    using Run = std::function<void(const std::function<void()>&)>;

    SliceViewInput(EditorCore& core, const std::array<QWidget*, kSliceViews>& views, Run run,
                   QObject* parent);

    // Slice view index under the pointer, or -1.
    int viewUnderPointer() const { return m_hovered; }
    // Runs when the pointer presses or turns the wheel in a view.
    std::function<void()> onPointerWorks;
    // A press of the left button with Ctrl at pixel (x, y) of a view; true
    // when it was taken: that press, and the moves and the release of its
    // gesture, then do not reach the paint box.
    std::function<bool(int view, int x, int y)> onCtrlClick;

    // Pixels scrolled per wheel notch.
    static constexpr int kScrollPerNotch = 40;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A Ctrl+press held back on a handle: where it was.
    struct HeldPress {
        int View = -1;
        QPoint At;
    };

    int viewIndexOf(QObject* watched) const;
    // The three events of a Ctrl+left gesture; true when the event is taken.
    bool ctrlPress(int view, QPoint at);
    bool moveAfterHeldPress(int view, QPoint at, bool leftHeld);
    bool releaseAfterHeldPress(int view);
    // Hands the held press to the box tool.
    void pressHeld();
    bool wheel(int view, QEvent* event);
    // Whole notches in the wheel's delta so far; the rest is kept.
    int notches(int delta);

    EditorCore& m_core;
    std::array<QWidget*, kSliceViews> m_views;
    Run m_run;
    int m_hovered = -1;
    int m_panning = -1;
    int m_clickTaken = -1; // the view of a taken Ctrl+click's gesture
    HeldPress m_held;      // View -1: none
    QPoint m_panFrom;
    int m_wheelRest = 0;
};
