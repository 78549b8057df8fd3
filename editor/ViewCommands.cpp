// The editor's commands that move the slice views: zoom, scroll, fit and
// slices. None of them changes the project.

#include "EditorCore.h"

namespace {

// The commands test raw view numbers here before indexing Viewport; ViewNavigation would instead
// clamp a wrong index to a neighbouring view.
bool isSliceView(int view) {
    return view >= 0 && view < kSliceViews;
}

} // namespace

void ViewCommands::setViewBoxSize(int view, int32_t width, int32_t height) {
    if (!isSliceView(view))
        return;
    // Stored even while nothing is editable, so that a later clamp or fit already knows the box.
    m_core.m_navigation.setBoxSize(view, width, height);
    // The image keeps within reach of the new size: at the top left once it fits.
    if (m_core.m_editable) {
        SliceViewport& viewport = m_core.m_currentSection->Viewport[static_cast<std::size_t>(view)];
        viewport =
            clampedViewport(viewport, m_core.m_navigation.extent(*m_core.m_currentSection, view));
    }
}

// A wrong index reads view 0, so there is a viewport to refer to. Editability is not checked here:
// the current section must exist.
const SliceViewport& ViewCommands::viewport(int view) const {
    return m_core.m_currentSection
        ->Viewport[static_cast<std::size_t>(isSliceView(view) ? view : 0)];
}

ScrollThumbs ViewCommands::scrollThumbs(int view) const {
    if (!m_core.m_editable || !isSliceView(view))
        return {};
    // The leading :: selects the free function; without it the name would find this member.
    return ::scrollThumbs(viewport(view),
                          m_core.m_navigation.extent(*m_core.m_currentSection, view));
}

void ViewCommands::zoomView(int view, int steps, int32_t x, int32_t y) {
    if (!m_core.m_editable || !isSliceView(view))
        return;
    SliceViewport& viewport = m_core.m_currentSection->Viewport[static_cast<std::size_t>(view)];
    // zoomedAbout reads the old viewport by reference but returns a new value, so the result can
    // be assigned over its own argument.
    viewport = zoomedAbout(viewport, steppedZoom(viewport.Zoom, steps), x, y,
                           m_core.m_navigation.extent(*m_core.m_currentSection, view));
    // Sent even when clamping left the viewport as it was. Zoom, scroll and fit alter only the
    // viewport and so just notify, while the slice commands call refreshViews.
    m_core.notify(EditorChange::Views);
}

void ViewCommands::scrollView(int view, int32_t dx, int32_t dy) {
    if (!m_core.m_editable || !isSliceView(view))
        return;
    SliceViewport& viewport = m_core.m_currentSection->Viewport[static_cast<std::size_t>(view)];
    viewport =
        scrolledBy(viewport, dx, dy, m_core.m_navigation.extent(*m_core.m_currentSection, view));
    m_core.notify(EditorChange::Views);
}

void ViewCommands::fitView(int view) {
    if (!m_core.m_editable || !isSliceView(view))
        return;
    m_core.m_currentSection->Viewport[static_cast<std::size_t>(view)] =
        fittedViewport(m_core.m_navigation.extent(*m_core.m_currentSection, view));
    m_core.notify(EditorChange::Views);
}

void ViewCommands::fitViews() {
    // Each view goes through fitView's own checks and sends its own notification.
    for (int view = 0; view < kSliceViews; ++view)
        fitView(view);
}

void ViewCommands::stepSlice(int view, int steps) {
    if (!m_core.m_editable || !isSliceView(view))
        return;
    // False at either end of the axis, so stepping on past the last slice causes no refresh.
    if (m_core.m_navigation.stepSlice(*m_core.m_currentSection, view, steps))
        m_core.refreshViews();
}

void ViewCommands::resetSlice(int view) {
    if (!m_core.m_editable || !isSliceView(view))
        return;
    if (m_core.m_navigation.resetSlice(view))
        m_core.refreshViews();
}

std::optional<int32_t> ViewCommands::shownSlice(int view) const {
    // On an axis one cell long the only slice is also the outermost, so the result there is always
    // empty.
    if (!m_core.m_editable || !isSliceView(view) ||
        m_core.m_navigation.atOutermostSlice(*m_core.m_currentSection, view))
        return std::nullopt;
    return m_core.m_navigation.slice(*m_core.m_currentSection, view);
}
