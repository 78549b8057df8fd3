/*
 * Converts the three fixed-size VXL records between their bytes on disk and their structs. Each
 * read function has a write function with the same offsets, so a change to one side must be made
 * to the other as well. Nothing here checks lengths or values: the caller provides the full record
 * size, 802, 28 or 92 bytes, and judges the contents itself.
 */
#include "VoxelRecords.h"

#include "LittleEndian.h"

#include <cstring>

void readVoxelHeader(const uint8_t* bytes, VxlHeader& header) {
    std::memcpy(header.Magic, bytes, sizeof header.Magic);
    header.NumPalettes = readInt32LE(bytes + 16);
    header.NumSections = readInt32LE(bytes + 20);
    header.NumTailers = readInt32LE(bytes + 24);
    header.BodySize = readInt32LE(bytes + kBodySizeOffset);
    header.RemapStart = bytes[32];
    header.RemapEnd = bytes[33];
    // The palette runs from byte 34 to 34 + 768 = 802, the exact end of the record.
    std::memcpy(header.FilePalette, bytes + kFilePaletteOffset, sizeof header.FilePalette);
}

void writeVoxelHeader(const VxlHeader& header, uint8_t* bytes) {
    std::memcpy(bytes, header.Magic, sizeof header.Magic);
    writeInt32LE(header.NumPalettes, bytes + 16);
    writeInt32LE(header.NumSections, bytes + 20);
    writeInt32LE(header.NumTailers, bytes + 24);
    writeInt32LE(header.BodySize, bytes + kBodySizeOffset);
    bytes[32] = header.RemapStart;
    bytes[33] = header.RemapEnd;
    std::memcpy(bytes + kFilePaletteOffset, header.FilePalette, sizeof header.FilePalette);
}

void readSectionHeader(const uint8_t* bytes, SectionHeader& header) {
    // All 16 bytes are copied without looking for a terminator, so a name that fills the field has
    // none and must not be used as a C string.
    std::memcpy(header.Name, bytes, sizeof header.Name);
    header.Number = readInt32LE(bytes + 16);
    header.Spare1 = readInt32LE(bytes + 20);
    header.Spare2 = readInt32LE(bytes + 24);
}

void writeSectionHeader(const SectionHeader& header, uint8_t* bytes) {
    std::memcpy(bytes, header.Name, sizeof header.Name);
    writeInt32LE(header.Number, bytes + 16);
    writeInt32LE(header.Spare1, bytes + 20);
    writeInt32LE(header.Spare2, bytes + 24);
}

void readSectionTailer(const uint8_t* bytes, SectionTailer& tailer) {
    tailer.SpanStartOfs = readInt32LE(bytes);
    tailer.SpanEndOfs = readInt32LE(bytes + 4);
    tailer.SpanDataOfs = readInt32LE(bytes + 8);
    tailer.Scale = readFloatLE(bytes + 12);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            // A row takes 4 * 4 = 16 bytes. Row 1, column 2 is at 16 + 16 + 8 = 40, and the last
            // real, at 60, ends at 64 where the bounds begin.
            tailer.Transform[row][column] = readFloatLE(bytes + 16 + 16 * row + 4 * column);
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        // The bounds are two separate triples, not interleaved pairs: for Z the minimum is at 64 +
        // 8 = 72 and the maximum at 76 + 8 = 84.
        tailer.MinBounds[axis] = readFloatLE(bytes + 64 + 4 * axis);
        tailer.MaxBounds[axis] = readFloatLE(bytes + 76 + 4 * axis);
    }
    tailer.XSize = bytes[88];
    tailer.YSize = bytes[89];
    tailer.ZSize = bytes[90];
    tailer.NormalsType = bytes[91];
}

void writeSectionTailer(const SectionTailer& tailer, uint8_t* bytes) {
    writeInt32LE(tailer.SpanStartOfs, bytes);
    writeInt32LE(tailer.SpanEndOfs, bytes + 4);
    writeInt32LE(tailer.SpanDataOfs, bytes + 8);
    writeFloatLE(tailer.Scale, bytes + 12);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            writeFloatLE(tailer.Transform[row][column], bytes + 16 + 16 * row + 4 * column);
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        writeFloatLE(tailer.MinBounds[axis], bytes + 64 + 4 * axis);
        writeFloatLE(tailer.MaxBounds[axis], bytes + 76 + 4 * axis);
    }
    bytes[88] = tailer.XSize;
    bytes[89] = tailer.YSize;
    bytes[90] = tailer.ZSize;
    bytes[91] = tailer.NormalsType;
}
