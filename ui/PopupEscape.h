#pragma once

#include <QObject>

// An Escape pressed while a pop-up is open (the cube list's drop-down, a
// menu) belongs to the pop-up, which closes: the window's own Escape does
// not run. Without this the window's shortcut can fire as well, since the
// drop-down closes while the key's shortcut is still being looked for.
class PopupEscape : public QObject {
    Q_OBJECT
public:
    // Watches every key the application receives.
    explicit PopupEscape(QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
