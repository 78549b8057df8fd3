// kvadrel-cli info and dump on an exported model whose every cell is erased:
// the reader refuses such a file, the two commands describe it.

#include "CliRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Writes the lowest byte first: 258 becomes 2, 1, 0, 0. The unsigned cast keeps the shift well
// defined for negative values.
void put32(std::vector<uint8_t>& bytes, int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

// Both corners belong to the box, so 0 to 6 spans a grid 7 wide, and they may come in either
// order. A draw of 1 fills the cells and 0 erases them.
struct Box {
    int32_t x1, y1, z1, x2, y2, z2;
    uint8_t draw;
};

// The project file, field by field: the boxes (colour 7) and the grid sizes.
std::vector<uint8_t> projectFile(const std::vector<Box>& boxes, uint8_t x, uint8_t y, uint8_t z) {
    std::vector<uint8_t> bytes;
    put32(bytes, static_cast<int32_t>(boxes.size()));
    for (const Box& b : boxes) {
        for (int32_t v : {b.x1, b.y1, b.z1, b.x2, b.y2, b.z2})
            put32(bytes, v);
        // Ends the 28-byte record: six 32-bit coordinates, then the colour, the draw byte and two
        // zero bytes.
        bytes.insert(bytes.end(), {7, b.draw, 0, 0});
    }
    bytes.insert(bytes.end(), {x, y, z});
    return bytes;
}

// The reverse of put32, starting from the highest byte. at() throws when the offset runs past the
// end, so a short file fails the test instead of reading stray memory.
int32_t int32At(const std::vector<uint8_t>& bytes, std::size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | bytes.at(at + static_cast<std::size_t>(i));
    return static_cast<int32_t>(value);
}

// The real stored at a file offset, as info prints it.
std::string realAt(const std::vector<uint8_t>& bytes, std::size_t at) {
    const auto bits = static_cast<uint32_t>(int32At(bytes, at));
    float value = 0;
    // Copies the bit pattern unchanged; a plain conversion would turn the integer's value into a
    // float instead.
    std::memcpy(&value, &bits, sizeof value);
    char text[32];
    // Nine significant digits are enough to tell any two 32-bit floats apart.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

class EmptyModelInfo : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return (m_dir / name).string(); }
    CliRun run(const std::vector<std::string>& arguments) const {
        return runKvadrelCli(arguments, m_dir);
    }

    ScratchFolder m_scratch{"kvadrel-empty-"};
    // Refers to the path inside m_scratch, so it must stay declared after it.
    const fs::path& m_dir = m_scratch.path();
};

} // namespace

TEST_F(EmptyModelInfo, infoAndDumpDescribeAnExportWithEveryCellErased) {
    struct Case {
        const char* what;
        std::vector<Box> boxes;
        uint8_t x, y, z;
        const char* game;
        unsigned normals;
    };
    // Three ways to reach an empty model: a full grid erased by a box with swapped corners, no box
    // at all, and an erasing box over the largest grid a size byte can hold. The last column is
    // the normals number info prints for the game: 4 for ra2, 2 for ts.
    const std::vector<Case> cases = {
        {"drawn, then erased", {{0, 0, 0, 6, 4, 2, 1}, {6, 4, 2, 0, 0, 0, 0}}, 7, 5, 3, "ra2", 4},
        {"no cube at all", {}, 1, 1, 1, "ts", 2},
        {"largest grid, erased", {{0, 0, 0, 254, 254, 254, 0}}, 255, 255, 255, "ra2", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string project = file("empty.svxl");
        const std::string model = file("empty.vxl");
        writeFile(project, projectFile(c.boxes, c.x, c.y, c.z));
        const CliRun exported = run({"export", "--game", c.game, project, model});
        ASSERT_EQ(exported.status, 0) << exported.err;
        const std::vector<uint8_t> bytes = readFile(model);
        const std::size_t columns = std::size_t{c.x} * c.y;
        // File header, one section header, two 32-bit span offsets per column and the tailer, with
        // no span data. The 7 x 5 x 3 case has 35 columns, so 802 + 28 + 280 + 92 = 1202 bytes.
        ASSERT_EQ(bytes.size(), 802u + 28 + 8 * columns + 92);

        // The reader (and so the editor's loader) refuses it, as before.
        const CliRun resave = run({"resave", model, file("again.vxl")});
        EXPECT_EQ(resave.status, 1);
        EXPECT_EQ(resave.err,
                  "kvadrel-cli: " + model + ": Could not read Voxel Section Tailer[1]\n");

        const CliRun info = run({"info", model});
        EXPECT_EQ(info.status, 0) << info.err;
        EXPECT_TRUE(info.err.empty()) << info.err;
        const std::size_t tailer = bytes.size() - 92;
        const std::string size =
            std::to_string(c.x) + "x" + std::to_string(c.y) + "x" + std::to_string(c.z);
        // Scale and bounds are read from the exported file's tailer, so this checks that info
        // prints what is stored, not that the stored values are right.
        const std::string expectedInfo =
            "file " + model + "\npalettes 1\nsections 1\ntailers 1\nbody size " +
            std::to_string(8 * columns) + "\nremap 16 31\nsection 0 DUMMY01\n  size " + size +
            "\n  normals " + std::to_string(c.normals) + "\n  scale " + realAt(bytes, tailer + 12) +
            "\n  min bounds " + realAt(bytes, tailer + 64) + " " + realAt(bytes, tailer + 68) +
            " " + realAt(bytes, tailer + 72) + "\n  max bounds " + realAt(bytes, tailer + 76) +
            " " + realAt(bytes, tailer + 80) + " " + realAt(bytes, tailer + 84) +
            "\n  used cells 0\n0 voxels\n";
        EXPECT_EQ(info.out, expectedInfo);

        const CliRun dump = run({"dump", model});
        EXPECT_EQ(dump.status, 0) << dump.err;
        // With no used cells, dump prints the section's heading and nothing after it.
        EXPECT_EQ(dump.out,
                  "section 0 DUMMY01 " + size + " normals " + std::to_string(c.normals) + "\n");
    }
}

TEST_F(EmptyModelInfo, aMalformedFileStillFailsWithTheReadersMessage) {
    const std::string project = file("empty.svxl");
    const std::string model = file("empty.vxl");
    writeFile(project, projectFile({}, 4, 3, 2));
    ASSERT_EQ(run({"export", project, model}).status, 0);
    const std::vector<uint8_t> good = readFile(model);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message; // after "kvadrel-cli: FILE"
    };
    const char* reader = ": Could not read Voxel Section Tailer[1]";
    // Each case starts as a copy of the good file and changes a single byte through back(), so the
    // message can be traced to that one change.
    std::vector<Case> cases;
    cases.push_back({"a byte after the tailer", good, reader});
    // The header's sizes still fit in the file, so this case gets past the "cut short" check and
    // fails in the reader.
    cases.back().bytes.push_back(0);
    // The header promises more than the file holds.
    cases.push_back({"the tailer one byte short", good, " is cut short"});
    cases.back().bytes.pop_back();
    cases.push_back({"body size off by one", good, " is cut short"});
    // The low byte of the header's body size. The 4 x 3 grid has 12 columns and a body of 96
    // bytes, so the header now claims 97, one more than the file holds.
    cases.back().bytes[28] += 1;
    cases.push_back({"span data offset moved", good, reader});
    // The tailer is the last 92 bytes, and its third 32-bit number, at offset 8, is the one moved.
    cases.back().bytes[good.size() - 92 + 8] += 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bad = file("bad.vxl");
        writeFile(bad, c.bytes);
        for (const char* command : {"info", "dump"}) {
            SCOPED_TRACE(command);
            const CliRun result = run({command, bad});
            EXPECT_EQ(result.status, 1);
            // A refused file must leave standard output empty, with no part of a description
            // printed before the error.
            EXPECT_TRUE(result.out.empty()) << result.out;
            EXPECT_EQ(result.err, "kvadrel-cli: " + bad + c.message + "\n");
        }
    }
}
