#include "ViewCell.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

struct PixelCase {
    SliceViewport Viewport;
    int32_t X, Y;
    ViewCell Expected;
};

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

} // namespace

// One mapping for every pointer path: rounded down, so the band of pixels
// left of or above the image (fewer than a zoom wide) lies outside it, and
// pixels far away never overflow.
TEST(ViewCell, pixelsMapToCellsRoundedDown) {
    const PixelCase cases[] = {
        {{0, 0, 1}, 0, 0, {0, 0}},
        {{10, 20, 4}, 10, 20, {0, 0}},
        {{10, 20, 4}, 13, 23, {0, 0}},
        {{10, 20, 4}, 14, 24, {1, 1}},
        {{10, 20, 4}, 9, 19, {-1, -1}}, // just left of and above the image
        {{10, 20, 4}, 6, 16, {-1, -1}},
        {{10, 20, 4}, 5, 15, {-2, -2}},
        {{10, 20, 4}, -1, -1, {-3, -6}},                  // negative pixels
        {{0, 0, 0}, -1, 5, {-1, 5}},                      // a zoom below 1 counts as 1
        {{0, 0, 3}, kMax, kMin, {715827882, -715827883}}, // far pixels
        {{-100, 100, 2}, kMax, kMin, {1073741873, -1073741874}},
    };
    for (const PixelCase& c : cases) {
        const ViewCell cell = viewCellAt(c.Viewport, c.X, c.Y);
        EXPECT_EQ(cell, c.Expected) << c.X << "," << c.Y << " offset " << c.Viewport.OffsetX << ","
                                    << c.Viewport.OffsetY << " zoom " << c.Viewport.Zoom;
    }
}
