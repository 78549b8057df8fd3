// Drops on the main window: the core decides which are taken (a single
// project file) and opens them; the window only answers the drag.

#include "MainWindow.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData() != nullptr && m_core->files().acceptsDrop(*event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData() != nullptr && m_core->files().acceptsDrop(*event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    if (data == nullptr || !m_core->files().acceptsDrop(*data)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    command([this, data] { m_core->files().dropProject(*data); });
}
