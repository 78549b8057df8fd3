/*
 * Pins the bytes of the template voxel file and its palette. The file is read at fixed offsets, so
 * a field that moves or changes size fails here; the palette is compared with kTemplatePalette,
 * and that table with a sample of known colours.
 */
#include "TemplateVxl.h"
#include "TemplatePalette.h"
#include "VxlTestFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

using vxltest::getInt32;

namespace {

std::vector<uint8_t> templateBytes() {
    const auto bytes = templateVxl();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

float getFloat(const std::vector<uint8_t>& bytes, std::size_t offset) {
    // The cast to unsigned keeps the bits, which are then read as a float rather than converted as
    // a number.
    return std::bit_cast<float>(static_cast<uint32_t>(getInt32(bytes, offset)));
}

} // namespace

TEST(TemplateVxl, recordsSitAtTheirOffsetsWithTheirValues) {
    const auto file = templateBytes();
    ASSERT_EQ(file.size(), 1736u);
    EXPECT_EQ(std::memcmp(file.data(), "Voxel Animation\0", 16), 0);
    EXPECT_EQ(getInt32(file, 16), 1);
    EXPECT_EQ(getInt32(file, 20), 1);
    EXPECT_EQ(getInt32(file, 24), 1);
    // The length of the body from 830 on: two tables of 100 four-byte entries and 14 bytes of
    // spans, 400 + 400 + 14 = 814.
    EXPECT_EQ(getInt32(file, 28), 814);
    EXPECT_EQ(file[32], 16);
    EXPECT_EQ(file[33], 31);
    const uint8_t name[16] = {'D', 'U', 'M', 'M', 'Y', '0', '1', 0, 0x11, 0, 0, 0, 0x91, 0, 0, 0};
    EXPECT_EQ(std::memcmp(file.data() + 802, name, 16), 0);
    EXPECT_EQ(getInt32(file, 818), 0);
    EXPECT_EQ(getInt32(file, 822), 1);
    EXPECT_EQ(getInt32(file, 826), 0);
    for (int column = 0; column < 100; ++column) {
        // Only column 0 of the 10 x 10 has data, its first and last byte in the spans being 0 and
        // 13; -1 marks an empty column.
        EXPECT_EQ(getInt32(file, 830 + 4 * column), column == 0 ? 0 : -1);
        EXPECT_EQ(getInt32(file, 1230 + 4 * column), column == 0 ? 13 : -1);
    }
    const uint8_t spans[14] = {0x04, 0x04, 0xFC, 0x02, 0xFC, 0x02, 0xFC,
                               0x02, 0xFC, 0x02, 0x04, 0x02, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(file.data() + 1630, spans, 14), 0);
    EXPECT_EQ(getInt32(file, 1644), 0);
    // Counted from the start of the body: 830 + 400 = 1230 and 830 + 800 = 1630, the places read
    // above.
    EXPECT_EQ(getInt32(file, 1648), 400);
    EXPECT_EQ(getInt32(file, 1652), 800);
    for (std::size_t offset = 1656; offset < 1720; ++offset) {
        EXPECT_EQ(file[offset], 0) << offset; // scale, transform and minimum bounds
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(getFloat(file, 1720 + 4 * k), 10.0f);
    }
    EXPECT_EQ(file[1732], 10);
    EXPECT_EQ(file[1733], 10);
    EXPECT_EQ(file[1734], 10);
    EXPECT_EQ(file[1735], 4);
}

TEST(TemplateVxl, carriesTheTemplatePalette) {
    const auto file = templateBytes();
    // 768 bytes, three for each of 256 colours, fill 34 to 801, right up to the name at 802.
    EXPECT_EQ(std::memcmp(file.data() + 34, kTemplatePalette, 768), 0);
    // Samples from the palette table: RRGGBB.
    const std::vector<std::pair<int, uint32_t>> samples = {
        {0, 0x000000},   {1, 0xAB00AB},   {10, 0x5353FF},  {15, 0xFFFFFF},  {16, 0xFF0000},
        {31, 0x230000},  {63, 0x000000},  {64, 0xD3D3BB},  {111, 0x370700}, {127, 0x1B1B0F},
        {143, 0x5F5743}, {175, 0x235B0F}, {191, 0x8B1B00}, {199, 0x27275B}, {203, 0x7F0000},
        {204, 0xFF00FF}, {230, 0xFF00FF}, {254, 0xFF00FF}, {255, 0xFFFFFF}};
    for (auto [index, colour] : samples) {
        SCOPED_TRACE(index);
        EXPECT_EQ(kTemplatePalette[index][0], (colour >> 16) & 0xFF);
        EXPECT_EQ(kTemplatePalette[index][1], (colour >> 8) & 0xFF);
        EXPECT_EQ(kTemplatePalette[index][2], colour & 0xFF);
    }
}
