#include "ViewLayout.h"

#include <gtest/gtest.h>

TEST(ViewLayout, splitsTheStartWindowIntoItsFourViews) {
    // 688-pixel main panel, 160-pixel tool panel, 413-pixel view panels.
    const ViewLayout layout = resizeViews(688, 160, 413, 413);
    EXPECT_EQ(layout.leftViewsWidth, 262);
    EXPECT_EQ(layout.view0Height, 205);
    EXPECT_EQ(layout.view1Height, 205);
}

TEST(ViewLayout, roundsOddRemaindersDownAndTowardZero) {
    struct Case {
        int32_t main, tool, left, right;
        int32_t width, h0, h1;
    };
    const Case cases[] = {
        {689, 160, 414, 412, 262, 205, 204}, // odd remainders lose a pixel
        {1280, 160, 700, 700, 558, 348, 348}, {164, 160, 3, 3, 0, 0, 0}, // nothing left over
        {163, 160, 2, 1, 0, 0, -1},    // -1 div 2 = 0, -2 div 2 = -1
        {100, 160, 0, 0, -32, -1, -1}, // tool panel wider than the window
    };
    for (const Case& c : cases) {
        const ViewLayout layout = resizeViews(c.main, c.tool, c.left, c.right);
        EXPECT_EQ(layout.leftViewsWidth, c.width) << c.main;
        EXPECT_EQ(layout.view0Height, c.h0) << c.left;
        EXPECT_EQ(layout.view1Height, c.h1) << c.right;
    }
}
