/*
 * Builds the complete bytes of a VXL with one section from a function that tells the colour of
 * each cell. encode() borrows the leading 830 bytes from the template, turns every column of cells
 * into runs along Z and closes with a Tailer. The caller chooses that Tailer: templateTailer() for
 * a grid that was never resized, resetTailer() for one that was.
 */
#pragma once

// A plain VXL encoder for tests, written straight from the file layout and
// independent of the model's writer: the editor's exports are compared with
// it byte for byte.

#include <TemplateVxl.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace reference {

// The members stand in the order in which encode() writes them, after the three section offsets.
struct Tailer {
    float scale = 0.0f;
    std::array<float, 12> transform{};
    std::array<float, 3> minBounds{};
    std::array<float, 3> maxBounds{};
};

// The template's tailer values (never resized).
inline Tailer templateTailer() {
    Tailer t;
    t.maxBounds = {10.0f, 10.0f, 10.0f};
    return t;
}

// The defaults a resize gives, from the sizes.
inline Tailer resetTailer(int x, int y, int z) {
    Tailer t;
    // The scale is given as a bit pattern and copied, so no rounding of a decimal constant can
    // change a byte of the output.
    const uint32_t bits = 0x3F55551D;
    std::memcpy(&t.scale, &bits, 4);
    t.transform = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    const int sizes[3] = {x, y, z};
    for (int k = 0; k < 3; ++k) {
        // Worked out in double and rounded to float once. With a scale of about 0.8333, a size of
        // 10 gives bounds of about 4.1667 and -4.1667.
        t.maxBounds[k] = static_cast<float>(sizes[k] / 2.0 * static_cast<double>(t.scale));
        t.minBounds[k] = 0.0f - t.maxBounds[k];
    }
    return t;
}

// Shifting gives little-endian bytes whatever the byte order of the machine.
inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline void putFloat(std::vector<uint8_t>& out, float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    put32(out, bits);
}

// colourAt(x, y, z) gives the colour of a used cell, or -1 for an empty one.
inline std::vector<uint8_t> encode(int xs, int ys, int zs, uint8_t normalsType, const Tailer& t,
                                   const std::function<int(int, int, int)>& colourAt) {
    const auto tmpl = templateVxl();
    std::vector<uint8_t> starts, ends, data;
    for (int y = 0; y < ys; ++y)
        for (int x = 0; x < xs; ++x) {
            bool any = false;
            for (int z = 0; z < zs; ++z)
                any = any || colourAt(x, y, z) >= 0;
            if (!any) {
                // A column without used cells has no data at all; this value in both tables marks
                // it.
                put32(starts, 0xFFFFFFFF);
                put32(ends, 0xFFFFFFFF);
                continue;
            }
            put32(starts, static_cast<uint32_t>(data.size()));
            int z = 0;
            int skip = 0;
            // Each run is written as skip, length, a colour and normal per cell, and the length
            // again. With zs = 5 and cells 1 and 2 used, the first part is 1, 2, c1, 0, c2, 0, 2.
            while (z < zs) {
                int run = 0;
                while (z + run < zs && colourAt(x, y, z + run) >= 0)
                    ++run;
                if (run == 0) {
                    ++skip;
                    ++z;
                    continue;
                }
                data.push_back(static_cast<uint8_t>(skip));
                data.push_back(static_cast<uint8_t>(run));
                for (int k = 0; k < run; ++k) {
                    data.push_back(static_cast<uint8_t>(colourAt(x, y, z + k)));
                    data.push_back(0); // normal
                }
                data.push_back(static_cast<uint8_t>(run));
                z += run;
                skip = 0;
            }
            // Empty cells above the last run need a part of their own with length 0, so that skips
            // and runs add up to zs. The example above ends with 2, 0, 0.
            if (skip > 0) {
                data.push_back(static_cast<uint8_t>(skip));
                data.push_back(0);
                data.push_back(0);
            }
            // The end offset points at the column's last byte, not behind it: the 10 bytes of the
            // example, starting at 0, end at 9.
            put32(ends, static_cast<uint32_t>(data.size() - 1));
        }
    std::vector<uint8_t> out(tmpl.begin(), tmpl.begin() + 830); // header + section header
    const uint32_t bodySize = static_cast<uint32_t>(starts.size() + ends.size() + data.size());
    // The body size depends on the cells, so the template's value at offset 28 is overwritten in
    // place, low byte first.
    for (int i = 0; i < 4; ++i)
        out[28 + i] = static_cast<uint8_t>(bodySize >> (8 * i));
    out.insert(out.end(), starts.begin(), starts.end());
    out.insert(out.end(), ends.begin(), ends.end());
    out.insert(out.end(), data.begin(), data.end());
    // Offsets of the three tables from the start of the body. A 10 x 10 grid has 400 bytes in each
    // of the first two, giving 0, 400 and 800.
    put32(out, 0);
    put32(out, static_cast<uint32_t>(starts.size()));
    put32(out, static_cast<uint32_t>(starts.size() + ends.size()));
    putFloat(out, t.scale);
    for (float f : t.transform)
        putFloat(out, f);
    for (float f : t.minBounds)
        putFloat(out, f);
    for (float f : t.maxBounds)
        putFloat(out, f);
    // Each size is stored in a single byte, so a grid can have at most 255 cells along an axis.
    out.push_back(static_cast<uint8_t>(xs));
    out.push_back(static_cast<uint8_t>(ys));
    out.push_back(static_cast<uint8_t>(zs));
    out.push_back(normalsType);
    return out;
}

} // namespace reference
