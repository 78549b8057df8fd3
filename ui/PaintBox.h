#pragma once

#include "MouseButton.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QMenu;

// A drawing surface: paints an off-screen image that its owner fills, and
// hands mouse presses, moves and releases on as (button, pixel x, y). Qt
// keeps the moves and the release of a gesture with the box where the press
// happened, even when the pointer leaves it. A right-button release (with no
// other button held) opens the box's pop-up menu after the release has been
// handed on.
class PaintBox : public QWidget {
    Q_OBJECT
public:
    explicit PaintBox(const QString& name, QWidget* parent = nullptr);

    // Fills the image (the box's size) before it is shown.
    std::function<void(QImage&)> onPaint;
    std::function<void(MouseButton, int, int)> onMouseDown;
    std::function<void(int, int)> onMouseMove;
    std::function<void(MouseButton, int, int)> onMouseUp;
    std::function<void()> onResize;
    // Whole notches of the wheel (positive: away from the user), the rest
    // of a fine-grained turn kept for the next; without it the wheel goes to
    // the parent.
    std::function<void(int)> onWheel;

    QMenu* popupMenu = nullptr;

    // The image of the last paint.
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QImage m_image;
    int m_wheelRest = 0;
};

// The editor's name for a Qt button; false for buttons it does not know.
bool toMouseButton(Qt::MouseButton qtButton, MouseButton& button);
