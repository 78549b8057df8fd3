#pragma once

// How every layer numbers the slice views: one index, 0..2, the axis the view
// looks along (its TVoxelView::Orient).
//
//   view  looks along  across (U)  up (V)  paint box
//     0        X           Y         Z       View1
//     1        Y           X         Z       View2
//     2        Z           X         Y       View3
//
// TVoxelSection::Views and Viewport, the box tool's outlines and pointer
// shapes, and every editor command that takes a view use this index. The
// paint box View0 shows the preview, not a slice view. A view's direction
// number (TVoxelView::GetViewNum, 0..5) says which way along its axis it
// looks; it is not a view index.

inline constexpr int kSliceViews = 3;
