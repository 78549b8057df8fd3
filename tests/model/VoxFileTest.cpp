/*
 * Tests readVox and writeVox on files put together in memory with the voxbytes helpers. Reading is
 * checked on a full scene, nested transforms and a file without a scene; writing is checked by
 * reading the result back. The rest covers the turn byte in both directions and the refusals,
 * where readVox returns nothing and puts the reason in its problem string.
 */
#include "VoxBytes.h"

#include <VoxFile.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace voxbytes;

namespace {

VoxContents readOrFail(const Bytes& bytes) {
    std::string problem;
    std::optional<VoxContents> contents = readVox(bytes, problem);
    EXPECT_TRUE(contents) << problem;
    // This helper returns a value, so it cannot use ASSERT: a refused file is recorded as a
    // failure and empty contents go back to the test.
    return contents ? std::move(*contents) : VoxContents{};
}

// Two models under a group: "hull" turned and moved, the other (empty) moved.
Bytes sceneFile(int32_t version) {
    // Nodes are numbered by their first argument: 0 leads to group 1, which holds transforms 2 and
    // 4, and those lead to shapes 3 and 5 for models 0 and 1. Only these links tie a name and a
    // place to a model.
    Bytes children = model(3, 4, 5, {{0, 0, 0, 1}, {2, 3, 4, 2}, {1, 1, 1, 3}});
    append(children, model(2, 2, 2, {}));
    append(children, transform(0, {}, 1, -1, {}));
    append(children, group(1, {2, 4}));
    append(children, transform(2, {{"_name", "hull"}}, 3, 0, {{"_t", "10 -4 7"}, {"_r", "6"}}));
    append(children, shape(3, 0));
    append(children, transform(4, {{"_hidden", "1"}}, 5, 0, {{"_t", "0 0 3"}}));
    append(children, shape(5, 1));
    append(children, chunk("MATL", numbers({1, 0})));
    append(children, palette([](int i) { return std::array<int, 3>{i, 255 - i, 7}; }));
    return file(version, children);
}

} // namespace

TEST(VoxFile, readsModelsNamesPlacesAndPaletteOfBothVersions) {
    for (int32_t version : {150, 200}) {
        const VoxContents contents = readOrFail(sceneFile(version));
        EXPECT_EQ(contents.Version, version);
        ASSERT_EQ(contents.Models.size(), 2u);
        const VoxModel& hull = contents.Models[0];
        EXPECT_EQ(hull.Size, (std::array<int32_t, 3>{3, 4, 5}));
        EXPECT_EQ(hull.Voxels, (std::vector<VoxVoxel>{{0, 0, 0, 1}, {2, 3, 4, 2}, {1, 1, 1, 3}}));
        EXPECT_EQ(hull.Name, "hull");
        // Byte 6: row 0's entry in column 2, row 1's in column 1, all positive.
        const VoxTurn turned{{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}};
        // 6 is binary 0110: the low two bits give column 2 for row 0, the next two column 1 for
        // row 1, and row 2 takes the column left, 0.
        EXPECT_EQ(hull.Place.Turn, turned);
        EXPECT_EQ(hull.Place.Translation, (std::array<int32_t, 3>{10, -4, 7}));
        const VoxModel& empty = contents.Models[1];
        EXPECT_TRUE(empty.Voxels.empty());
        EXPECT_EQ(empty.Name, "");
        EXPECT_EQ(empty.Place, (VoxPlace{kVoxNoTurn, {0, 0, 3}}));
        ASSERT_TRUE(contents.Palette);
        // The array starts at colour index 1, so index n is entry n - 1 and index 255 is entry
        // 254.
        EXPECT_EQ((*contents.Palette)[0], (VoxColour{1, 254, 7, 255})); // index 1
        EXPECT_EQ((*contents.Palette)[254], (VoxColour{255, 0, 7, 255}));
    }
}

TEST(VoxFile, composesTransformsFromTheRootDown) {
    // Root: a quarter turn about z (byte 17: row 0 -> column 1 negative,
    // row 1 -> column 0) and (1, 2, 3); below it a group, then (5, 0, 0).
    Bytes children = model(1, 1, 1, {{0, 0, 0, 9}});
    append(children, transform(0, {}, 1, -1, {{"_t", "1 2 3"}, {"_r", "17"}}));
    append(children, group(1, {2}));
    append(children, transform(2, {{"_name", "turret"}}, 3, 0, {{"_t", "5 0 0"}}));
    append(children, shape(3, 0));
    const VoxContents contents = readOrFail(file(200, children));
    const VoxTurn quarter{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    // The outer turn also acts on the inner translation: (5, 0, 0) turns into (0, 5, 0), and
    // adding (1, 2, 3) gives (1, 7, 3).
    EXPECT_EQ(contents.Models[0].Place, (VoxPlace{quarter, {1, 7, 3}}));
    EXPECT_EQ(contents.Models[0].Name, "turret");
}

TEST(VoxFile, readsAnOldFileWithoutSceneOrPalette) {
    Bytes children = chunk("PACK", numbers({2}));
    append(children, model(1, 2, 3, {{0, 1, 2, 255}}));
    append(children, model(255, 255, 255, {}));
    const VoxContents contents = readOrFail(file(150, children));
    ASSERT_EQ(contents.Models.size(), 2u);
    EXPECT_FALSE(contents.Palette);
    EXPECT_EQ(contents.Models[0].Place, VoxPlace{});
    EXPECT_EQ(contents.Models[1].Size, (std::array<int32_t, 3>{255, 255, 255}));
    // MagicaVoxel's default palette: white first, the grey ramp last.
    EXPECT_EQ(voxDefaultPalette()[0], (VoxColour{255, 255, 255, 255}));
    EXPECT_EQ(voxDefaultPalette()[1], (VoxColour{255, 255, 204, 255}));
    EXPECT_EQ(voxDefaultPalette()[254], (VoxColour{0x11, 0x11, 0x11, 255}));
}

TEST(VoxFile, writesWhatItReadsBack) {
    VoxContents contents;
    VoxModel first;
    first.Size = {255, 1, 30};
    first.Voxels = {{254, 0, 29, 255}, {0, 0, 0, 1}};
    first.Name = "body";
    first.Place = {VoxTurn{{{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}}, {-300, 12, 0}};
    VoxModel second;
    second.Size = {4, 4, 4};
    contents.Models = {first, second};
    VoxPalette palette{};
    for (std::size_t n = 0; n < palette.size(); ++n)
        palette[n] = VoxColour{uint8_t(n), uint8_t(3 * n), uint8_t(255 - n), 255};
    contents.Palette = palette;
    const VoxContents back = readOrFail(writeVox(contents));
    EXPECT_EQ(back.Version, kVoxWrittenVersion);
    ASSERT_EQ(back.Models.size(), 2u);
    for (std::size_t n = 0; n < 2; ++n) {
        EXPECT_EQ(back.Models[n].Size, contents.Models[n].Size);
        EXPECT_EQ(back.Models[n].Voxels, contents.Models[n].Voxels);
        EXPECT_EQ(back.Models[n].Name, contents.Models[n].Name);
        EXPECT_EQ(back.Models[n].Place, contents.Models[n].Place);
    }
    EXPECT_EQ(back.Palette, contents.Palette);
    // Without a palette the default one is written.
    contents.Palette.reset();
    // The file then carries a palette of its own, so reading it back gives a value where contents
    // had none.
    EXPECT_EQ(readOrFail(writeVox(contents)).Palette, voxDefaultPalette());
}

TEST(VoxFile, everyTurnHasItsByteAndNoOtherByteIsATurn) {
    std::array<int, 3> columns{0, 1, 2};
    int turns = 0;
    // next_permutation returns false after the last order, so starting from the sorted one visits
    // all 6; with 8 sign patterns each that makes 48 turns. Each bit of signs negates the row of
    // its number: 5 negates rows 0 and 2.
    do {
        for (int signs = 0; signs < 8; ++signs) {
            VoxTurn turn{};
            for (std::size_t row = 0; row < 3; ++row)
                turn[row][std::size_t(columns[row])] = (signs >> row) & 1 ? -1 : 1;
            const std::optional<uint8_t> byte = voxTurnByte(turn);
            ASSERT_TRUE(byte);
            EXPECT_EQ(voxTurnOf(*byte), turn);
            ++turns;
        }
    } while (std::next_permutation(columns.begin(), columns.end()));
    EXPECT_EQ(turns, 48);
    int bytes = 0;
    // Seven bits are tried, two for each of two columns and three for the signs. Of the 16 column
    // pairs only the 6 with two different columns from 0 to 2 are turns, and 6 * 8 = 48.
    for (int byte = 0; byte < 128; ++byte)
        bytes += voxTurnOf(uint8_t(byte)) ? 1 : 0;
    EXPECT_EQ(bytes, 48);
    // Two rows may not share a column, and an entry may only be 0, 1 or -1.
    EXPECT_FALSE(voxTurnByte(VoxTurn{{{1, 0, 0}, {1, 0, 0}, {0, 0, 1}}}));
    EXPECT_FALSE(voxTurnByte(VoxTurn{{{2, 0, 0}, {0, 1, 0}, {0, 0, 1}}}));
}

TEST(VoxFile, refusesWhatItCannotTrustAndSaysWhy) {
    Bytes tooMany;
    for (int n = 0; n < 4097; ++n)
        append(tooMany, model(1, 1, 1, {}));
    Bytes pastMain = file(150, model(1, 1, 1, {}));
    // Eight bytes of header come first, then MAIN's name, its content size and, at 16, its
    // children's size. The children take 40 bytes, so 127 reaches past the end.
    pastMain[16] = 0x7F; // MAIN's children run past the file
    Bytes pastParent = model(1, 1, 1, {});
    pastParent[4] = 200; // SIZE's content runs past MAIN
    Bytes tooManyVoxels = chunk("SIZE", numbers({2, 2, 2}));
    // The count says 1000 voxels where the content has room for one four-byte voxel.
    append(tooManyVoxels, chunk("XYZI", numbers({1000, 0})));
    Bytes compressed = chunk("SIZE", numbers({2, 2, 2}));
    append(compressed, chunk("TDCZ", numbers({0, 0, 0})));
    // The dictionary claims 0x7FFFFFF0 entries, with no bytes after the count to hold them.
    Bytes hugeDictionary = numbers({0, 0x7FFFFFF0});
    Bytes badTurn = model(1, 1, 1, {});
    append(badTurn, transform(0, {}, 1, -1, {{"_r", "3"}}));
    Bytes badTranslation = model(1, 1, 1, {});
    append(badTranslation, transform(0, {}, 1, -1, {{"_t", "1 two 3"}}));
    Bytes notMain = file(150, {});
    notMain[8] = 'X';
    const struct {
        const char* what;
        Bytes bytes;
        // A piece of the expected message. Being refused is not enough, since another check could
        // refuse the same bytes for a different reason.
        const char* reason;
    } cases[] = {
        {"SLAB6's .vox", Bytes{0x10, 0, 0, 0, 0x10, 0, 0, 0, 0x10, 0, 0, 0}, "start with \"VOX \""},
        {"no bytes", Bytes{}, "start with \"VOX \""},
        {"no MAIN", Bytes{'V', 'O', 'X', ' ', 150, 0, 0, 0}, "ends before its MAIN"},
        {"another first chunk", notMain, "\"XAIN\", not MAIN"},
        {"a model over 255", file(150, model(256, 1, 1, {})), "1 to 255 on each axis"},
        {"a model of size 0", file(150, model(4, 0, 4, {})), "1 to 255 on each axis"},
        {"4097 models", file(150, tooMany), "more than 4096 models"},
        {"MAIN past the file", pastMain, "MAIN chunk runs past the end"},
        {"a chunk past MAIN", file(150, pastParent), "SIZE chunk at byte 20 runs past"},
        {"a count that cannot fit", file(150, tooManyVoxels), "counts 1000 items"},
        {"a dictionary that cannot fit", file(150, chunk("nTRN", hugeDictionary)), "cannot hold"},
        {"voxels compressed", file(200, compressed), "\"TDCZ\" chunk"},
        {"a voxel outside", file(150, model(2, 2, 2, {{0, 2, 0, 1}})), "outside the model"},
        {"colour 0", file(150, model(2, 2, 2, {{0, 0, 0, 0}})), "colour 0"},
        {"XYZI alone", file(150, chunk("XYZI", numbers({0}))), "without a SIZE"},
        {"SIZE alone", file(150, chunk("SIZE", numbers({1, 1, 1}))), "no XYZI"},
        {"a short palette", file(150, chunk("RGBA", Bytes(1020, 0))), "not the 1024"},
        {"a turn naming column 3", file(200, badTurn), "not a turn"},
        {"a translation of words", file(200, badTranslation), "not three whole numbers"},
    };
    for (const auto& refused : cases) {
        std::string problem;
        EXPECT_FALSE(readVox(refused.bytes, problem)) << refused.what;
        EXPECT_NE(problem.find(refused.reason), std::string::npos)
            << refused.what << ": " << problem;
    }
}

TEST(VoxFile, refusesEveryCutOfAFile) {
    const Bytes whole = sceneFile(200);
    // Stops one byte short of the whole, so every shorter length is tried, from 0 on, and each
    // must be refused with a reason.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        std::string problem;
        EXPECT_FALSE(readVox(std::span<const uint8_t>(whole.data(), size), problem)) << size;
        EXPECT_FALSE(problem.empty()) << size;
    }
}
