/*
 * Compares two rendered images for the preview tests and, on a mismatch, names the first differing
 * pixel in row order, so that a failed assertion tells where to look.
 */
#pragma once

#include "PreviewImage.h"

#include <gtest/gtest.h>

// Equal images, or where they first differ.
inline testing::AssertionResult sameImage(const PreviewImage& fast, const PreviewImage& slow) {
    if (fast.Width != slow.Width || fast.Height != slow.Height)
        return testing::AssertionFailure() << "size " << fast.Width << "x" << fast.Height
                                           << " against " << slow.Width << "x" << slow.Height;
    // Both sizes match by now, so one pair of bounds serves both images.
    for (int y = 0; y < fast.Height; ++y)
        for (int x = 0; x < fast.Width; ++x)
            if (fast.pixel(x, y) != slow.pixel(x, y))
                return testing::AssertionFailure()
                       << "pixel " << x << "," << y << ": " << std::hex << fast.pixel(x, y)
                       << " against " << slow.pixel(x, y);
    return testing::AssertionSuccess();
}
