#pragma once

// How every layer numbers the slice views: one index, 0..2, the axis the view
// looks along (its SliceView::Orient).
//
//   view  looks along  across (U)  up (V)  paint box
//     0        X           Y         Z       SliceAlongX
//     1        Y           X         Z       SliceAlongY
//     2        Z           X         Y       SliceAlongZ
//
// VoxelSection::Views and Viewport, the box tool's outlines and pointer
// shapes, and every editor command that takes a view use this index. The
// paint box PreviewBox shows the preview, not a slice view. A view's direction
// number (SliceView::directionNumber, 0..5) says which way along its axis it
// looks; it is not a view index.

// The views by the axis they look along. An index, so it converts to int
// where a view is counted over or indexes a view's record.
enum SliceViewIndex : int { kViewAlongX = 0, kViewAlongY = 1, kViewAlongZ = 2 };

inline constexpr int kSliceViews = 3;
