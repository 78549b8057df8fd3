/*
 * Filters the key events of a spin box and its line edit, to decide which keys the box gets ahead
 * of the window's shortcuts. Qt sends ShortcutOverride before it tries a shortcut: accepting it
 * makes the key an ordinary KeyPress for the box. Enter and Escape then lead to release(), which
 * moves the focus to the window.
 */
#include "StepBoxFocus.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QTimer>

namespace {

// The two fixed sequences are tested as well because the platform's standard Redo keys differ.
bool isUndoOrRedo(const QKeyEvent& key) {
    const QKeySequence pressed(key.keyCombination());
    return key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo) ||
           pressed == QKeySequence(Qt::CTRL | Qt::Key_Y) ||
           pressed == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
}

// Keys the box edits with that the window also uses as shortcuts.
bool isEditingKey(const QKeyEvent& key) {
    // Shift and the keypad flag are let through; with Ctrl or Alt, as in Ctrl+Home, the key is
    // left to the default handling.
    if ((key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) != Qt::NoModifier)
        return false;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return true;
    default:
        return false;
    }
}

} // namespace

StepBoxFocus::StepBoxFocus(QAbstractSpinBox& box, QObject* parent) : QObject(parent), m_box(box) {
    m_box.setFocusPolicy(Qt::ClickFocus);
    m_box.installEventFilter(this);
    // Key events may arrive at the inner line edit instead of the box, so both are watched.
    if (QLineEdit* edit = m_box.findChild<QLineEdit*>())
        edit->installEventFilter(this);
}

void StepBoxFocus::release() {
    // The focus may sit on the box or on a widget inside it; if neither has it, nothing is
    // touched, so another widget keeps its focus.
    if (m_box.hasFocus() || (m_box.focusWidget() != nullptr && m_box.focusWidget()->hasFocus())) {
        m_box.clearFocus();
        if (QWidget* window = m_box.window())
            window->setFocus(Qt::OtherFocusReason);
    }
}

bool StepBoxFocus::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isUndoOrRedo(*key)) {
            // Left unaccepted and unseen by the box: the window's shortcut runs.
            key->ignore();
            return true;
        }
        if (isEditingKey(*key)) {
            key->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        const int pressed = static_cast<QKeyEvent*>(event)->key();
        // The key is still passed on below. Having this object as context, the timer call is
        // dropped if the filter is destroyed first.
        if (pressed == Qt::Key_Return || pressed == Qt::Key_Enter || pressed == Qt::Key_Escape) {
            // After the box has taken the key (and its value).
            QTimer::singleShot(0, this, [this] { release(); });
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
