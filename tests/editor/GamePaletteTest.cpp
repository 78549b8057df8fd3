/*
 * Checks how 768 bytes of six-bit values become 256 eight-bit colours, and how these enter the
 * editor's colour table. The byte reader returns its reason for a refusal and must leave its
 * output untouched, while the file loader throws an IoError that names the file before the reason.
 * The generated palette runs differently in each channel, so swapped channels or shifted entries
 * would show.
 */
#include "GamePalette.h"

#include <Errors.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 768 bytes: entry n is (n % 64, (n * 7) % 64, 63 - n % 64).
std::vector<uint8_t> gamePaletteBytes() {
    std::vector<uint8_t> bytes;
    for (int n = 0; n < 256; ++n)
        bytes.insert(bytes.end(), {uint8_t(n % 64), uint8_t(n * 7 % 64), uint8_t(63 - n % 64)});
    return bytes;
}

std::string writeFile(const QTemporaryDir& folder, const std::string& name,
                      const std::vector<uint8_t>& bytes) {
    const QString path = QDir(folder.path()).filePath(QString::fromStdString(name));
    QFile file(path);
    // EXPECT_TRUE, as ASSERT_TRUE does not compile in a function that returns a value. The file
    // closes when it goes out of scope, so its bytes are written out before a caller opens the
    // path.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path.toStdString();
}

} // namespace

// Worked examples of (v << 2) | (v >> 4).
TEST(GamePaletteTest, widensSixBitsToEightRepeatingTheTopBits) {
    // Below 16 the right shift adds nothing: 15 gives 60. From 16 on it does: 16 gives 64 | 1 =
    // 65, and 63 gives 252 | 3 = 255.
    const struct {
        uint8_t six, eight;
    } cases[] = {{0, 0}, {1, 4}, {15, 60}, {16, 65}, {32, 130}, {48, 195}, {62, 251}, {63, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(widenGamePaletteValue(c.six), c.eight) << int(c.six);
}

TEST(GamePaletteTest, readsExactly768BytesWidened) {
    GamePalette colours{};
    ASSERT_EQ(readGamePalette(gamePaletteBytes(), colours), std::nullopt);
    EXPECT_EQ(colours[0], (Rgb{0, 0, 255}));
    EXPECT_EQ(colours[1], (Rgb{4, 28, 251}));   // 1, 7, 62
    EXPECT_EQ(colours[63], (Rgb{255, 231, 0})); // 63, 441 % 64 = 57, 0
}

TEST(GamePaletteTest, refusesOtherSizesAndValuesAbove63) {
    // Filled rather than zeroed, so that a refusal that cleared the output would fail too.
    const GamePalette before = [] {
        GamePalette p{};
        p.fill(Rgb{1, 2, 3});
        return p;
    }();
    struct Case {
        std::vector<uint8_t> bytes;
        std::string reason;
    };
    std::vector<uint8_t> with64 = gamePaletteBytes();
    with64[100] = 64;
    std::vector<uint8_t> with255 = gamePaletteBytes();
    // The last byte, blue of entry 255: a reader that stored entries while still checking would
    // already have changed the 255 before it.
    with255[767] = 255;
    std::vector<uint8_t> all63(768, 63);
    const Case cases[] = {
        {{}, "it is 0 bytes long, not 768"},
        {std::vector<uint8_t>(767, 0), "it is 767 bytes long, not 768"},
        {std::vector<uint8_t>(769, 0), "it is 769 bytes long, not 768"},
        {with64, "byte 100 holds 64; every value must be 0..63"},
        {with255, "byte 767 holds 255; every value must be 0..63"},
    };
    for (const Case& c : cases) {
        GamePalette colours = before;
        EXPECT_EQ(readGamePalette(c.bytes, colours), c.reason);
        EXPECT_EQ(colours, before);
    }
    GamePalette colours = before;
    EXPECT_EQ(readGamePalette(all63, colours), std::nullopt);
    EXPECT_EQ(colours[255], (Rgb{255, 255, 255}));
}

TEST(GamePaletteTest, fileRefusalNamesTheFileAndTheReason) {
    QTemporaryDir folder;
    const std::string good = writeFile(folder, "temperat.pal", gamePaletteBytes());
    EXPECT_EQ(loadGamePaletteFile(good)[1], (Rgb{4, 28, 251}));

    std::vector<uint8_t> large(5000, 1);
    const std::string big = writeFile(folder, "big.pal", large);
    try {
        loadGamePaletteFile(big);
        // FAIL returns from the test, so the missing-file check below runs only once the loader
        // has thrown.
        FAIL() << "a 5000-byte file was taken";
    } catch (const IoError& error) {
        EXPECT_EQ(std::string(error.what()), "Could not load the game palette \"" + big +
                                                 "\": it is 5000 bytes long, not 768");
    }
    const std::string missing = good + ".gone";
    EXPECT_THROW(loadGamePaletteFile(missing), IoError);
}

TEST(GamePaletteTest, replacesVoxelColoursOnly) {
    ColourTable palette{};
    palette.fill(Rgb{9, 9, 9});
    GamePalette colours{};
    colours.fill(Rgb{200, 100, 50});
    applyGamePalette(colours, palette);
    // Both ends of the 256 game colours; the two entries checked after them must keep the fill.
    EXPECT_EQ(palette[0], (Rgb{200, 100, 50}));
    EXPECT_EQ(palette[255], (Rgb{200, 100, 50}));
    EXPECT_EQ(palette[kBackgroundEntry], (Rgb{9, 9, 9}));
    EXPECT_EQ(palette[549], (Rgb{9, 9, 9}));
}
