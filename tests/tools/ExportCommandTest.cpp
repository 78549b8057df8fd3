// kvadrel-cli export: the bytes of the editor's Open followed by its export.

#include "../editor/ReferenceVxl.h"

#include "CliRunner.h"
#include "ReferenceNormals.h"

#include <NormalTables.h>
#include <VoxelSection.h>
#include <VxlModel.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One box of a project, given by two opposite corners that both belong to it. The corners may come
// in either order on each axis; a draw of 0 clears the cells instead of colouring them.
struct Box {
    int32_t x1, y1, z1, x2, y2, z2;
    uint8_t colour, draw;
};

// The project file, written field by field.
std::vector<uint8_t> projectFile(const std::vector<Box>& boxes, int x, int y, int z) {
    std::vector<uint8_t> bytes;
    // The box count takes 4 bytes, each box 28 and the three sizes 3, so a project of one box has
    // 4 + 28 + 3 = 35 bytes. The damaged files further down are cut and patched at offsets that
    // rely on this layout.
    reference::put32(bytes, static_cast<uint32_t>(boxes.size()));
    for (const Box& b : boxes) {
        for (int32_t v : {b.x1, b.y1, b.z1, b.x2, b.y2, b.z2})
            reference::put32(bytes, static_cast<uint32_t>(v));
        // Two zero bytes fill the record up to 28 bytes: 24 for the corners, 2 for colour and
        // draw, 2 for these.
        bytes.insert(bytes.end(), {b.colour, b.draw, 0, 0});
    }
    // Each size is a single byte, so 255 is the largest a grid can have on an axis.
    bytes.insert(bytes.end(),
                 {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(z)});
    return bytes;
}

// The colour of a cell after drawing the boxes in order, -1 when empty.
int colourAfter(const std::vector<Box>& boxes, int x, int y, int z) {
    // The last box that covers the cell decides. In the first test cell (2,0,3) gets 20 from the
    // first box and then 7 from the fourth, while (2,1,3) gets 20 and is cleared to -1 by the
    // second.
    int colour = -1;
    for (const Box& b : boxes)
        if (x >= std::min(b.x1, b.x2) && x <= std::max(b.x1, b.x2) && y >= std::min(b.y1, b.y2) &&
            y <= std::max(b.y1, b.y2) && z >= std::min(b.z1, b.z2) && z <= std::max(b.z1, b.z2))
            colour = b.draw != 0 ? b.colour : -1;
    return colour;
}

// GoogleTest builds a new fixture for each test, so the tests share no files and may reuse the
// same names.
class ExportCommand : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return (m_dir / name).string(); }

    // Exit status (-1 when the program did not exit normally); stderr in m_err.
    int run(const std::vector<std::string>& arguments) {
        std::vector<std::string> command = {"export"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        const CliRun result = runKvadrelCli(command, m_dir);
        // Each run replaces the text, so m_err speaks of the latest run only and has to be checked
        // before the next.
        m_err = result.err;
        return result.status;
    }

    // Has to stay declared before m_dir, which is bound to its path: members are initialised in
    // the order of their declaration.
    ScratchFolder m_scratch{"kvadrel-export-"};
    const fs::path& m_dir = m_scratch.path();
    std::string m_err;
};

TEST_F(ExportCommand, matchesTheReferenceForBothGames) {
    // The second box has its x corners swapped (3 down to 1) and clears cells of the first. The
    // third is the single cell in the far corner of the 5 x 3 x 7 grid, with the highest colour a
    // byte holds. The fourth recolours cells already drawn.
    const std::vector<Box> boxes = {{0, 0, 0, 4, 2, 6, 20, 1},
                                    {3, 1, 2, 1, 2, 5, 99, 0},
                                    {4, 2, 6, 4, 2, 6, 255, 1},
                                    {2, 0, 0, 2, 0, 3, 7, 1}};
    writeFile(file("p.svxl"), projectFile(boxes, 5, 3, 7));
    const auto colourAt = [&](int x, int y, int z) { return colourAfter(boxes, x, y, z); };
    ASSERT_EQ(run({"--game", "ts", file("p.svxl"), file("ts.vxl")}), 0) << m_err;
    // The two games differ in the fourth argument, the normals type: 2 for Tiberian Sun, 4 for Red
    // Alert 2.
    EXPECT_EQ(readFile(file("ts.vxl")),
              reference::encode(5, 3, 7, 2, reference::resetTailer(5, 3, 7), colourAt));
    ASSERT_EQ(run({file("p.svxl"), file("ra2.vxl")}), 0) << m_err; // Red Alert 2 by default
    EXPECT_EQ(readFile(file("ra2.vxl")),
              reference::encode(5, 3, 7, 4, reference::resetTailer(5, 3, 7), colourAt));
    ASSERT_EQ(run({"--game", "ra2", file("p.svxl"), file("ra2b.vxl")}), 0) << m_err;
    EXPECT_EQ(readFile(file("ra2b.vxl")), readFile(file("ra2.vxl")));
    EXPECT_TRUE(m_err.empty());
}

TEST_F(ExportCommand, matchesTheReferenceOnRandomProjects) {
    // A fixed seed gives the same twelve projects on each run, so a failing round can be repeated
    // by its number.
    std::mt19937 random(20261215);
    for (int round = 0; round < 12; ++round) {
        const int sizes[3] = {1 + static_cast<int>(random() % 40),
                              1 + static_cast<int>(random() % 40),
                              1 + static_cast<int>(random() % 255)};
        // Between 0 and 5 boxes; with 0 the export has to write a model without a filled cell.
        std::vector<Box> boxes(random() % 6);
        for (Box& b : boxes) {
            // Pointers into the box let one loop fill both corners. Coordinate k is taken modulo
            // sizes[k], so the box stays inside the grid, and since the corners are drawn
            // independently either may be the larger.
            int32_t* corners[2][3] = {{&b.x1, &b.y1, &b.z1}, {&b.x2, &b.y2, &b.z2}};
            for (auto& corner : corners)
                for (int k = 0; k < 3; ++k)
                    *corner[k] = static_cast<int32_t>(random() % sizes[k]);
            b.colour = static_cast<uint8_t>(random());
            b.draw = random() % 4 == 0 ? 0 : 1;
        }
        writeFile(file("r.svxl"), projectFile(boxes, sizes[0], sizes[1], sizes[2]));
        const bool ts = round % 2 == 0;
        ASSERT_EQ(run({"--game", ts ? "ts" : "ra2", file("r.svxl"), file("r.vxl")}), 0) << m_err;
        EXPECT_EQ(
            readFile(file("r.vxl")),
            reference::encode(sizes[0], sizes[1], sizes[2], ts ? 2 : 4,
                              reference::resetTailer(sizes[0], sizes[1], sizes[2]),
                              [&](int x, int y, int z) { return colourAfter(boxes, x, y, z); }))
            << round;
    }
}

TEST_F(ExportCommand, badProjectsFailWithOneLineAndLeaveTheTargetAlone) {
    const std::vector<uint8_t> good = projectFile({{0, 0, 0, 1, 1, 1, 5, 1}}, 2, 2, 2);
    std::vector<uint8_t> huge = good;
    // Byte 3 is the top byte of the box count: 1 becomes 0x7F000001, over two thousand million
    // boxes in a file of 35 bytes.
    huge[3] = 0x7F;
    std::vector<uint8_t> negative = good;
    // With the top bit set the count is 0x80000001, which is negative when read as a signed
    // number.
    negative[3] = 0x80;
    // In order: an empty file, one that ends inside the first box, one without its last size byte,
    // the two wrong counts, a grid of size 0 on x, and a box reaching x = 2 in a grid whose cells
    // end at 1.
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        std::vector<uint8_t>(good.begin(), good.begin() + 10),
        std::vector<uint8_t>(good.begin(), good.end() - 1),
        huge,
        negative,
        projectFile({}, 0, 2, 2),
        projectFile({{0, 0, 0, 2, 1, 1, 5, 1}}, 2, 2, 2),
    };
    // The target already holds three bytes, so a run that truncated or replaced it before failing
    // would show.
    writeFile(file("out.vxl"), {1, 2, 3});
    for (std::size_t i = 0; i < cases.size(); ++i) {
        writeFile(file("bad.svxl"), cases[i]);
        EXPECT_EQ(run({file("bad.svxl"), file("out.vxl")}), 1) << i;
        EXPECT_EQ(std::count(m_err.begin(), m_err.end(), '\n'), 1) << i << m_err;
        EXPECT_NE(m_err.find("bad.svxl"), std::string::npos) << i << m_err;
        EXPECT_EQ(readFile(file("out.vxl")), (std::vector<uint8_t>{1, 2, 3})) << i;
    }
    EXPECT_EQ(run({file("missing.svxl"), file("out.vxl")}), 1);
    EXPECT_NE(m_err.find("missing.svxl"), std::string::npos);
}

TEST_F(ExportCommand, wrongArgumentsAreUsageErrors) {
    // Status 2 stands for a wrong command line, 1 for work that failed. None of these files
    // exists, so getting 2 also shows that the arguments are judged before the project is opened.
    EXPECT_EQ(run({"only-one.svxl"}), 2);
    EXPECT_EQ(run({"--game", "tsx", "a.svxl", "b.vxl"}), 2);
    EXPECT_EQ(run({"a.svxl", "b.vxl", "--game"}), 2);
}

} // namespace

// --normals computed writes the normals the plain computation gives the
// exported cells (with the game's table, at radius 3 or --radius N); every
// other byte is the zero export's. --normals zero is the default export.
TEST_F(ExportCommand, computedNormalsChangeOnlyTheNormalBytes) {
    // The second box is a plate one cell thick at x = 4 that stands out of the first on y and z,
    // which gives the surface edges as well as flat sides.
    const std::vector<Box> boxes = {{1, 1, 1, 9, 7, 8, 20, 1}, {4, 0, 0, 4, 9, 9, 99, 1}};
    writeFile(file("n.svxl"), projectFile(boxes, 11, 10, 10));
    for (const auto& [game, type] :
         {std::pair{"ts", kNormalsTypeTiberianSun}, std::pair{"ra2", kNormalsTypeRedAlert2}}) {
        ASSERT_EQ(run({"--game", game, file("n.svxl"), file("zero.vxl")}), 0) << m_err;
        ASSERT_EQ(run({"--game", game, "--normals", "zero", file("n.svxl"), file("zero2.vxl")}), 0);
        EXPECT_EQ(readFile(file("zero2.vxl")), readFile(file("zero.vxl")));
        // The first entry leaves --radius out and so pins the default of 3; the second puts
        // --radius before --normals, so their order must not matter.
        for (const auto& [radius, options] :
             {std::pair{3, std::vector<std::string>{"--normals", "computed"}},
              std::pair{5, std::vector<std::string>{"--radius", "5", "--normals", "computed"}}}) {
            std::vector<std::string> arguments = {"--game", game};
            arguments.insert(arguments.end(), options.begin(), options.end());
            arguments.insert(arguments.end(), {file("n.svxl"), file("computed.vxl")});
            ASSERT_EQ(run(arguments), 0) << m_err;
            const std::vector<uint8_t> zero = readFile(file("zero.vxl"));
            const std::vector<uint8_t> computed = readFile(file("computed.vxl"));
            ASSERT_EQ(computed.size(), zero.size());
            VxlModel expected, actual;
            ASSERT_FALSE(expected.loadFromBytes(zero.data(), zero.size(), "zero.vxl").DebugFailure);
            ASSERT_FALSE(actual.loadFromBytes(computed.data(), computed.size(), "computed.vxl")
                             .DebugFailure);
            // The reference works in place on the loaded zero export, so comparing Data covers the
            // colours and the empty cells along with the normals.
            referenceComputeNormals(*expected.Sections.front(), normalTableFor(type), radius);
            EXPECT_EQ(actual.Sections.front()->Data, expected.Sections.front()->Data)
                << game << " radius " << radius;
            // At least one byte has to differ, or the run merely repeated the zero export.
            std::size_t differing = 0;
            for (std::size_t i = 0; i < zero.size(); ++i)
                differing += zero[i] != computed[i];
            EXPECT_GT(differing, 0u);
        }
    }
    // An unknown word, a missing value, a radius out of range, a radius that is no number, and a
    // radius without computed normals to apply it to.
    const std::vector<std::vector<std::string>> usage = {
        {"--normals", "some", file("n.svxl"), file("bad.vxl")},
        {"--normals"},
        {"--normals", "computed", "--radius", "9", file("n.svxl"), file("bad.vxl")},
        {"--normals", "computed", "--radius", "x", file("n.svxl"), file("bad.vxl")},
        {"--radius", "4", file("n.svxl"), file("bad.vxl")},
    };
    for (const auto& arguments : usage) {
        EXPECT_EQ(run(arguments), 2) << arguments.front();
        EXPECT_FALSE(fs::exists(file("bad.vxl")));
    }
}
