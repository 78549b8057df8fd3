#pragma once

// The main window's widgets, menus and actions are private to it: tests find
// them by their object names, as a user finds them by their captions.

#include <QApplication>
#include <QMouseEvent>
#include <QObject>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

template <class Part> Part* findPart(QObject& window, const char* name) {
    Part* part = window.findChild<Part*>(QString::fromLatin1(name));
    if (part == nullptr)
        throw std::logic_error(std::string("the window has no part named ") + name);
    return part;
}

// A mouse event of that type at the widget's point, as the window system sends it.
inline void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}
