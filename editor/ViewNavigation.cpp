/*
 * Works out zoom, offsets and slices for the slice views in integer arithmetic. Zooming and
 * scrolling first compute a tentative viewport and then pass it through clampedViewport, which
 * keeps the offset rule in one place; fittedViewport can skip that because offset 0 lies in every
 * range. ViewNavigation holds the box sizes and slice depths and supplies the ViewExtent the free
 * functions take. Depth counts from the outermost slice and becomes a cell index only on request,
 * against the size the section has then.
 */
#include "ViewNavigation.h"

#include <SliceView.h>

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace {

constexpr int32_t kZoomSteps[] = {1, 2, 3, 4, 6, 8, 12, 16};

// A wrong index lands on the nearest view instead of outside the arrays: -1 gives 0 and 7 gives 2.
std::size_t at(int view) {
    return static_cast<std::size_t>(std::clamp(view, 0, 2));
}

} // namespace

int32_t steppedZoom(int32_t zoom, int steps) {
    const int count = static_cast<int>(std::size(kZoomSteps));
    int index = 0;
    // Stops at the last step not above zoom. Zoom 5 stops at 4, so one step up gives 6 and one
    // step down gives 3.
    while (index + 1 < count && kZoomSteps[index + 1] <= zoom)
        ++index;
    return kZoomSteps[std::clamp(index + steps, 0, count - 1)];
}

void offsetRange(int32_t imagePixels, int32_t boxPixels, int32_t& low, int32_t& high) {
    // A 400-pixel image in a 300-pixel box gives low -100. In a 500-pixel box the difference of
    // 100 is cut to 0, which pins the offset at 0.
    low = std::min(boxPixels - imagePixels, 0);
    high = 0;
}

SliceViewport clampedViewport(SliceViewport viewport, const ViewExtent& extent) {
    // The zoom is clamped first because the offset ranges below depend on the image's size at that
    // zoom.
    const int32_t zoom = std::clamp(viewport.Zoom, kMinViewZoom, kMaxViewZoom);
    int32_t low = 0, high = 0;
    offsetRange(extent.ImageWidth * zoom, extent.BoxWidth, low, high);
    viewport.OffsetX = std::clamp(viewport.OffsetX, low, high);
    offsetRange(extent.ImageHeight * zoom, extent.BoxHeight, low, high);
    viewport.OffsetY = std::clamp(viewport.OffsetY, low, high);
    viewport.Zoom = zoom;
    return viewport;
}

SliceViewport zoomedAbout(const SliceViewport& viewport, int32_t zoom, int32_t x, int32_t y,
                          const ViewExtent& extent) {
    const int32_t from = std::max(viewport.Zoom, 1);
    const int32_t to = std::clamp(zoom, kMinViewZoom, kMaxViewZoom);
    // The image point under (x, y), in 1/from of a cell, keeps its place.
    const auto moved = [&](int32_t offset, int32_t pointer) {
        const int64_t image = static_cast<int64_t>(pointer) - offset;
        const int64_t scaled = image * to;
        // Rounded to the nearest pixel, halves away from zero.
        const int64_t rounded = (scaled >= 0 ? scaled + from / 2 : scaled - from / 2) / from;
        return static_cast<int32_t>(pointer - rounded);
    };
    SliceViewport result{moved(viewport.OffsetX, x), moved(viewport.OffsetY, y), to};
    return clampedViewport(result, extent);
}

SliceViewport scrolledBy(const SliceViewport& viewport, int32_t dx, int32_t dy,
                         const ViewExtent& extent) {
    SliceViewport result = viewport;
    result.OffsetX += dx;
    result.OffsetY += dy;
    return clampedViewport(result, extent);
}

SliceViewport fittedViewport(const ViewExtent& extent) {
    int32_t zoom = kMaxViewZoom;
    if (extent.ImageWidth > 0)
        zoom = std::min(zoom, extent.BoxWidth / extent.ImageWidth);
    if (extent.ImageHeight > 0)
        zoom = std::min(zoom, extent.BoxHeight / extent.ImageHeight);
    // A 40 by 60 image in a 300 by 200 box allows 7 across and 3 down, so the zoom is 3. An empty
    // box gives 0, raised here to 1; an axis without cells sets no limit.
    return SliceViewport{0, 0, std::max(zoom, kMinViewZoom)};
}

namespace {

// The thumb on one axis: the box shows image pixels -offset .. -offset + box
// of image; nothing when the image fits.
std::optional<ScrollThumb> thumbOnAxis(int64_t image, int64_t box, int64_t offset) {
    // Past this test image - box is above 0, which the divisions below rely on.
    if (image <= box || box <= 0)
        return std::nullopt;
    // The lower bound is cut to the box, since clamp needs its low end not above its high end when
    // the box is shorter than kMinScrollThumb.
    const int64_t length =
        std::clamp<int64_t>(box * box / image, std::min<int64_t>(kMinScrollThumb, box), box);
    const int64_t shown = std::clamp<int64_t>(-offset, 0, image - box);
    // The thumb's travel (box - length) stands for the scroll's (image - box).
    const int64_t start = (shown * (box - length) + (image - box) / 2) / (image - box);
    return ScrollThumb{static_cast<int32_t>(start), static_cast<int32_t>(length)};
}

} // namespace

ScrollThumbs scrollThumbs(const SliceViewport& viewport, const ViewExtent& extent) {
    const int64_t zoom = std::max(viewport.Zoom, 1);
    return ScrollThumbs{thumbOnAxis(extent.ImageWidth * zoom, extent.BoxWidth, viewport.OffsetX),
                        thumbOnAxis(extent.ImageHeight * zoom, extent.BoxHeight, viewport.OffsetY)};
}

// ---- ViewNavigation ---------------------------------------------------------------

void ViewNavigation::setBoxSize(int view, int32_t width, int32_t height) {
    m_boxes[at(view)] = {std::max(width, 0), std::max(height, 0)};
}

ViewExtent ViewNavigation::extent(const VoxelSection& section, int view) const {
    ViewExtent e;
    // Without an image the size stays 0, so clamping holds the offset at 0.
    if (const SliceView* image = section.Views[at(view)].get()) {
        e.ImageWidth = image->Width;
        e.ImageHeight = image->Height;
    }
    e.BoxWidth = m_boxes[at(view)][0];
    e.BoxHeight = m_boxes[at(view)][1];
    return e;
}

void ViewNavigation::reset(VoxelSection& section) {
    for (SliceViewport& viewport : section.Viewport)
        viewport = SliceViewport{0, 0, kDefaultViewZoom};
    m_depth.fill(0);
}

int32_t ViewNavigation::slice(const VoxelSection& section, int view) const {
    const int32_t size = section.axisSize(static_cast<int>(at(view)));
    // Size 10 and depth 3 give cell 6. A depth kept from a larger grid can exceed the axis: size 2
    // with depth 3 gives -2, clamped to 0.
    return std::clamp(size - 1 - m_depth[at(view)], 0, std::max(size - 1, 0));
}

bool ViewNavigation::atOutermostSlice(const VoxelSection& section, int view) const {
    return slice(section, view) == std::max(section.axisSize(static_cast<int>(at(view))) - 1, 0);
}

bool ViewNavigation::stepSlice(const VoxelSection& section, int view, int steps) {
    const int32_t size = section.axisSize(static_cast<int>(at(view)));
    // Starts from the stored depth, so one left over from a larger grid is pulled into range here,
    // and even a step of 0 can then report a change.
    const int32_t depth = std::clamp(m_depth[at(view)] + steps, 0, std::max(size - 1, 0));
    if (depth == m_depth[at(view)])
        return false;
    m_depth[at(view)] = depth;
    return true;
}

bool ViewNavigation::resetSlice(int view) {
    const bool changed = m_depth[at(view)] != 0;
    m_depth[at(view)] = 0;
    return changed;
}

void ViewNavigation::placeCursor(VoxelSection& section) const {
    section.setX(slice(section, 0));
    section.setY(slice(section, 1));
    section.setZ(slice(section, 2));
}

void ViewNavigation::cursorToLastCells(VoxelSection& section) {
    section.setX(section.Tailer.XSize);
    section.setY(section.Tailer.YSize);
    section.setZ(section.Tailer.ZSize);
}
