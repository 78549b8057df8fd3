#include "PopupEscape.h"

#include <QApplication>
#include <QKeyEvent>

PopupEscape::PopupEscape(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

bool PopupEscape::eventFilter(QObject* watched, QEvent* event) {
    // Accepting the override hands the key to the pop-up instead of the
    // window's shortcuts; the pop-up still gets the key and closes.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        QApplication::activePopupWidget() != nullptr)
        event->accept();
    return QObject::eventFilter(watched, event);
}
