// The editor's commands that move the slice views: zoom, scroll, fit and
// slices. None of them changes the project.

#include "EditorCore.h"

namespace {

// Every command here tests its view number with this before using it as an index into Viewport.
bool isSliceView(int view) {
    return view >= 0 && view < kSliceViews;
}

} // namespace

// The box size is stored even while nothing is editable, so it is known once a section is there.
// Only the clamping needs m_currentSection. No repaint is asked for here.
void EditorCore::setViewBoxSize(int view, int32_t width, int32_t height) {
    if (!isSliceView(view))
        return;
    m_navigation.setBoxSize(view, width, height);
    // The image keeps within reach of the new size: at the top left once it fits.
    if (m_editable) {
        SliceViewport& viewport = m_currentSection->Viewport[static_cast<std::size_t>(view)];
        viewport = clampedViewport(viewport, m_navigation.extent(*m_currentSection, view));
    }
}

// An out-of-range view falls back to view 0, since a reference must refer to something. There is
// no m_editable test, so the caller must make sure that m_currentSection is set.
const SliceViewport& EditorCore::viewport(int view) const {
    return m_currentSection->Viewport[static_cast<std::size_t>(isSliceView(view) ? view : 0)];
}

ScrollThumbs EditorCore::scrollThumbs(int view) const {
    if (!m_editable || !isSliceView(view))
        return {};
    // The leading :: picks the free function; without it the name would find this member, which
    // takes other arguments.
    return ::scrollThumbs(viewport(view), m_navigation.extent(*m_currentSection, view));
}

void EditorCore::zoomView(int view, int steps, int32_t x, int32_t y) {
    if (!m_editable || !isSliceView(view))
        return;
    SliceViewport& viewport = m_currentSection->Viewport[static_cast<std::size_t>(view)];
    // The new viewport is worked out from the old one and the point x, y, then stored in the
    // section itself, so each section keeps its own zoom and position.
    viewport = zoomedAbout(viewport, steppedZoom(viewport.Zoom, steps), x, y,
                           m_navigation.extent(*m_currentSection, view));
    notify(EditorChange::Views);
}

void EditorCore::scrollView(int view, int32_t dx, int32_t dy) {
    if (!m_editable || !isSliceView(view))
        return;
    SliceViewport& viewport = m_currentSection->Viewport[static_cast<std::size_t>(view)];
    viewport = scrolledBy(viewport, dx, dy, m_navigation.extent(*m_currentSection, view));
    notify(EditorChange::Views);
}

void EditorCore::fitView(int view) {
    if (!m_editable || !isSliceView(view))
        return;
    m_currentSection->Viewport[static_cast<std::size_t>(view)] =
        fittedViewport(m_navigation.extent(*m_currentSection, view));
    notify(EditorChange::Views);
}

// Needs no test of its own: fitView does nothing while not editable, and otherwise each view sends
// its own notification.
void EditorCore::fitViews() {
    for (int view = 0; view < kSliceViews; ++view)
        fitView(view);
}

void EditorCore::stepSlice(int view, int steps) {
    if (!m_editable || !isSliceView(view))
        return;
    // Unlike zoom and scroll, a new slice changes what the images contain, so refreshViews is
    // called rather than a bare notify, and only when the navigation reports that the slice moved.
    if (m_navigation.stepSlice(*m_currentSection, view, steps))
        refreshViews();
}

void EditorCore::resetSlice(int view) {
    if (!m_editable || !isSliceView(view))
        return;
    if (m_navigation.resetSlice(view))
        refreshViews();
}

// Empty has three causes: nothing editable, a bad view number, or a view at its outermost slice. A
// caller cannot tell them apart.
std::optional<int32_t> EditorCore::shownSlice(int view) const {
    if (!m_editable || !isSliceView(view) || m_navigation.atOutermostSlice(*m_currentSection, view))
        return std::nullopt;
    return m_navigation.slice(*m_currentSection, view);
}
