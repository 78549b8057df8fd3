#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// Gives the widget a window colour of its own: a colour it only inherits
// would follow its parent's later changes.
inline void setBackground(QWidget* widget, const QColor& colour) {
    QPalette colours = widget->palette();
    if (colours.color(QPalette::Window) != colour ||
        !colours.isBrushSet(QPalette::Active, QPalette::Window)) {
        colours.setColor(QPalette::Window, colour);
        widget->setPalette(colours);
    }
}
