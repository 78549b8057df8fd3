/*
 * Feeds whole VXL files to VxlModel, mostly from memory, and checks the decoded cells or the exact
 * failure code and text. Input comes from the template bytes, from buildVxl, which lays raw tables
 * and spans out as a file, or from patches to either at fixed offsets: an 802-byte file header,
 * 28-byte section headers, bodies, then 92-byte tailers. A span is a skip, a count, that many
 * colour and normal pairs, and the count again; a column ends when its height is reached. Results
 * are read back through the model's public fields and getVoxel.
 */
#include "Errors.h"
#include "SliceView.h"
#include "VxlModel.h"
#include "VxlTestFile.h"

#include "TemplateVxl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

using vxltest::buildVxl;
using vxltest::oneColumn;
using vxltest::RawSection;

namespace {

VxlResult load(VxlModel& voxel, const std::vector<uint8_t>& bytes) {
    return voxel.loadFromBytes(bytes.data(), bytes.size(), "test.vxl");
}

// Tests the used bit instead of comparing with zero, because an erased cell may keep its colour
// and so be non-zero without counting.
int usedCells(const VoxelSection& section) {
    int used = 0;
    for (uint32_t cell : section.Data) {
        used += (cell & kUsedBit) != 0 ? 1 : 0;
    }
    return used;
}

} // namespace

TEST(VxlReader, decodesTheTemplatesFourVoxelsAndRecords) {
    VxlModel voxel;
    const auto bytes = templateVxl();
    const VxlResult result = voxel.loadFromBytes(bytes.data(), bytes.size(), "template.vxl");
    ASSERT_TRUE(voxel.isLoaded());
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.ErrorCode, 0);
    EXPECT_EQ(result.ErrorText, "");
    EXPECT_FALSE(result.DebugFailure);
    EXPECT_EQ(std::string(voxel.Header.Magic), "Voxel Animation");
    EXPECT_EQ(voxel.Header.NumPalettes, 1);
    EXPECT_EQ(voxel.Header.NumSections, 1);
    EXPECT_EQ(voxel.Header.NumTailers, 1);
    // 814 is two tables of 100 four-byte entries plus 14 bytes of span data: 4, 4, four colour and
    // normal pairs, 4, then the closing 2, 0, 0.
    EXPECT_EQ(voxel.Header.BodySize, 814);
    EXPECT_EQ(voxel.Header.RemapStart, 16);
    EXPECT_EQ(voxel.Header.RemapEnd, 31);
    ASSERT_EQ(voxel.Sections.size(), 1u);
    const VoxelSection& section = *voxel.Sections[0];
    EXPECT_STREQ(section.Header.Name, "DUMMY01");
    const uint8_t afterName[9] = {0x00, 0x11, 0x00, 0x00, 0x00, 0x91, 0x00, 0x00, 0x00};
    // The name field is 16 bytes and the name with its terminator takes only 8. The string
    // comparison stops at the terminator, so the leftovers behind it need a byte comparison to
    // show that they are carried along.
    EXPECT_EQ(std::memcmp(section.Header.Name + 7, afterName, 9), 0);
    EXPECT_EQ(section.Header.Number, 0);
    EXPECT_EQ(section.Header.Spare1, 1);
    EXPECT_EQ(section.Header.Spare2, 0);
    EXPECT_EQ(section.Tailer.SpanStartOfs, 0);
    EXPECT_EQ(section.Tailer.SpanEndOfs, 400);
    EXPECT_EQ(section.Tailer.SpanDataOfs, 800);
    EXPECT_EQ(section.Tailer.Scale, 0.0f);
    EXPECT_EQ(section.Tailer.MaxBounds[2], 10.0f);
    EXPECT_EQ(section.Tailer.XSize, 10);
    EXPECT_EQ(section.Tailer.NormalsType, 4);
    EXPECT_EQ(usedCells(section), 4);
    // The span skips 4 cells and holds 4, so it fills z 4 to 7. With the total of 4 used cells
    // checked above, no other cell can be used.
    for (int z = 4; z <= 7; ++z) {
        const UnpackedCell voxelAt = section.getVoxel(0, 0, z);
        EXPECT_EQ(voxelAt.Used, 1);
        EXPECT_EQ(voxelAt.Colour, 252);
        EXPECT_EQ(voxelAt.Normal, 2);
    }
    EXPECT_EQ(section.CursorX, 5);
    EXPECT_EQ(section.CursorY, 5);
    EXPECT_EQ(section.CursorZ, 5);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(section.Views[i], nullptr);
        EXPECT_EQ(section.Views[i]->directionNumber(), 2 * i);
        EXPECT_EQ(section.Viewport[i].Zoom, 15);
    }
}

TEST(VxlReader, decodesClosingSpanAndRunToTop) {
    // Column 0 ends with a closing span, column 1 with a run on the top cell.
    RawSection section;
    section.sizeX = 2;
    section.sizeZ = 4;
    // Column 0 skips 1, puts colour 9 and normal 8 at z 1, then skips 2 to reach height 4 with a
    // count of 0. Column 1 skips 2 and fills z 2 and 3, so it is finished without a closing span.
    section.spans = {1, 1, 9, 8, 1, 2, 0, 0, /* column 1 */ 2, 2, 5, 6, 7, 8, 2};
    // Offsets count from the start of the section's span data, and an end entry names the last
    // byte of its column: 8 bytes are 0 to 7, the next 7 are 8 to 14.
    section.starts = {0, 8};
    section.ends = {7, 14};
    VxlModel voxel;
    const VxlResult result = load(voxel, buildVxl({section}));
    ASSERT_TRUE(voxel.Loaded) << result.ErrorText;
    const VoxelSection& s = *voxel.Sections[0];
    EXPECT_EQ(usedCells(s), 3);
    EXPECT_EQ(s.getVoxel(0, 0, 1).Colour, 9);
    EXPECT_EQ(s.getVoxel(0, 0, 1).Normal, 8);
    EXPECT_EQ(s.getVoxel(1, 0, 2).Colour, 5);
    EXPECT_EQ(s.getVoxel(1, 0, 3).Normal, 8);
}

TEST(VxlReader, firstSpanSkippingPastTopLeavesColumnEmpty) {
    VxlModel voxel;
    // The skip of 4 already equals the height, so the column is done and the count of 7 does not
    // matter, although far fewer bytes follow it. A run that starts below the top and passes it is
    // an error instead, as readFailures shows.
    ASSERT_TRUE(load(voxel, buildVxl({oneColumn(4, {4, 7, 1, 2, 3})})));
    ASSERT_TRUE(voxel.Loaded);
    EXPECT_EQ(usedCells(*voxel.Sections[0]), 0);
}

TEST(VxlReader, zeroSectionsLoad) {
    VxlModel voxel;
    EXPECT_TRUE(load(voxel, buildVxl({})));
    EXPECT_TRUE(voxel.Loaded);
    EXPECT_TRUE(voxel.Sections.empty());
}

// Each failure from a small file: result code, message, and what the
// document holds afterwards.
struct ReadFailure {
    const char* what;
    std::vector<uint8_t> file;
    uint8_t code;
    std::string text;
};

class VxlReaderFailure : public ::testing::TestWithParam<int> {};

// Builds the cases mostly by copying one valid column and breaking a single property, so that the
// expected code belongs to that property. The number in the expected text counts sections from 1.
std::vector<ReadFailure> readFailures() {
    std::vector<ReadFailure> cases;
    // One voxel at z 0, then a closing span that skips the other 3 cells of the height of 4.
    const auto good = oneColumn(4, {0, 1, 5, 6, 1, 3, 0, 0});

    // The run opens with a count of 1 and closes with 2. The two counts must agree.
    auto countMismatch = oneColumn(4, {0, 1, 5, 6, 2, 3, 0, 0});
    cases.push_back({"closing count differs", buildVxl({countMismatch}), 5,
                     "Could not read Voxel Section Tailer[1]"});
    cases.push_back({"second section's closing count differs", buildVxl({good, countMismatch}), 5,
                     "Could not read Voxel Section Tailer[2]"});

    auto noColumn = good;
    // -1 marks a column without spans. With no other column in the section there is no used start
    // or end to take a span extent from.
    noColumn.starts = {-1};
    noColumn.ends = {-1};
    cases.push_back({"every start entry is -1", buildVxl({noColumn}), 6,
                     "Could not read Voxel Section Tailer[1]"});

    auto backwards = good;
    // The extent is last - first + 1, here 2 - 5 + 1 = -2.
    backwards.starts = {5};
    backwards.ends = {2};
    cases.push_back({"span extent below 1", buildVxl({backwards}), 3,
                     "Could not read Voxel Section Tailer[1]"});

    auto zeroWidth = good;
    zeroWidth.sizeX = 0;
    // A width of 0 means no columns, so both tables must be empty too for the file to stay
    // consistent with its sizes.
    zeroWidth.starts.clear();
    zeroWidth.ends.clear();
    cases.push_back({"section with XSize 0", buildVxl({zeroWidth}), 6,
                     "Could not read Voxel Section Tailer[1]"});

    auto runPastBuffer = good;
    // Only 4 span bytes and the 92-byte tailer follow the end table, 96 bytes against the 201
    // asked for.
    runPastBuffer.ends = {200};
    runPastBuffer.spans = {0, 3, 1, 1};
    // The extent says 201 bytes, the file holds fewer after the end table.
    cases.push_back({"span data cut short", buildVxl({runPastBuffer}), 1,
                     "Could not read Voxel Section Tailer[1]"});

    auto offsetPastBuffer = good;
    // The extent of 2 bytes is readable from the file, so reading succeeds and decoding fails: the
    // count of 1 asks for a colour at offset 2, just past the buffer.
    offsetPastBuffer.starts = {0};
    offsetPastBuffer.ends = {1};
    offsetPastBuffer.spans = {0, 1};
    cases.push_back({"run reads past the span buffer", buildVxl({offsetPastBuffer}), 6,
                     "Could not read Voxel Section Tailer[1]"});

    // The skip of 2 leaves room for 2 cells below the height of 4, but the run holds 3. Both
    // counts agree, so only the height is broken, and this case has a text of its own.
    auto pastTop = oneColumn(4, {2, 3, 1, 1, 1, 1, 1, 1, 3});
    cases.push_back({"span runs past the top", buildVxl({pastTop}), 6, "Err"});

    auto tailerCut = buildVxl({good, good});
    // The second tailer keeps 91 of its 92 bytes, while the first is still complete.
    tailerCut.resize(tailerCut.size() - 1);
    cases.push_back(
        {"tailer area cut short", tailerCut, 1, "Could not read Voxel Section Tailer[2]"});

    auto tableOutside = buildVxl({good});
    // SpanEndOfs of the first tailer pointing far past the file.
    const std::size_t tailer = tableOutside.size() - 92;
    // The bytes are little-endian and give 0x0FFFFFFF. The top byte stays below 0x80 so that the
    // offset is large but positive, not negative.
    tableOutside[tailer + 4] = 0xFF;
    tableOutside[tailer + 5] = 0xFF;
    tableOutside[tailer + 6] = 0xFF;
    tableOutside[tailer + 7] = 0x0F;
    cases.push_back(
        {"end table outside the file", tableOutside, 1, "Could not read Voxel Section Tailer[1]"});

    // Only the section count in the file header is inflated, to 2147483647; the file still holds
    // the records of one section.
    auto hugeCount = buildVxl({good}, 0x7FFFFFFF);
    cases.push_back(
        {"millions of sections claimed", hugeCount, 1, "Could not read Voxel Section Tailer[1]"});
    return cases;
}

TEST(VxlReader, reportsEachFailureWithItsCodeAndText) {
    for (const ReadFailure& c : readFailures()) {
        SCOPED_TRACE(c.what);
        VxlModel voxel;
        const VxlResult result = load(voxel, c.file);
        EXPECT_FALSE(voxel.Loaded);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.ErrorCode, c.code);
        EXPECT_EQ(result.ErrorText, c.text);
        EXPECT_TRUE(result.DebugFailure);
        // The failing section has no cells left.
        ASSERT_FALSE(voxel.Sections.empty());
        bool someEmpty = false;
        // Asks for at least one section without cells, not for a particular one, since some cases
        // hold two sections.
        for (const auto& section : voxel.Sections) {
            someEmpty = someEmpty || section->Data.empty();
        }
        EXPECT_TRUE(someEmpty);
    }
}

TEST(VxlReader, shortHeaderIsQuietAndKeepsSections) {
    VxlModel voxel;
    const auto bytes = templateVxl();
    ASSERT_TRUE(voxel.loadFromBytes(bytes.data(), bytes.size(), "t.vxl"));
    // 801 is one byte less than the file header. The earlier successful load matters: it shows
    // that such a failure clears Loaded and takes the new name, yet leaves the old section in
    // place.
    const VxlResult result = voxel.loadFromBytes(bytes.data(), 801, "short.vxl");
    EXPECT_FALSE(voxel.Loaded);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.ErrorCode, 1);
    EXPECT_FALSE(result.DebugFailure);
    EXPECT_EQ(result.ErrorText, "");
    EXPECT_EQ(voxel.FileName, "short.vxl");
    EXPECT_EQ(voxel.Sections.size(), 1u);
}

TEST(VxlReader, lowestStartAboveZeroDecodesWhenBufferSuffices) {
    // First used start entry is 2: the buffer holds offsets 0..(last-first),
    // which covers this column because it ends before its end entry says.
    RawSection section = oneColumn(4, {9, 9, 0, 1, 7, 7, 1, 3, 0, 0, 0, 0});
    section.starts = {2};
    // 11 - 2 gives buffer offsets 0 to 9. The column runs from offset 2 to 9, so its last byte is
    // just inside.
    section.ends = {11};
    VxlModel voxel;
    const VxlResult result = load(voxel, buildVxl({section}));
    ASSERT_TRUE(voxel.Loaded) << int(result.ErrorCode);
    EXPECT_EQ(voxel.Sections[0]->getVoxel(0, 0, 0).Colour, 7);
    EXPECT_EQ(usedCells(*voxel.Sections[0]), 1);

    // With the column's bytes reaching the end entry, the buffer is too short.
    RawSection tight = oneColumn(4, {9, 9, 0, 1, 7, 7, 1, 3, 0, 0});
    tight.starts = {2};
    // Now 9 - 2 gives offsets 0 to 7, while the column still needs 2 to 9. The closing span's skip
    // at 7 can be read, its count at 8 cannot.
    tight.ends = {9};
    tight.spans = {9, 9, 1, 1, 7, 7, 1, 2, 0, 0};
    const VxlResult tightResult = load(voxel, buildVxl({tight}));
    EXPECT_FALSE(voxel.Loaded);
    EXPECT_EQ(tightResult.ErrorCode, 6);
}

TEST(VxlReader, carriesHeaderFieldsByteForByte) {
    auto bytes = buildVxl({oneColumn(1, {0, 1, 3, 4, 1})});
    bytes[0] = 'X';  // magic is not checked
    bytes[24] = 77;  // NumTailers is not interpreted
    bytes[32] = 200; // remap range
    bytes[33] = 201;
    VxlModel voxel;
    ASSERT_TRUE(load(voxel, bytes));
    ASSERT_TRUE(voxel.Loaded);
    EXPECT_EQ(voxel.Header.Magic[0], 'X');
    EXPECT_EQ(voxel.Header.NumTailers, 77);
    EXPECT_EQ(voxel.Header.RemapStart, 200);
    EXPECT_EQ(voxel.Header.RemapEnd, 201);
    for (int i = 0; i < 256; ++i) {
        // buildVxl fills palette byte n with n * 7, cut to 8 bits, and entry i has its middle byte
        // at n = 3 * i + 1. For i = 100 that is 301 * 7 = 2107, stored as 59.
        EXPECT_EQ(voxel.Header.FilePalette[i][1], static_cast<uint8_t>((3 * i + 1) * 7));
    }
}

TEST(VxlReader, arbitraryBytesNeverReadOutside) {
    // Mutations of a valid file: every outcome is a result, never a crash.
    const auto base = buildVxl(
        {oneColumn(4, {0, 2, 1, 1, 2, 2, 2, 2, 0, 0}), oneColumn(3, {1, 1, 5, 5, 1, 1, 0, 0})});
    // A fixed seed makes each run try the same files. The low 8 bits are dropped because in a
    // generator that wraps at 2^32 they repeat after short periods.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 3000; ++round) {
        auto bytes = base;
        const int edits = 1 + static_cast<int>(next() % 6);
        for (int e = 0; e < edits; ++e) {
            // The right side of an assignment is evaluated first, so the new value is drawn before
            // the position. Splitting this line the other way round would change the whole
            // sequence of files.
            bytes[next() % bytes.size()] = static_cast<uint8_t>(next());
        }
        if (next() % 4 == 0) {
            // The new size is always smaller than the old one and can be 0, so an empty buffer is
            // a possible input as well.
            bytes.resize(next() % bytes.size());
        }
        VxlModel voxel;
        const VxlResult result = load(voxel, bytes);
        EXPECT_EQ(voxel.Loaded, result.ok());
        if (voxel.Loaded) {
            EXPECT_EQ(result.ErrorCode, 0);
            EXPECT_FALSE(result.DebugFailure);
        } else {
            EXPECT_NE(result.ErrorCode, 0);
            // Only a short file header fails quietly, and only it has no text.
            EXPECT_EQ(result.DebugFailure, bytes.size() >= 802);
            EXPECT_EQ(result.ErrorText.empty(), !result.DebugFailure);
        }
    }
}

TEST(VxlReader, missingFileThrowsIoErrorNamingIt) {
    VxlModel voxel;
    const std::string name = "/nonexistent/dir/missing.vxl";
    try {
        (void)voxel.loadFromFile(name);
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_NE(std::string(error.what()).find(name), std::string::npos);
    }
    EXPECT_FALSE(voxel.Loaded);
    // The name is kept even though opening failed, just as after a short header.
    EXPECT_EQ(voxel.FileName, name);
}

// Files read whole: the system's reason when the bytes cannot be read (a
// folder's size is no size), every byte of files whose size cannot be told in
// advance or around the read blocks.
TEST(VxlReader, readsFileBytesWholeOrGivesTheSystemsReason) {
    const auto folder = std::filesystem::temp_directory_path() / "kvadrel-reader-folder";
    std::filesystem::create_directories(folder);
    try {
        (void)readVxlFileBytes(folder.string());
        FAIL() << "no error";
    } catch (const IoError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find(folder.string()), std::string::npos) << text;
        // The message must give the reason for the failed read, not a complaint based on whatever
        // size the system reports for a folder.
        EXPECT_EQ(text.find("too large"), std::string::npos) << text;
    }
    std::filesystem::remove(folder);

    const auto path = std::filesystem::temp_directory_path() / "kvadrel-reader-bytes.bin";
    // An empty file, a single byte, exactly 64 KiB, and a size that is no multiple of it: 200001
    // is 3 * 65536 + 3393.
    for (std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{200001}}) {
        std::vector<uint8_t> bytes(size);
        // Adding i / 256 makes neighbouring 256-byte stretches differ: byte 0 is 0 and byte 256 is
        // 1. Without it the pattern would repeat every 256 bytes and could hide misplaced data.
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(i * 131 + i / 256);
        {
            // The inner block closes the stream, which flushes the bytes to disk before they are
            // read back.
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(size));
        }
        const HugePageBytes read = readVxlFileBytes(path.string());
        // With both end iterators given, a difference in length counts as a mismatch too.
        EXPECT_TRUE(std::equal(read.begin(), read.end(), bytes.begin(), bytes.end())) << size;
    }
    std::filesystem::remove(path);
}

TEST(VxlReader, loadsTemplateFromFile) {
    const auto path = std::filesystem::temp_directory_path() / "kvadrel-reader-template.vxl";
    {
        std::ofstream out(path, std::ios::binary);
        const auto bytes = templateVxl();
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    VxlModel voxel;
    const VxlResult result = voxel.loadFromFile(path.string());
    std::filesystem::remove(path);
    EXPECT_TRUE(result);
    EXPECT_TRUE(voxel.Loaded);
    EXPECT_EQ(voxel.FileName, path.string());
    EXPECT_EQ(usedCells(*voxel.Sections[0]), 4);
}

// File names are UTF-8 in the program; one with letters outside ASCII (and
// outside any one Windows code page) opens on every system.
TEST(VxlReader, loadsAFileWhoseNameHoldsLettersOutsideAscii) {
    const std::u8string name = u8"kvadrel-Räder Ω \u4e2d.vxl";
    const auto path = std::filesystem::temp_directory_path() / name;
    {
        std::ofstream out(path, std::ios::binary);
        const auto bytes = templateVxl();
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // Copies the UTF-8 bytes unchanged into a std::string. path.string() would convert to the
    // narrow encoding on Windows, where these letters may have no representation.
    const std::u8string utf8 = path.u8string();
    const std::string fileName(utf8.begin(), utf8.end());
    VxlModel voxel;
    const VxlResult result = voxel.loadFromFile(fileName);
    std::filesystem::remove(path);
    EXPECT_TRUE(result) << result.ErrorText;
    EXPECT_EQ(usedCells(*voxel.Sections[0]), 4);
}

// Sections of 255 x 255 x 0 cells hold no cell, but each has a 255 x 255 view
// image; thousands of them can point at the same one table in a small file.
// What the document keeps must stay within a fixed multiple of the file.
TEST(VxlReader, sectionsSharingOneTableCannotOutgrowTheFile) {
    constexpr int32_t sections = 3000;
    constexpr int32_t columns = 255 * 255;
    std::vector<uint8_t> table;
    // Only column 0 is used. Read as both the start and the end table, its entry gives first =
    // last = 0, an extent of one byte.
    vxltest::putInt32(table, 0);
    for (int32_t c = 1; c < columns; ++c) {
        vxltest::putInt32(table, -1);
    }
    table.push_back(0); // one byte of span data after the (shared) end table
    const auto base = templateVxl();
    std::vector<uint8_t> file(base.begin(), base.begin() + 802);
    // Overwrites a little-endian field in place. The fields set below are the section count at 20,
    // the tailer count at 24 and the body size at 28.
    const auto setInt32 = [&file](std::size_t at, int32_t value) {
        for (int i = 0; i < 4; ++i) {
            file[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
        }
    };
    setInt32(20, sections);
    setInt32(24, sections);
    setInt32(28, static_cast<int32_t>(table.size()));
    for (int32_t n = 0; n < sections; ++n) {
        file.insert(file.end(), base.begin() + 802, base.begin() + 830);
    }
    file.insert(file.end(), table.begin(), table.end());
    std::vector<uint8_t> tailer(base.begin() + 1644, base.end());
    // The 12 bytes are three offsets, so the span data starts at 0 as well, and each section
    // points at the same 260101-byte body.
    std::fill(tailer.begin(), tailer.begin() + 12, 0); // both tables at offset 0
    // Bytes 88 to 90 of a tailer are the X, Y and Z sizes.
    tailer[88] = 255;
    tailer[89] = 255;
    tailer[90] = 0;
    for (int32_t n = 0; n < sections; ++n) {
        file.insert(file.end(), tailer.begin(), tailer.end());
    }

    VxlModel voxel;
    const VxlResult result = load(voxel, file);
    EXPECT_FALSE(voxel.Loaded);
    EXPECT_EQ(result.ErrorCode, 6);
    // Counts in units of 4-byte cells, which is why the size of the used masks in bytes is divided
    // by 4. A view may be null and then adds nothing.
    uint64_t held = 0;
    for (const auto& section : voxel.Sections) {
        held += section->Data.size() + section->usedMasks().size() * sizeof(ColumnMask) / 4;
        for (const auto& view : section->Views) {
            held += view ? view->Canvas.size() : 0;
        }
    }
    // One full-size grid plus 32 cells (of 4 bytes) per byte of the file is
    // the most a real file needs; here that is far less than 3000 sections'
    // view images and used masks.
    EXPECT_LE(held, 255ull * 255 * 255 + 32ull * file.size());
}
