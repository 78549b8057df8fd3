#pragma once

// The box tool of the slice views: press, move and release on (view index,
// image cell, button) draw a box, and once a box is defined they drag its
// handles. It keeps the corners, the box, the grabbed handle, the outline
// lists and the pointer shape over each paint box, and works on a bare
// section: only the section's views (orientation, direction, translation)
// and its tailer sizes are read.
//
// A box is inclusive on both ends: cells BoxMin..BoxMax of every axis.
// Views are numbered by the axis they look along (SliceViews.h).
//
// Drawing: a left press over the grid anchors Corner1 on the pressed cell
// (0 on the view's depth axis) and puts Corner2 on the last slice, so the
// box spans the whole depth; moves carry Corner2 in the view's plane; the
// release defines the box. Dragging: a left press on one of the nine handles
// of a defined box grabs it; moves drag it; the release ends the drag.

#include "BoxOutline.h"
#include "MouseButton.h"

#include "ViewCell.h"
#include <array>

#include <cstdint>

class VoxelSection;

// Inclusive corners of a box on the grid.
struct VoxelBox {
    int32_t MinX = 0, MinY = 0, MinZ = 0;
    int32_t MaxX = 0, MaxY = 0, MaxZ = 0;
    friend bool operator==(const VoxelBox&, const VoxelBox&) = default;
};

// What an event did, for the caller's repaints and status bar.
struct BoxToolEffect {
    bool Handled = false;         // the event reached the tool's state
    bool OutlinesChanged = false; // the box moved: the views are to be rebuilt
    bool StatusChanged = false;   // the pointer is over the grid: the status is due
    // The box the status gives its size of (when StatusChanged): the box as
    // the event's move left it, before a release puts its faces in order.
    VoxelBox StatusBox;
};

class BoxTool {
public:
    // Events of slice view view (0..2). A view without a slice image is
    // passed over.
    BoxToolEffect press(const VoxelSection& section, int view, ViewCell cell, MouseButton button);
    BoxToolEffect move(const VoxelSection& section, int view, ViewCell cell);
    BoxToolEffect release(const VoxelSection& section, int view, ViewCell cell);

    // Makes the box with corners (X1, Y1, Z1) and (X2, Y2, Z2), in either
    // order per axis, the defined box, as if drawn from the second corner to
    // the first, and outlines it in every view (selecting a cube).
    void setBox(int32_t X1, int32_t Y1, int32_t Z1, int32_t X2, int32_t Y2, int32_t Z2);
    // No box and no outline; the corners and the last box stay as they are.
    void dropBox();
    // dropBox and disarm, ends a drag and zeroes the box (New, Open).
    void reset();
    // Back to the arrow over every slice view.
    void resetPointers() { m_pointers.fill(PointerShape::Arrow); }
    // Forgets that a drawn box has been started (once a cube is made of it).
    void disarm() { m_started = false; }
    // Lets go of whatever is being dragged; the box stays as it is.
    void endDrag() { m_dragging = false; }

    // The handle of the defined box a left press on cell of view would grab
    // (None without a box, off the grid or off every handle).
    BoxHandle handleAt(const VoxelSection& section, int view, ViewCell cell) const;

    bool defined() const { return m_defined; }
    bool dragging() const { return m_dragging; }
    // A left press started a box since the tool was last reset or disarmed.
    bool started() const { return m_started; }
    const VoxelBox& box() const { return m_box; }
    BoxHandle grabbedHandle() const { return m_handle; }
    const BoxOutline& outlines() const { return m_outlines; }
    // The pointer shape over each slice view, by view index.
    PointerShape pointer(int view) const { return m_pointers[static_cast<std::size_t>(view)]; }
    const std::array<PointerShape, kSliceViews>& pointers() const { return m_pointers; }

private:
    struct Point {
        int32_t X = 0, Y = 0, Z = 0;
    };

    // The voxel under an image cell: clamped into the image or not, on the
    // cell's slice or at the view's depth origin.
    static Point voxelAt(const VoxelSection& section, int view, ViewCell cell, bool clampToImage,
                         bool withDepth);
    static bool inside(const VoxelSection& section, const Point& p);
    static bool hasView(const VoxelSection& section, int view);

    BoxToolEffect pressToDraw(const VoxelSection& section, int view, ViewCell cell,
                              MouseButton button);
    BoxToolEffect moveWhileDrawing(const VoxelSection& section, int view, ViewCell cell);
    BoxToolEffect releaseDrawing(const VoxelSection& section, int view, ViewCell cell);
    BoxToolEffect pressOnHandle(const VoxelSection& section, int view, ViewCell cell,
                                MouseButton button);
    BoxToolEffect dragHandle(const VoxelSection& section, int view, ViewCell cell);
    BoxToolEffect releaseHandle(const VoxelSection& section, int view, ViewCell cell);

    void moveCorner2InPlane(const VoxelSection& section, int view, const Point& p);
    void boxFromCorners();
    void outline(const Point& a, const Point& b);
    BoxRanges rangesFromCorners(int view) const;
    BoxRanges rangesFromBox(int view) const;
    void storeRanges(int view, const BoxRanges& ranges);
    // Handled, with the status due for the box as it is now.
    BoxToolEffect statusEffect(bool outlinesChanged) const;

    Point m_corner1;
    Point m_corner2;
    VoxelBox m_box;
    bool m_defined = false;
    bool m_dragging = false;
    bool m_started = false;
    BoxHandle m_handle = BoxHandle::None;
    BoxOutline m_outlines;
    std::array<PointerShape, kSliceViews> m_pointers{PointerShape::Arrow, PointerShape::Arrow,
                                                     PointerShape::Arrow};
};
