#include "VoxelRecords.h"

#include <bit>
#include <cstring>

namespace {

int32_t getInt32(const uint8_t* bytes) {
    const uint32_t value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                           static_cast<uint32_t>(bytes[2]) << 16 |
                           static_cast<uint32_t>(bytes[3]) << 24;
    return static_cast<int32_t>(value);
}

void putInt32(int32_t value, uint8_t* bytes) {
    const auto bits = static_cast<uint32_t>(value);
    bytes[0] = static_cast<uint8_t>(bits);
    bytes[1] = static_cast<uint8_t>(bits >> 8);
    bytes[2] = static_cast<uint8_t>(bits >> 16);
    bytes[3] = static_cast<uint8_t>(bits >> 24);
}

float getFloat(const uint8_t* bytes) {
    return std::bit_cast<float>(static_cast<uint32_t>(getInt32(bytes)));
}

void putFloat(float value, uint8_t* bytes) {
    putInt32(static_cast<int32_t>(std::bit_cast<uint32_t>(value)), bytes);
}

} // namespace

void readVoxelHeader(const uint8_t* bytes, TVoxelHeader& header) {
    std::memcpy(header.Magic, bytes, sizeof header.Magic);
    header.NumPalettes = getInt32(bytes + 16);
    header.NumSections = getInt32(bytes + 20);
    header.NumTailers = getInt32(bytes + 24);
    header.BodySize = getInt32(bytes + kBodySizeOffset);
    header.RemapStart = bytes[32];
    header.RemapEnd = bytes[33];
    std::memcpy(header.FilePalette, bytes + kFilePaletteOffset, sizeof header.FilePalette);
}

void writeVoxelHeader(const TVoxelHeader& header, uint8_t* bytes) {
    std::memcpy(bytes, header.Magic, sizeof header.Magic);
    putInt32(header.NumPalettes, bytes + 16);
    putInt32(header.NumSections, bytes + 20);
    putInt32(header.NumTailers, bytes + 24);
    putInt32(header.BodySize, bytes + kBodySizeOffset);
    bytes[32] = header.RemapStart;
    bytes[33] = header.RemapEnd;
    std::memcpy(bytes + kFilePaletteOffset, header.FilePalette, sizeof header.FilePalette);
}

void readSectionHeader(const uint8_t* bytes, TVoxelSectionHeader& header) {
    std::memcpy(header.Name, bytes, sizeof header.Name);
    header.Number = getInt32(bytes + 16);
    header.Spare1 = getInt32(bytes + 20);
    header.Spare2 = getInt32(bytes + 24);
}

void writeSectionHeader(const TVoxelSectionHeader& header, uint8_t* bytes) {
    std::memcpy(bytes, header.Name, sizeof header.Name);
    putInt32(header.Number, bytes + 16);
    putInt32(header.Spare1, bytes + 20);
    putInt32(header.Spare2, bytes + 24);
}

void readSectionTailer(const uint8_t* bytes, TVoxelSectionTailer& tailer) {
    tailer.SpanStartOfs = getInt32(bytes);
    tailer.SpanEndOfs = getInt32(bytes + 4);
    tailer.SpanDataOfs = getInt32(bytes + 8);
    tailer.Scale = getFloat(bytes + 12);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            tailer.Transform[row][column] = getFloat(bytes + 16 + 16 * row + 4 * column);
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        tailer.MinBounds[axis] = getFloat(bytes + 64 + 4 * axis);
        tailer.MaxBounds[axis] = getFloat(bytes + 76 + 4 * axis);
    }
    tailer.XSize = bytes[88];
    tailer.YSize = bytes[89];
    tailer.ZSize = bytes[90];
    tailer.NormalsType = bytes[91];
}

void writeSectionTailer(const TVoxelSectionTailer& tailer, uint8_t* bytes) {
    putInt32(tailer.SpanStartOfs, bytes);
    putInt32(tailer.SpanEndOfs, bytes + 4);
    putInt32(tailer.SpanDataOfs, bytes + 8);
    putFloat(tailer.Scale, bytes + 12);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            putFloat(tailer.Transform[row][column], bytes + 16 + 16 * row + 4 * column);
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        putFloat(tailer.MinBounds[axis], bytes + 64 + 4 * axis);
        putFloat(tailer.MaxBounds[axis], bytes + 76 + 4 * axis);
    }
    bytes[88] = tailer.XSize;
    bytes[89] = tailer.YSize;
    bytes[90] = tailer.ZSize;
    bytes[91] = tailer.NormalsType;
}
