/*
 * Filters the panel's events and answers its tooltip requests itself, turning the pointer position
 * into a palette index and that into a label. Other events pass on untouched.
 */
#include "PaletteToolTip.h"

#include "Palette.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

PaletteToolTip::PaletteToolTip(QWidget& panel, std::function<bool()> shown, QObject* parent)
    : QObject(parent), m_panel(panel), m_shown(std::move(shown)) {
    m_panel.installEventFilter(this);
}

QString PaletteToolTip::textAt(int x, int y, int width, int height) {
    return QString::fromStdString(activeColourLabel(palettePickIndex(x, y, width, height)));
}

bool PaletteToolTip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_panel && event->type() == QEvent::ToolTip) {
        // Asked anew at each request; hiding also removes a tip left from before.
        if (!m_shown()) {
            QToolTip::hideText();
            return true;
        }
        auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(
            help->globalPos(),
            textAt(help->pos().x(), help->pos().y(), m_panel.width(), m_panel.height()), &m_panel);
        // True ends the event here, so the panel's own tooltip handling does not run.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
