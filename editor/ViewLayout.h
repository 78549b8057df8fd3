#pragma once

#include <cstdint>

// Sizes of the view panels beside the tool column. The left view panel holds
// the 3-D preview above slice view 1; the right one slice view 0 above slice
// view 2. Between the tool panel and the left panel lies a 1-pixel splitter,
// between the two view panels a 3-pixel one, and under each upper view a
// 3-pixel splitter.
struct ViewLayout {
    int32_t leftViewsWidth = 0;
    int32_t view0Height = 0;
    int32_t view1Height = 0;
};

// resizeViews: integer division rounding toward zero, as the window lays
// itself out. The results are not clamped; a window too small
// for its tool panel gives negative sizes that the caller treats as zero.
ViewLayout resizeViews(int32_t mainPanelWidth, int32_t toolPanelWidth, int32_t leftViewsHeight,
                       int32_t rightViewsHeight);
