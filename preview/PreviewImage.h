#pragma once

#include "PaletteColours.h"

#include <cstdint>
#include <vector>

// An RGB picture of the preview, row by row from the top. Each pixel is
// 0xFFRRGGBB, the layout QImage::Format_RGB32 reads directly.
struct PreviewImage {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint32_t> Pixels; // Width * Height entries

    uint32_t pixel(int32_t X, int32_t Y) const {
        return Pixels[static_cast<std::size_t>(Y) * static_cast<std::size_t>(Width) +
                      static_cast<std::size_t>(X)];
    }
    Rgb rgb(int32_t X, int32_t Y) const {
        const uint32_t p = pixel(X, Y);
        return Rgb{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                   static_cast<uint8_t>(p)};
    }
    friend bool operator==(const PreviewImage&, const PreviewImage&) = default;
};

inline constexpr uint32_t packPixel(const Rgb& Colour) {
    return 0xFF000000u | (uint32_t(Colour.R) << 16) | (uint32_t(Colour.G) << 8) |
           uint32_t(Colour.B);
}

// Colour of the centre cross of the preview.
inline constexpr Rgb kCrossColour{98, 137, 224};
