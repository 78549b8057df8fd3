/*
 * Keeps a widget-sized QImage between paints and turns Qt's mouse, wheel and resize events into
 * calls of the owner's callbacks, each of which may be left unset. The image is remade in
 * paintEvent alone, so after a resize image() keeps its old size until the next paint.
 */
#include "PaintBox.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

// Leaves button untouched on false, so callers may read it only after true.
bool toMouseButton(Qt::MouseButton qtButton, MouseButton& button) {
    switch (qtButton) {
    case Qt::LeftButton:
        button = MouseButton::Left;
        return true;
    case Qt::RightButton:
        button = MouseButton::Right;
        return true;
    case Qt::MiddleButton:
        button = MouseButton::Middle;
        return true;
    default:
        return false;
    }
}

PaintBox::PaintBox(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setMinimumSize(0, 0);
}

void PaintBox::paintEvent(QPaintEvent*) {
    if (m_image.size() != size()) {
        m_image = QImage(size(), QImage::Format_RGB32);
        m_image.fill(palette().color(QPalette::Button));
    }
    if (onPaint && !m_image.isNull()) {
        onPaint(m_image);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

void PaintBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (onResize) {
        onResize();
    }
}

void PaintBox::mousePressEvent(QMouseEvent* event) {
    MouseButton button;
    if (onMouseDown && toMouseButton(event->button(), button)) {
        const QPoint at = event->position().toPoint();
        onMouseDown(button, at.x(), at.y());
    }
}

void PaintBox::mouseMoveEvent(QMouseEvent* event) {
    if (onMouseMove) {
        const QPoint at = event->position().toPoint();
        onMouseMove(at.x(), at.y());
    }
}

void PaintBox::mouseReleaseEvent(QMouseEvent* event) {
    MouseButton button;
    if (onMouseUp && toMouseButton(event->button(), button)) {
        const QPoint at = event->position().toPoint();
        onMouseUp(button, at.x(), at.y());
    }
    // On a release, buttons() no longer counts the released button, so NoButton means that no
    // other one is held.
    if (event->button() == Qt::RightButton && event->buttons() == Qt::NoButton && popupMenu) {
        popupMenu->popup(event->globalPosition().toPoint());
    }
}

void PaintBox::wheelEvent(QWheelEvent* event) {
    if (!onWheel) {
        QWidget::wheelEvent(event);
        return;
    }
    const QPoint angle = event->angleDelta();
    // Three turns of 50 add up to 150: one notch of 120, with 30 left over. Downwards, -150 gives
    // -1 and leaves -30, since the division truncates toward zero.
    m_wheelRest += angle.y() != 0 ? angle.y() : angle.x();
    const int notches = m_wheelRest / QWheelEvent::DefaultDeltasPerStep;
    m_wheelRest -= notches * QWheelEvent::DefaultDeltasPerStep;
    event->accept();
    if (notches != 0) {
        onWheel(notches);
    }
}
