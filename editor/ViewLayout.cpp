#include "ViewLayout.h"

namespace {
// Splitters: tool panel | 1 | left views | 3 | right views; 3 under each upper view.
constexpr int32_t kColumnSplitters = 1 + 3;
constexpr int32_t kRowSplitter = 3;
} // namespace

ViewLayout resizeViews(int32_t mainPanelWidth, int32_t toolPanelWidth, int32_t leftViewsHeight,
                       int32_t rightViewsHeight) {
    ViewLayout layout;
    layout.leftViewsWidth = (mainPanelWidth - toolPanelWidth - kColumnSplitters) / 2;
    layout.view0Height = (leftViewsHeight - kRowSplitter) / 2;
    layout.view1Height = (rightViewsHeight - kRowSplitter) / 2;
    return layout;
}
