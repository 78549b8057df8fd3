#pragma once

// Which z of one (X, Y) column hold a used cell: bit z % 64 of word z / 64,
// z 0..255. The section keeps one per column beside its cells
// (VoxelSection::usedMasks); the normal estimate works on them alone.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

using ColumnMask = std::array<uint64_t, 4>;

// Bit z + s moves to z (0 < s < 64).
inline ColumnMask shiftDown(const ColumnMask& m, int s) {
    ColumnMask out{};
    for (int i = 0; i < 4; ++i) {
        out[i] = m[i] >> s;
        if (i + 1 < 4) {
            out[i] |= m[i + 1] << (64 - s);
        }
    }
    return out;
}

// Bit z - s moves to z (0 < s < 64).
inline ColumnMask shiftUp(const ColumnMask& m, int s) {
    ColumnMask out{};
    for (int i = 3; i >= 0; --i) {
        out[i] = m[i] << s;
        if (i > 0) {
            out[i] |= m[i - 1] >> (64 - s);
        }
    }
    return out;
}

// Whether the bit of z (0..255) is set.
inline bool hasBit(const ColumnMask& m, int z) {
    return (m[static_cast<std::size_t>(z >> 6)] >> (z & 63)) & 1u;
}

inline ColumnMask invert(const ColumnMask& m) {
    return {~m[0], ~m[1], ~m[2], ~m[3]};
}

inline bool isZero(const ColumnMask& m) {
    return (m[0] | m[1] | m[2] | m[3]) == 0;
}

// The lowest z >= from whose bit is set, or 256.
inline int nextSet(const ColumnMask& m, int from) {
    if (from >= 256) {
        return 256;
    }
    int i = from >> 6;
    uint64_t bits = m[i] & (~uint64_t{0} << (from & 63));
    while (bits == 0) {
        if (++i == 4) {
            return 256;
        }
        bits = m[i];
    }
    return 64 * i + std::countr_zero(bits);
}

// The bits of z 0..count - 1 (none for count 0 or less, all from 256 on).
inline ColumnMask lowBits(int count) {
    ColumnMask mask{};
    for (int w = 0; w < 4; ++w) {
        const int n = std::clamp(count - 64 * w, 0, 64);
        mask[static_cast<std::size_t>(w)] = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
    }
    return mask;
}

// Sets the bits of z0..z0 + count - 1 (all within 0..255).
inline void setBits(ColumnMask& m, int z0, int count) {
    int z = z0;
    const int end = z0 + count;
    while (z < end) {
        const int word = z >> 6;
        const int low = z & 63;
        const int high = std::min(end - 64 * word, 64); // one past the last bit in this word
        const uint64_t upTo = high == 64 ? ~uint64_t{0} : (uint64_t{1} << high) - 1;
        m[static_cast<std::size_t>(word)] |= upTo & (~uint64_t{0} << low);
        z = 64 * word + high;
    }
}
