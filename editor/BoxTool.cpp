/*
 * Turns mouse events in the slice views into a voxel box, with its outlines, pointer shapes and
 * status. Until a box is defined, a press anchors one corner, moves pull the other and the release
 * defines the box. From then on a press picks a handle, and moves shift the faces it stands for.
 * The corners and the ordered box describe the same thing, so whatever changes one has to bring
 * the other into line, at the latest on release. Dropping the box leads back to drawing.
 */
#include "BoxTool.h"

#include <SliceView.h>
#include <VoxelSection.h>

#include <algorithm>

namespace {

// Returns a reference so that the caller can write the chosen axis; any axis other than 0 or 1
// means z.
int32_t& axisOf(int axis, int32_t& x, int32_t& y, int32_t& z) {
    return axis == 0 ? x : axis == 1 ? y : z;
}

} // namespace

// ---- Geometry -----------------------------------------------------------------

bool BoxTool::hasView(const VoxelSection& section, int view) {
    // The range is tested first, so a bad view number never indexes the array. The other methods
    // rely on this check before they use a view.
    return view >= 0 && view < kSliceViews &&
           section.Views[static_cast<std::size_t>(view)] != nullptr;
}

// The view must exist. Without clamping, a cell off the image may give a voxel outside the
// section, which is what callers test with inside; with clamping, the pointer sticks to the
// nearest edge.
BoxTool::Point BoxTool::voxelAt(const VoxelSection& section, int view, ViewCell cell,
                                bool clampToImage, bool withDepth) {
    const SliceView& image = *section.Views[static_cast<std::size_t>(view)];
    int32_t i = cell.Column;
    int32_t j = cell.Row;
    if (clampToImage) {
        // An empty image would give an upper bound of -1, below the lower one, which std::clamp
        // does not allow; max keeps it at 0.
        i = std::clamp(i, 0, std::max(image.Width - 1, 0));
        j = std::clamp(j, 0, std::max(image.Height - 1, 0));
    }
    Point p;
    if (withDepth)
        image.translateWithDepth(i, j, p.X, p.Y, p.Z);
    else
        image.translateNoDepth(i, j, p.X, p.Y, p.Z);
    return p;
}

bool BoxTool::inside(const VoxelSection& section, const Point& p) {
    const SectionTailer& tailer = section.Tailer;
    return p.X >= 0 && p.X < tailer.XSize && p.Y >= 0 && p.Y < tailer.YSize && p.Z >= 0 &&
           p.Z < tailer.ZSize;
}

// The corners may lie either way round on each axis: X of 9 and 4 gives MinX 4 and MaxX 9.
void BoxTool::boxFromCorners() {
    m_box.MinX = std::min(m_corner1.X, m_corner2.X),
    m_box.MaxX = std::max(m_corner1.X, m_corner2.X);
    m_box.MinY = std::min(m_corner1.Y, m_corner2.Y),
    m_box.MaxY = std::max(m_corner1.Y, m_corner2.Y);
    m_box.MinZ = std::min(m_corner1.Z, m_corner2.Z),
    m_box.MaxZ = std::max(m_corner1.Z, m_corner2.Z);
}

// Rebuilds the lists of all views, since a change made in one shows in the others. The corners may
// come in any order.
void BoxTool::outline(const Point& a, const Point& b) {
    for (int view = 0; view < kSliceViews; ++view)
        outlineBox(a.X, a.Y, a.Z, b.X, b.Y, b.Z, m_outlines[view], view);
}

// Leaves the depth axis alone, so the box keeps the depth it was given at the press; the point
// passed in carries no depth of its own.
void BoxTool::moveCorner2InPlane(const VoxelSection& section, int view, const Point& p) {
    const int depthAxis = section.Views[static_cast<std::size_t>(view)]->getOrient();
    if (depthAxis != 0)
        m_corner2.X = p.X;
    if (depthAxis != 1)
        m_corner2.Y = p.Y;
    if (depthAxis != 2)
        m_corner2.Z = p.Z;
}

BoxRanges BoxTool::rangesFromCorners(int view) const {
    int32_t u1 = 0, v1 = 0, u2 = 0, v2 = 0;
    inPlane(view, m_corner1.X, m_corner1.Y, m_corner1.Z, u1, v1);
    inPlane(view, m_corner2.X, m_corner2.Y, m_corner2.Z, u2, v2);
    return BoxRanges{std::min(u1, u2), std::max(u1, u2), std::min(v1, v2), std::max(v1, v2)};
}

// Unlike rangesFromCorners, this keeps the faces as stored, so during a drag a minimum can be
// above its maximum.
BoxRanges BoxTool::rangesFromBox(int view) const {
    BoxRanges ranges;
    inPlane(view, m_box.MinX, m_box.MinY, m_box.MinZ, ranges.MinU, ranges.MinV);
    inPlane(view, m_box.MaxX, m_box.MaxY, m_box.MaxZ, ranges.MaxU, ranges.MaxV);
    return ranges;
}

// The reverse of rangesFromBox: the two faces along the view's depth are not touched, and crossed
// ranges are stored as they are.
void BoxTool::storeRanges(int view, const BoxRanges& r) {
    switch (view) {
    case 0:
        m_box.MinY = r.MinU, m_box.MaxY = r.MaxU, m_box.MinZ = r.MinV, m_box.MaxZ = r.MaxV;
        break;
    case 1:
        m_box.MinX = r.MinU, m_box.MaxX = r.MaxU, m_box.MinZ = r.MinV, m_box.MaxZ = r.MaxV;
        break;
    default:
        m_box.MinX = r.MinU, m_box.MaxX = r.MaxU, m_box.MinY = r.MinV, m_box.MaxY = r.MaxV;
        break;
    }
}

BoxToolEffect BoxTool::statusEffect(bool outlinesChanged) const {
    BoxToolEffect effect{true, outlinesChanged, true, {}};
    effect.StatusBox = m_box;
    return effect;
}

// ---- Events ----------------------------------------------------------------------

BoxToolEffect BoxTool::press(const VoxelSection& section, int view, ViewCell cell,
                             MouseButton button) {
    return m_defined ? pressOnHandle(section, view, cell, button)
                     : pressToDraw(section, view, cell, button);
}

BoxToolEffect BoxTool::move(const VoxelSection& section, int view, ViewCell cell) {
    // With a box defined but no drag under way, the move goes to moveWhileDrawing, which then only
    // updates the pointer shape and the status.
    return m_defined && m_dragging ? dragHandle(section, view, cell)
                                   : moveWhileDrawing(section, view, cell);
}

BoxToolEffect BoxTool::release(const VoxelSection& section, int view, ViewCell cell) {
    return m_defined && m_dragging ? releaseHandle(section, view, cell)
                                   : releaseDrawing(section, view, cell);
}

BoxToolEffect BoxTool::pressToDraw(const VoxelSection& section, int view, ViewCell cell,
                                   MouseButton button) {
    if (!hasView(section, view))
        return {};
    const int depthAxis = section.Views[static_cast<std::size_t>(view)]->getOrient();
    // The clamped cell, with 0 on the view's depth axis, anchors the box.
    m_corner2 = voxelAt(section, view, cell, true, true);
    // Depth 0 is the near end of the box. If the cell shows voxel (4, 7, 9) in view 2, the corners
    // become (4, 7, 0) and (4, 7, 9).
    axisOf(depthAxis, m_corner2.X, m_corner2.Y, m_corner2.Z) = 0;
    m_corner1 = m_corner2;
    // The moving corner starts on the last slice, so the box spans the depth.
    m_corner2 = voxelAt(section, view, cell, false, true);
    if (!inside(section, m_corner2) || button != MouseButton::Left)
        return {true, false, false, {}};
    m_dragging = true;
    m_started = true;
    // Runs a first move at once, so a click without any movement already has a box and an outline.
    return moveWhileDrawing(section, view, cell);
}

BoxToolEffect BoxTool::moveWhileDrawing(const VoxelSection& section, int view, ViewCell cell) {
    // Tested on the unclamped cell: a move off the section is ignored and the box keeps its last
    // extent.
    if (!hasView(section, view) || !inside(section, voxelAt(section, view, cell, false, true)))
        return {};
    if (m_dragging) {
        moveCorner2InPlane(section, view, voxelAt(section, view, cell, true, false));
        outline(m_corner1, m_corner2);
        boxFromCorners();
        return statusEffect(true);
    }
    if (m_defined) {
        const Point p = voxelAt(section, view, cell, false, true);
        int32_t u = 0, v = 0;
        inPlane(view, p.X, p.Y, p.Z, u, v);
        // The shape is kept per view and comes from the ordered corners, which match the box
        // whenever no handle is being dragged.
        m_pointers[static_cast<std::size_t>(view)] = handleCursor(u, v, rangesFromCorners(view));
    }
    return statusEffect(false);
}

BoxToolEffect BoxTool::releaseDrawing(const VoxelSection& section, int view, ViewCell cell) {
    if (!m_dragging || !hasView(section, view))
        return {};
    // A release off the image still ends the drawing: the cell is clamped to the edge, where a
    // move would be ignored.
    moveCorner2InPlane(section, view, voxelAt(section, view, cell, true, false));
    boxFromCorners();
    m_dragging = false;
    m_defined = true;
    return {true, true, false, {}};
}

BoxHandle BoxTool::handleAt(const VoxelSection& section, int view, ViewCell cell) const {
    if (!m_defined || !hasView(section, view) ||
        !inside(section, voxelAt(section, view, cell, false, true)))
        return BoxHandle::None;
    const Point p = voxelAt(section, view, cell, true, false);
    int32_t u = 0, v = 0;
    inPlane(view, p.X, p.Y, p.Z, u, v);
    // The leading colons are needed, since the member of the same name hides the free function.
    return ::handleAt(u, v, rangesFromBox(view));
}

BoxToolEffect BoxTool::pressOnHandle(const VoxelSection& section, int view, ViewCell cell,
                                     MouseButton button) {
    if (!hasView(section, view) || !inside(section, voxelAt(section, view, cell, false, true)))
        return {};
    // Chosen once per press and kept for the whole drag, so the handle doesn't change when a face
    // passes the opposite one.
    m_handle = handleAt(section, view, cell);
    if (button == MouseButton::Left && m_handle != BoxHandle::None) {
        m_dragging = true;
        return dragHandle(section, view, cell);
    }
    m_dragging = false;
    return {true, false, false, {}};
}

// Has no inside test, so a pointer that leaves the image goes on dragging along its edge.
BoxToolEffect BoxTool::dragHandle(const VoxelSection& section, int view, ViewCell cell) {
    if (!m_dragging || !m_defined || !hasView(section, view))
        return {};
    const Point p = voxelAt(section, view, cell, true, false);
    int32_t u = 0, v = 0;
    inPlane(view, p.X, p.Y, p.Z, u, v);
    BoxRanges ranges = rangesFromBox(view);
    dragBoxHandle(m_handle, u, v, ranges);
    storeRanges(view, ranges);
    outline(Point{m_box.MinX, m_box.MinY, m_box.MinZ}, Point{m_box.MaxX, m_box.MaxY, m_box.MaxZ});
    return statusEffect(true);
}

BoxToolEffect BoxTool::releaseHandle(const VoxelSection& section, int view, ViewCell cell) {
    if (!m_dragging || !hasView(section, view))
        return {};
    // The status keeps the box of this last move, faces not yet in order.
    BoxToolEffect effect = dragHandle(section, view, cell);
    // Passing the raw faces through the corners puts them in order. If MaxX was dragged to 3 past
    // MinX 5, the box holds 5..3 until boxFromCorners makes it 3..5.
    m_corner2 = Point{m_box.MinX, m_box.MinY, m_box.MinZ};
    m_corner1 = Point{m_box.MaxX, m_box.MaxY, m_box.MaxZ};
    boxFromCorners();
    m_dragging = false;
    effect.Handled = effect.OutlinesChanged = true;
    return effect;
}

// ---- Commands on the box ---------------------------------------------------------------

void BoxTool::setBox(int32_t X1, int32_t Y1, int32_t Z1, int32_t X2, int32_t Y2, int32_t Z2) {
    // From here on a press looks for a handle instead of drawing a new box. The two corners given
    // may be in any order.
    m_defined = true;
    m_corner2 = Point{X1, Y1, Z1};
    m_corner1 = Point{X2, Y2, Z2};
    boxFromCorners();
    outline(Point{m_box.MinX, m_box.MinY, m_box.MinZ}, Point{m_box.MaxX, m_box.MaxY, m_box.MaxZ});
}

// Clears only the flag and the outlines; the corners and box keep their old values, which the next
// drawing overwrites.
void BoxTool::dropBox() {
    m_defined = false;
    for (ViewOutline& list : m_outlines.Views)
        list.clear();
}

// Also ends a drag under way and zeroes the geometry, which dropBox leaves as it was.
void BoxTool::reset() {
    dropBox();
    m_dragging = false;
    m_started = false;
    m_handle = BoxHandle::None;
    m_corner1 = m_corner2 = Point{};
    m_box = VoxelBox{};
}
