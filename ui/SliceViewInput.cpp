/*
 * Turns the wheel, hover, middle-button drags and Ctrl+left gestures of the three view widgets
 * into commands on the editor core. eventFilter finds the view an event belongs to and hands it to
 * a helper; returning true hides the event from the widget, returning false lets it through.
 * Scrolling, zooming, slice steps and pointer events go through m_run. Between events the state is
 * a few view indices, with -1 for none, plus the held press, the last pan position and the wheel's
 * remainder.
 */
#include "SliceViewInput.h"

#include "EditorCore.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

SliceViewInput::SliceViewInput(EditorCore& core, const std::array<QWidget*, 3>& views, Run run,
                               QObject* parent)
    : QObject(parent), m_core(core), m_views(views), m_run(std::move(run)) {
    // A Resize event reports only later changes, so the sizes the widgets already have are passed
    // on here.
    for (int view = 0; view < kSliceViews; ++view) {
        m_views[static_cast<std::size_t>(view)]->installEventFilter(this);
        const QWidget* box = m_views[static_cast<std::size_t>(view)];
        m_core.views().setViewBoxSize(view, box->width(), box->height());
    }
}

int SliceViewInput::viewIndexOf(QObject* watched) const {
    for (int view = 0; view < kSliceViews; ++view)
        if (m_views[static_cast<std::size_t>(view)] == watched)
            return view;
    return -1;
}

// Fine wheels send parts of a step, which add up here. With 120 per step, three deltas of 50
// return 0, 0 and 1 and leave 30. Division truncates towards zero, so turning the other way
// mirrors this: -150 gives -1 and leaves -30. The remainder is shared by all views and by zooming
// and slice steps.
int SliceViewInput::notches(int delta) {
    m_wheelRest += delta;
    const int whole = m_wheelRest / QWheelEvent::DefaultDeltasPerStep;
    m_wheelRest -= whole * QWheelEvent::DefaultDeltasPerStep;
    return whole;
}

bool SliceViewInput::wheel(int view, QEvent* event) {
    auto* turn = static_cast<QWheelEvent*>(event);
    // Some platforms turn a vertical wheel with Alt or Shift into a horizontal one.
    const QPoint angle = turn->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    const Qt::KeyboardModifiers modifiers = turn->modifiers();
    const QPoint at = turn->position().toPoint();
    if (onPointerWorks)
        onPointerWorks();
    if (modifiers & Qt::ControlModifier) {
        const int steps = notches(delta);
        if (steps != 0)
            m_run([&] { m_core.views().zoomView(view, steps, at.x(), at.y()); });
    } else if (modifiers & Qt::AltModifier) {
        const int steps = notches(delta);
        if (steps != 0)
            m_run([&] { m_core.views().stepSlice(view, steps); });
    } else {
        // Multiplying first keeps small deltas: 15 gives 15 * 40 / 120 = 5 pixels, where dividing
        // first would give 0.
        const int pixels = delta * kScrollPerNotch / QWheelEvent::DefaultDeltasPerStep;
        // With no vertical part the delta came from x, so it scrolls sideways even without Shift.
        const bool sideways = (modifiers & Qt::ShiftModifier) || angle.y() == 0;
        m_run([&] {
            if (sideways)
                m_core.views().scrollView(view, pixels, 0);
            else
                m_core.views().scrollView(view, 0, pixels);
        });
    }
    event->accept();
    return true;
}

// A handle goes before onCtrlClick, since only the coming moves or release tell a drag from a
// click. When neither takes the press, false lets it reach the paint box.
bool SliceViewInput::ctrlPress(int view, QPoint at) {
    if (m_core.pointer().pressGrabsHandle(view, at.x(), at.y())) {
        m_held = HeldPress{view, at};
        return true;
    }
    if (onCtrlClick && onCtrlClick(view, at.x(), at.y())) {
        m_clickTaken = view;
        return true;
    }
    return false;
}

void SliceViewInput::pressHeld() {
    // Copied and cleared before the command runs, so that an event handled during it finds no held
    // press.
    const HeldPress held = m_held;
    m_held = HeldPress{};
    m_run([&] {
        m_core.pointer().pointerPressed(held.View, MouseButton::Left, held.At.x(), held.At.y());
    });
}

bool SliceViewInput::moveAfterHeldPress(int view, QPoint at, bool leftHeld) {
    if (m_held.View != view)
        return false;
    if (!leftHeld) { // the release went elsewhere
        m_held = HeldPress{};
        return false;
    }
    // With a drag distance of 10, a move by (4, 5) adds up to 9 and stays hidden, while (6, 4)
    // reaches 10 and starts the drag.
    if ((at - m_held.At).manhattanLength() < QApplication::startDragDistance())
        return true;
    // A drag: the box tool takes the press, and this move reaches the paint box.
    pressHeld();
    return false;
}

bool SliceViewInput::releaseAfterHeldPress(int view) {
    if (m_held.View != view)
        return false;
    // The click counts at the place of the press, not of the release. m_held is cleared only once
    // the click is taken, because pressHeld still has to read it otherwise.
    const HeldPress held = m_held;
    if (onCtrlClick && onCtrlClick(view, held.At.x(), held.At.y())) {
        m_held = HeldPress{};
        return true;
    }
    // No command takes the click: the box tool gets the press, then this release.
    pressHeld();
    return false;
}

bool SliceViewInput::eventFilter(QObject* watched, QEvent* event) {
    const int view = viewIndexOf(watched);
    if (view < 0)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize: {
        const QWidget* box = m_views[static_cast<std::size_t>(view)];
        m_core.views().setViewBoxSize(view, box->width(), box->height());
        break;
    }
    case QEvent::Enter:
        m_hovered = view;
        break;
    case QEvent::Leave:
        // Only this view's own hover is cleared, so a Leave that comes after another view's Enter
        // does not undo it.
        if (m_hovered == view)
            m_hovered = -1;
        m_run([&] { m_core.pointer().pointerLeft(view); });
        break;
    case QEvent::Wheel:
        m_hovered = view;
        return wheel(view, event);
    case QEvent::MouseButtonPress: {
        auto* press = static_cast<QMouseEvent*>(event);
        m_hovered = view;
        if (onPointerWorks)
            onPointerWorks();
        // The pan only notes its start; the press itself still goes on to the paint box.
        if (press->button() == Qt::MiddleButton) {
            m_panning = view;
            m_panFrom = press->position().toPoint();
        }
        if (press->button() == Qt::LeftButton && (press->modifiers() & Qt::ControlModifier) &&
            ctrlPress(view, press->position().toPoint()))
            return true;
        break;
    }
    case QEvent::MouseMove: {
        auto* move = static_cast<QMouseEvent*>(event);
        // The moves of a taken click are dropped first. Otherwise a held press decides, and may
        // send its delayed press before this move goes on.
        if (m_clickTaken == view || moveAfterHeldPress(view, move->position().toPoint(),
                                                       (move->buttons() & Qt::LeftButton) != 0))
            return true;
        m_hovered = view;
        // Each move scrolls by its distance from the previous one: x going 10, 13, 18 scrolls 3,
        // then 5. Testing the button as well stops the scrolling if the release was never seen
        // here.
        if (m_panning == view && (move->buttons() & Qt::MiddleButton)) {
            const QPoint at = move->position().toPoint();
            const QPoint by = at - m_panFrom;
            m_panFrom = at;
            m_run([&] { m_core.views().scrollView(view, by.x(), by.y()); });
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
            m_panning = -1;
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        // The release belonging to a taken press is hidden too and ends that gesture.
        if (m_clickTaken == view) {
            m_clickTaken = -1;
            return true;
        }
        return releaseAfterHeldPress(view);
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
