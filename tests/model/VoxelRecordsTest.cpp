/*
 * Checks how the fixed-size header, section header and tailer of a voxel file turn into structs
 * and back. One test sends patterned bytes through each reader and its writer and compares the
 * result with the input, so a byte that is dropped or moved on one side shows up. That alone would
 * miss a reader and writer that agree on a wrong place, so the second test sets single bytes at
 * known offsets and looks at the named fields.
 */
#include "VoxelRecords.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>

namespace {

// Since 37 is odd, the values repeat only after 256 positions, so neighbouring bytes differ and a
// swap is seen. Seed 3 gives 3, 40, 77 and so on, wrapping modulo 256.
template <std::size_t N> std::array<uint8_t, N> patternBytes(uint8_t seed) {
    std::array<uint8_t, N> bytes{};
    for (std::size_t i = 0; i < N; ++i) {
        bytes[i] = static_cast<uint8_t>(seed + 37 * i);
    }
    return bytes;
}

} // namespace

TEST(VoxelRecords, everyRecordByteSurvivesReadAndWrite) {
    const auto header = patternBytes<kVoxelHeaderSize>(3);
    VxlHeader h;
    readVoxelHeader(header.data(), h);
    std::array<uint8_t, kVoxelHeaderSize> headerBack{};
    writeVoxelHeader(h, headerBack.data());
    EXPECT_EQ(headerBack, header);

    const auto sectionHeader = patternBytes<kSectionHeaderSize>(5);
    SectionHeader s;
    readSectionHeader(sectionHeader.data(), s);
    std::array<uint8_t, kSectionHeaderSize> sectionBack{};
    writeSectionHeader(s, sectionBack.data());
    EXPECT_EQ(sectionBack, sectionHeader);

    // The tailer's reals include NaN patterns; they move as bits.
    auto tailer = patternBytes<kSectionTailerSize>(11);
    // Little-endian 0x7F800001: all exponent bits set, the quiet bit clear. A conversion that
    // quietens the NaN would turn the 0x80 into 0xC0 and fail the comparison.
    const uint8_t signallingNaN[4] = {0x01, 0x00, 0x80, 0x7F};
    std::copy(signallingNaN, signallingNaN + 4, tailer.begin() + 28); // Transform[0][3]
    SectionTailer t;
    readSectionTailer(tailer.data(), t);
    std::array<uint8_t, kSectionTailerSize> tailerBack{};
    writeSectionTailer(t, tailerBack.data());
    EXPECT_EQ(tailerBack, tailer);
}

TEST(VoxelRecords, fieldsSitAtTheirOffsetsLittleEndian) {
    std::array<uint8_t, kSectionTailerSize> bytes{};
    bytes[0] = 0x01; // SpanStartOfs = 1
    bytes[7] = 0x80; // SpanEndOfs negative
    bytes[8] = 0x20; // SpanDataOfs = 800
    bytes[9] = 0x03;
    bytes[15] = 0x3F; // Scale 0.5 = 0x3F000000
    bytes[31] = 0x40; // Transform[0][3] = 2.0
    bytes[67] = 0xC0; // MinBounds[0] = -2.0
    bytes[87] = 0x41; // MaxBounds[2] = 8.0
    // The exponent's lowest bit is the top bit of this byte. It must be clear for 0x41000000,
    // which is 8.0; with 0x80 here the value would be 16.0.
    bytes[86] = 0x00;
    bytes[88] = 10;
    bytes[89] = 16;
    bytes[90] = 255;
    bytes[91] = 2;
    SectionTailer t;
    readSectionTailer(bytes.data(), t);
    EXPECT_EQ(t.SpanStartOfs, 1);
    EXPECT_EQ(t.SpanEndOfs, static_cast<int32_t>(0x80000000u));
    EXPECT_EQ(t.SpanDataOfs, 800);
    EXPECT_EQ(std::bit_cast<uint32_t>(t.Scale), 0x3F000000u);
    EXPECT_EQ(t.Transform[0][3], 2.0f);
    EXPECT_EQ(t.MinBounds[0], -2.0f);
    EXPECT_EQ(t.MaxBounds[2], 8.0f);
    EXPECT_EQ(t.XSize, 10);
    EXPECT_EQ(t.YSize, 16);
    EXPECT_EQ(t.ZSize, 255);
    EXPECT_EQ(t.NormalsType, 2);

    std::array<uint8_t, kVoxelHeaderSize> header{};
    header[20] = 0x02; // NumSections
    header[28] = 0x2E; // BodySize 814
    header[29] = 0x03;
    header[32] = 16;
    header[33] = 31;
    header[34 + 3 * 255 + 2] = 0x99; // blue of entry 255
    VxlHeader h;
    readVoxelHeader(header.data(), h);
    EXPECT_EQ(h.NumSections, 2);
    EXPECT_EQ(h.BodySize, 814);
    EXPECT_EQ(h.RemapStart, 16);
    EXPECT_EQ(h.RemapEnd, 31);
    EXPECT_EQ(h.FilePalette[255][2], 0x99);
}
