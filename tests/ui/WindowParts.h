#pragma once

// The main window's widgets, menus and actions are private to it: tests find
// them by their object names, as a user finds them by their captions.

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

template <class Part> Part* findPart(QObject& window, const char* name) {
    Part* part = window.findChild<Part*>(QString::fromLatin1(name));
    if (part == nullptr)
        throw std::logic_error(std::string("the window has no part named ") + name);
    return part;
}
