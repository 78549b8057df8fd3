#pragma once

// Zoom, scroll, fit and slices of the three slice views, on plain data.
//
// A view's viewport (SliceViewport: offset of the image's top-left corner in the
// paint box, and pixels per cell) decides where its image is painted and
// which cell lies under the pointer, so everything that maps the pointer
// follows it. After New and Open every view is at kDefaultViewZoom with no
// offset (its home position), and its slice at the outermost one.
//
// Clamping keeps the whole image reachable and never lets it leave the box:
// an image wider than its box can be scrolled until either edge meets the
// box's edge; a narrower one stays at the box's left edge (offset 0), where
// New and Open put it. The same holds for heights and the top edge, so an
// image smaller than its box always lies at the box's top left, whatever the
// zoom and wherever the pointer was.
//
// A view's slice is where its rays start: view index k looks along axis k,
// from the last cell towards 0 (the direction every view has after New and
// Open). Deeper slices cut the model open; the outermost slice (size - 1) is
// part of the home position.

#include <VoxelSection.h>

#include <array>
#include <cstdint>
#include <optional>

inline constexpr int32_t kMinViewZoom = 1;
inline constexpr int32_t kMaxViewZoom = 16;
inline constexpr int32_t kDefaultViewZoom = 4;

// A view's image (cells) and the paint box it is shown in (pixels).
struct ViewExtent {
    int32_t ImageWidth = 0;
    int32_t ImageHeight = 0;
    int32_t BoxWidth = 0;
    int32_t BoxHeight = 0;
};

// The zoom steps steps away from zoom through 1, 2, 3, 4, 6, 8, 12, 16
// (positive: larger); a zoom between steps counts from the step below it.
int32_t steppedZoom(int32_t zoom, int steps);

// The offset range on one axis for an image of imagePixels in a box of
// boxPixels, as [low, high]: [boxPixels - imagePixels, 0] for a larger
// image, [0, 0] for one that fits.
void offsetRange(int32_t imagePixels, int32_t boxPixels, int32_t& low, int32_t& high);

// The viewport moved into its range.
SliceViewport clampedViewport(SliceViewport viewport, const ViewExtent& extent);
// Zoom (clamped to 1..16) about the box pixel (x, y): the image point under
// it stays there as far as the clamping allows (on an axis where the image
// fits the box, at offset 0).
SliceViewport zoomedAbout(const SliceViewport& viewport, int32_t zoom, int32_t x, int32_t y,
                          const ViewExtent& extent);
// The image moved by (dx, dy) pixels, clamped.
SliceViewport scrolledBy(const SliceViewport& viewport, int32_t dx, int32_t dy,
                         const ViewExtent& extent);
// The largest zoom 1..16 at which the whole image fits the box, at offset 0
// (zoom 1 when even that does not fit).
SliceViewport fittedViewport(const ViewExtent& extent);

// The plain sign that part of a view's image lies outside its box: along
// the box's bottom edge (horizontal) or right edge (vertical), a thumb whose
// place and length in box pixels show which part of the image is in view,
// as a scroll bar's thumb does. Only an axis on which the image is larger
// than the box has one, so a view whose whole image fits shows none.
struct ScrollThumb {
    int32_t Start = 0;
    int32_t Length = 0;
    friend bool operator==(const ScrollThumb&, const ScrollThumb&) = default;
};
struct ScrollThumbs {
    std::optional<ScrollThumb> Horizontal;
    std::optional<ScrollThumb> Vertical;
};
// The shortest thumb, so that it stays visible on a very large image.
inline constexpr int32_t kMinScrollThumb = 12;
ScrollThumbs scrollThumbs(const SliceViewport& viewport, const ViewExtent& extent);

// The state of the three views' navigation kept beside the section: their
// paint boxes' sizes and their slices.
class ViewNavigation {
public:
    void setBoxSize(int view, int32_t width, int32_t height);
    ViewExtent extent(const VoxelSection& section, int view) const;

    // Back to the home position: every viewport at zoom 4 with no offset,
    // every slice the outermost.
    void reset(VoxelSection& section);

    // The slice view shows: a cell index on its axis, 0..size-1.
    int32_t slice(const VoxelSection& section, int view) const;
    // Whether the view shows its outermost slice.
    bool atOutermostSlice(const VoxelSection& section, int view) const;
    // steps > 0 deeper (towards cell 0), < 0 shallower, clamped; false when
    // nothing changed.
    bool stepSlice(const VoxelSection& section, int view, int steps);
    bool resetSlice(int view);
    // Puts the section's cursor on every view's slice (before the views'
    // images are rebuilt).
    void placeCursor(VoxelSection& section) const;
    // Puts the section's cursor on the last cell of every axis, whatever the
    // views' slices (after a load, after a rebuild and before a paint).
    static void cursorToLastCells(VoxelSection& section);

private:
    std::array<std::array<int32_t, 2>, kSliceViews> m_boxes{};
    // How many slices each view lies below its outermost one.
    std::array<int32_t, kSliceViews> m_depth{};
};
