/*
 * Pins down the byte layout of a project file and how strictly it is read back. One hand-written
 * file, kOneCube, serves both directions: the writer must produce it exactly, and the reader is
 * given damaged copies of it. A round trip through both functions covers values that this single
 * cube doesn't have.
 */
#include "ProjectFile.h"

#include <gtest/gtest.h>

namespace {

TEST(ProjectFile, emptyProjectIsSevenBytes) {
    CubeList project;
    EXPECT_EQ(writeProjectFile(project, 10, 10, 10),
              (std::vector<uint8_t>{0, 0, 0, 0, 10, 10, 10}));
}

// 35 bytes: the count in 4, one cube in 28 (six 4-byte coordinates, colour 0x10, the draw byte,
// two reserved bytes) and three grid sizes. The offsets used below follow from this: the cube
// starts at 4, the sizes at 32.
const std::vector<uint8_t> kOneCube = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    0, 0, 0, 0,  0,  9, 0,
                                       0, 0, 9, 0, 0, 0, 9, 0, 0, 0, 0x10, 1, 0, 0, 10, 10, 10};

TEST(ProjectFile, oneCubeIsCountRecordAndSizesByteForByte) {
    CubeList project;
    project.Cubes = {Cube{0, 0, 0, 9, 9, 9, 16, 1, {0, 0}}};
    EXPECT_EQ(writeProjectFile(project, 10, 10, 10), kOneCube);
}

TEST(ProjectFile, roundTripKeepsCubesReservedBytesAndOrder) {
    CubeList project;
    // Corners in descending order (X from 7 to 2), a draw value of 9 and non-zero reserved bytes
    // must come back as given, not normalised.
    project.Cubes = {Cube{7, 0, 1, 2, 4, 1, 200, 1, {0xAB, 0xCD}},
                     Cube{0, 0, 0, 0, 0, 0, 0, 0, {0, 0}}, Cube{19, 2, 3, 5, 5, 0, 255, 9, {1, 0}}};
    const std::vector<uint8_t> bytes = writeProjectFile(project, 20, 6, 4);
    ASSERT_EQ(bytes.size(), 7u + 28u * 3u);
    ProjectFileContents contents;
    std::string error;
    ASSERT_TRUE(readProjectFile(bytes.data(), bytes.size(), contents, error)) << error;
    ASSERT_EQ(contents.Project.Cubes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(contents.Project.Cubes[i], project.Cubes[i]) << i;
    EXPECT_EQ(contents.XSize, 20);
    EXPECT_EQ(contents.YSize, 6);
    EXPECT_EQ(contents.ZSize, 4);
}

TEST(ProjectFile, ignoresBytesBehindTheSizes) {
    std::vector<uint8_t> bytes = kOneCube;
    bytes.push_back(0x55);
    ProjectFileContents contents;
    std::string error;
    EXPECT_TRUE(readProjectFile(bytes.data(), bytes.size(), contents, error));
}

TEST(ProjectFile, rejectsBadFilesAndLeavesTheContentsAlone) {
    // Overwrites the little-endian count; the cast to uint32_t turns -1 into four 0xFF bytes. A
    // count of 2 would need 4 + 56 + 3 = 63 bytes, but only 35 are there.
    auto withCount = [](int32_t count) {
        std::vector<uint8_t> bytes = kOneCube;
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * i));
        return bytes;
    };
    // Changes a single byte: 10 at offset 16, for example, moves the cube's second X just past a
    // grid whose last cell is 9.
    auto withByte = [](std::size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = kOneCube;
        bytes[at] = value;
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"inside the count", {1, 0, 0}},
        {"inside the cube", std::vector<uint8_t>(kOneCube.begin(), kOneCube.begin() + 20)},
        {"before the sizes", std::vector<uint8_t>(kOneCube.begin(), kOneCube.begin() + 32)},
        {"inside the sizes", std::vector<uint8_t>(kOneCube.begin(), kOneCube.end() - 1)},
        {"negative count", withCount(-1)},
        {"most negative count", withCount(INT32_MIN)},
        {"huge count", withCount(INT32_MAX)},
        {"count one too many", withCount(2)},
        {"size x 0", withByte(32, 0)},
        {"size z 0", withByte(34, 0)},
        {"cube past x", withByte(16, 10)},
        {"cube past y", withByte(8, 0xFF)}, // Z1 = 255
        {"cube negative",
         [] {
             std::vector<uint8_t> b = kOneCube;
             b[4] = b[5] = b[6] = b[7] = 0xFF; // X1 = -1
             return b;
         }()},
        {"grid smaller than cube", withByte(33, 9)},
    };
    for (const Case& c : cases) {
        ProjectFileContents contents;
        // A marker value: if a failed read had already stored a size, 77 would be gone.
        contents.XSize = 77;
        std::string error;
        EXPECT_FALSE(readProjectFile(c.bytes.data(), c.bytes.size(), contents, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(contents.XSize, 77) << c.name;
        EXPECT_TRUE(contents.Project.Cubes.empty()) << c.name;
    }
}

} // namespace
