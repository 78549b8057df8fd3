#pragma once

// Whole numbers and reals as the file formats store them: little-endian,
// whatever the host's byte order. Reals move as their bit patterns.

#include <bit>
#include <cstdint>

inline int32_t readInt32LE(const uint8_t* bytes) {
    const uint32_t value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                           static_cast<uint32_t>(bytes[2]) << 16 |
                           static_cast<uint32_t>(bytes[3]) << 24;
    return static_cast<int32_t>(value);
}

inline void writeInt32LE(int32_t value, uint8_t* bytes) {
    const auto bits = static_cast<uint32_t>(value);
    bytes[0] = static_cast<uint8_t>(bits);
    bytes[1] = static_cast<uint8_t>(bits >> 8);
    bytes[2] = static_cast<uint8_t>(bits >> 16);
    bytes[3] = static_cast<uint8_t>(bits >> 24);
}

inline float readFloatLE(const uint8_t* bytes) {
    return std::bit_cast<float>(static_cast<uint32_t>(readInt32LE(bytes)));
}

inline void writeFloatLE(float value, uint8_t* bytes) {
    writeInt32LE(static_cast<int32_t>(std::bit_cast<uint32_t>(value)), bytes);
}
