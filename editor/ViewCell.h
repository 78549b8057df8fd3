#pragma once

// The image cell of a slice view under a pixel: the one mapping from the
// paint box's pixels to the view's cells, for every pointer path (the box
// tool, Pick Cube, the cell shown in the status bar).

#include <VoxelSection.h>

#include <cstdint>

// A cell of a view's image: column (across, left to right) and row (down).
// Pixels left of or above the image give negative cells.
struct ViewCell {
    int32_t Column = 0;
    int32_t Row = 0;
    friend bool operator==(const ViewCell&, const ViewCell&) = default;
};

// The cell under the view's pixel (x, y) through its viewport: the pixel's
// distance from the image's corner divided by the zoom, rounded towards minus
// infinity, so that the pixels just left of or above the image fall outside
// it rather than on its first column or row. A zoom below 1 counts as 1.
inline ViewCell viewCellAt(const SliceViewport& viewport, int32_t x, int32_t y) {
    const int64_t zoom = viewport.Zoom > 0 ? viewport.Zoom : 1;
    const auto floorDivide = [zoom](int64_t value) {
        const int64_t quotient = value / zoom;
        return static_cast<int32_t>((value % zoom != 0 && value < 0) ? quotient - 1 : quotient);
    };
    return {floorDivide(int64_t(x) - viewport.OffsetX), floorDivide(int64_t(y) - viewport.OffsetY)};
}
