/*
 * Checks the palette from three sides: the shades derived from a colour, the layout and picking of
 * the 256 entries in a panel of 8 columns and 32 rows, and the reading of palette files. Drawing
 * and picking have to agree on the same fractional cell size, so both are tested on a 158 x 153
 * panel. The file tests build their input in memory, and the last one reads the generated palette
 * from the program folder and compares it with the template.
 */
#include "Palette.h"
#include "FakeDialogs.h"
#include "PaletteFile.h"

#include <TemplatePalette.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The grey shades of pure red, green and blue add up to 253, yet white must stay 255. Rounding
// each weighted channel down before adding would therefore make white too dark.
TEST(Palette, greyAndHighlightShadesOfKnownColours) {
    EXPECT_EQ(greyColour({255, 0, 0}), (Rgb{76, 76, 76}));
    EXPECT_EQ(greyColour({0, 255, 0}), (Rgb{149, 149, 149}));
    EXPECT_EQ(greyColour({0, 0, 255}), (Rgb{28, 28, 28}));
    EXPECT_EQ(greyColour({255, 255, 255}), (Rgb{255, 255, 255}));
    EXPECT_EQ(greyColour({128, 128, 128}), (Rgb{128, 128, 128}));
    EXPECT_EQ(highlightColour({0, 0, 0}), (Rgb{128, 255, 0}));
    EXPECT_EQ(highlightColour({255, 255, 255}), (Rgb{125, 2, 253}));
    EXPECT_EQ(highlightColour({255, 0, 0}), (Rgb{127, 0, 255}));
}

// The hexadecimal part is padded to three digits and written in capitals.
TEST(Palette, labelShowsDecimalAndThreeHexDigits) {
    EXPECT_EQ(activeColourLabel(0), "0 (0x000)");
    EXPECT_EQ(activeColourLabel(16), "16 (0x010)");
    EXPECT_EQ(activeColourLabel(255), "255 (0x0FF)");
}

// A cell is 158 / 8 = 19.75 wide and 153 / 32 = 4.78125 high, and its left and top edges are
// rounded down: column 2 starts at 39.5, which gives 39.
TEST(Palette, cellGeometryOfA158By153Panel) {
    const int columnStarts[8] = {0, 19, 39, 59, 79, 98, 118, 138};
    for (int column = 0; column < 8; ++column)
        EXPECT_EQ(paletteCellRect(column * 32, 158, 153).left, columnStarts[column]) << column;
    EXPECT_EQ(paletteCellRect(1, 158, 153).top, 4);
    EXPECT_EQ(paletteCellRect(2, 158, 153).top, 9);
    // right = ceil(left + 19.75), bottom = ceil(top + 4.78125)
    EXPECT_EQ(paletteCellRect(33, 158, 153), (PaletteCellRect{19, 4, 39, 9}));
}

// The index is column * 32 + row. At (150, 152) the column is 7 and the row 31, which gives 255.
TEST(Palette, pickingFollowsColumnsOf32Entries) {
    // cw = 19.75, rh = 4.78125
    EXPECT_EQ(palettePickIndex(5, 6, 158, 153), 1);       // first column, second row
    EXPECT_EQ(palettePickIndex(25, 2, 158, 153), 32);     // second column, first row
    EXPECT_EQ(palettePickIndex(150, 152, 158, 153), 255); // eighth column, bottom row
}

// Column and row are limited separately: x 400 with y 2 gives column 7, row 0, which is 224. The
// point (158, 153) lies just past the last cell and still picks 255.
TEST(Palette, releaseOutsideThePanelPicksTheNearestEntry) {
    struct Case {
        int x, y, expected;
    } cases[] = {
        {-40, -40, 0}, {-1, 6, 1},       {25, -3, 32},    {400, 2, 224},
        {5, 1000, 31}, {400, 1000, 255}, {158, 153, 255}, {-100000, 100000, 31},
    };
    for (const Case& c : cases)
        EXPECT_EQ(palettePickIndex(c.x, c.y, 158, 153), c.expected) << c.x << "," << c.y;
    // A panel without any size has no cell to divide by and must give entry 0.
    EXPECT_EQ(palettePickIndex(10, 10, 0, 0), 0);
}

// Byte 0 is the key's length, the key follows from byte 1, and the colours start at byte 253 with
// three bytes per entry. The filling changes by 7 from byte to byte, so a shifted or swapped
// channel shows up. The size must leave room for the 19 bytes of length and key.
std::vector<uint8_t> paletteBytes(std::size_t size = kPaletteFileSize) {
    std::vector<uint8_t> bytes(size, 0);
    bytes[0] = 18;
    std::memcpy(bytes.data() + 1, "MORKA PALETTE v1.0", 18);
    for (std::size_t i = 253; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    return bytes;
}

// The 20 bytes after the last entry must be ignored. Entry 549 is the last one and takes bytes
// 1900 to 1902.
TEST(PaletteFile, readsEveryEntryOfAValidFile) {
    std::vector<uint8_t> bytes = paletteBytes(kPaletteFileSize + 20);
    // Bytes 19..50 of the key field are never examined.
    std::memset(bytes.data() + 19, 'Q', 32);
    PaletteTable palette{};
    ASSERT_EQ(readPaletteFile(bytes.data(), bytes.size(), palette), PaletteReadStatus::Ok);
    for (std::size_t entry : {std::size_t{0}, std::size_t{256}, std::size_t{549}}) {
        const std::size_t at = 253 + 3 * entry;
        EXPECT_EQ(palette[entry], (Rgb{bytes[at], bytes[at + 1], bytes[at + 2]})) << entry;
    }
}

// The length byte and the characters are checked independently, and a refused file must leave the
// caller's palette untouched.
TEST(PaletteFile, rejectsWrongKeyLengthOrCharacters) {
    PaletteTable palette{};
    palette[3] = Rgb{1, 2, 3};
    const PaletteTable before = palette;
    for (uint8_t length : {uint8_t{17}, uint8_t{19}}) {
        std::vector<uint8_t> bytes = paletteBytes();
        bytes[0] = length;
        EXPECT_EQ(readPaletteFile(bytes.data(), bytes.size(), palette),
                  PaletteReadStatus::InvalidKey);
    }
    std::vector<uint8_t> bytes = paletteBytes();
    bytes[1] = 'm'; // case matters
    EXPECT_EQ(readPaletteFile(bytes.data(), bytes.size(), palette), PaletteReadStatus::InvalidKey);
    EXPECT_EQ(palette, before);
}

// One byte is missing, the last channel of entry 549. Entry 548 is complete and is stored, while
// 549 keeps its old colour and is not filled in part.
TEST(PaletteFile, shortFileKeepsTheEntriesReadBeforeTheEnd) {
    std::vector<uint8_t> bytes = paletteBytes(1902);
    PaletteTable palette{};
    palette[549] = Rgb{9, 9, 9};
    ASSERT_EQ(readPaletteFile(bytes.data(), bytes.size(), palette), PaletteReadStatus::Truncated);
    const std::size_t at = 253 + 3 * 548;
    EXPECT_EQ(palette[548], (Rgb{bytes[at], bytes[at + 1], bytes[at + 2]}));
    EXPECT_EQ(palette[549], (Rgb{9, 9, 9}));
    // Here the data ends inside the key field, before any colour.
    EXPECT_EQ(readPaletteFile(bytes.data(), 40, palette), PaletteReadStatus::Truncated);
}

TEST(PaletteFile, generatedFileHoldsTheTemplatePaletteAndADarkBackground) {
    const std::vector<uint8_t> bytes = readBytes(KVADREL_BIN_DIR "/morkaii.vpal");
    // 253 bytes before the colours plus 550 entries of 3 bytes. The test stops here on a wrong
    // size, since the checks below index up to the end.
    ASSERT_EQ(bytes.size(), 1903u);
    EXPECT_EQ(bytes[0], 18);
    EXPECT_EQ(std::memcmp(bytes.data() + 1, "MORKA PALETTE v1.0", 18), 0);
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(bytes[253 + 3 * i + c], kTemplatePalette[i][c]) << i;
    // Entry 256, the first after the template's colours, is the background: an even grey below 64.
    const uint8_t* background = bytes.data() + 253 + 3 * 256;
    EXPECT_EQ(background[0], background[1]);
    EXPECT_EQ(background[1], background[2]);
    EXPECT_LT(background[0], 64);
    for (std::size_t i = 253 + 3 * 257; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    // The template palette itself: entry 16 is FF0000, 255 is FFFFFF.
    EXPECT_EQ(bytes[253 + 48], 0xFF);
    EXPECT_EQ(bytes[253 + 49], 0x00);
    // 765 is 3 * 255, the first channel of the last template entry.
    EXPECT_EQ(bytes[253 + 765], 0xFF);
}

} // namespace
