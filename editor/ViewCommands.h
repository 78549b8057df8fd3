#pragma once

// Zoom, scroll and slices of the three slice views (view index 0, 1, 2).

#include "ViewNavigation.h"

#include <cstdint>
#include <optional>

class EditorCore;
struct SliceViewport;

class ViewCommands {
public:
    explicit ViewCommands(EditorCore& core) : m_core(core) {}

    // Each view's paint box size in pixels, for clamping and fitting; the
    // view's image is clamped to it at once.
    void setViewBoxSize(int view, int32_t width, int32_t height);
    // Zoom steps (positive: larger) about the view's pixel (x, y).
    void zoomView(int view, int steps, int32_t x, int32_t y);
    // The image moved by (dx, dy) pixels.
    void scrollView(int view, int32_t dx, int32_t dy);
    // The whole grid into the view (fitViews: into every view).
    void fitView(int view);
    void fitViews();
    // steps > 0 deeper into the model, < 0 back towards the outermost slice.
    void stepSlice(int view, int steps);
    // Back to the outermost slice.
    void resetSlice(int view);
    // The slice (cell index on the view's axis) a view shows while it is not
    // at its outermost one; nothing there.
    std::optional<int32_t> shownSlice(int view) const;
    const SliceViewport& viewport(int view) const;
    // The sign that part of the view's image lies outside its box; none while
    // not editable or where the image fits.
    ScrollThumbs scrollThumbs(int view) const;

private:
    EditorCore& m_core;
};
