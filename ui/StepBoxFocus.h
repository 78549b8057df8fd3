#pragma once

#include <QObject>

class QAbstractSpinBox;

// Keeps a number box (the rotate step, the game view's fields) from holding
// the keyboard: it takes the focus
// only when clicked, keeps the keys it edits with (digits, arrows, Page Up
// and Down, Enter, Escape) only while it has the focus, never the window's
// Undo and Redo shortcuts, and gives the focus back on Enter or Escape and
// whenever release() is called (the pointer works in a view).
class StepBoxFocus : public QObject {
    Q_OBJECT
public:
    StepBoxFocus(QAbstractSpinBox& box, QObject* parent);

    // The box lets go of the focus, if it has it.
    void release();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractSpinBox& m_box;
};
