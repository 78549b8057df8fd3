// kvadrel-cli normals: recomputed normal bytes, every other byte kept.

#include "CanonicalSections.h"
#include "NormalEstimator.h"
#include "NormalTables.h"
#include "ReferenceNormals.h"
#include "VoxelSection.h"

#include "CliRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using vxltest::CellGrid;
using vxltest::NormalByte;
using vxltest::SectionSpec;

std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector.
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The normals the plain computation gives the grid's used cells.
std::vector<uint8_t> expectedNormals(const CellGrid& grid, const std::vector<NormalByte>& cells,
                                     uint8_t normalsType, int radius) {
    VoxelSection section;
    section.resizeGrid(grid.sizeX, grid.sizeY, grid.sizeZ);
    // Assigning Data bypasses setVoxel, so cellsChanged() follows before the computation uses the
    // section.
    section.Data = grid.cells;
    section.cellsChanged();
    referenceComputeNormals(section, normalTableFor(normalsType), radius);
    std::vector<uint8_t> normals;
    // The low byte of a cell is its normal. The result keeps the order of cells, so value k
    // belongs at the file position of cells[k].
    for (const NormalByte& n : cells)
        normals.push_back(static_cast<uint8_t>(section.cell(n.x, n.y, n.z)));
    return normals;
}

// File offset of section i's NormalsType: the last byte of its tailer.
std::size_t normalsTypeOffset(std::size_t fileSize, std::size_t sections, std::size_t i) {
    // Counts back from the end of the file, so it holds only when the last tailer ends the file.
    // With 4 sections, section 0 is at fileSize - 368 + 91 and section 3 at fileSize - 1.
    return fileSize - 92 * (sections - i) + 91;
}

// Holds the section list from which tests build their input, so a test can alter m_specs first and
// expectRecomputed then works with the altered list.
class NormalsCommand : public testing::Test {
protected:
    NormalsCommand() : m_scratch("kvadrel-normals-") {
        // Four sections of mixed types, one a single cell, one full height.
        m_specs = {{vxltest::randomGrid(14, 9, 20, 11), "BODY", 4},
                   {vxltest::randomGrid(1, 1, 1, 12), "DOT", 2},
                   {vxltest::randomGrid(24, 30, 12, 13), "TURRET", 2},
                   {vxltest::randomGrid(6, 40, 255, 14), "BARREL", 4}};
    }

    fs::path path(const std::string& name) const { return m_scratch.path() / name; }

    // Writes the sections as IN.vxl, runs the command, and checks that OUT
    // differs from IN only in the normal bytes, each the plain computation's
    // for the section's (or the game's) table and the radius, and in the
    // normals types when a game is given.
    void expectRecomputed(const std::vector<std::string>& options, std::optional<uint8_t> game,
                          int radius) {
        std::vector<std::vector<NormalByte>> normals;
        // Fills normals with the cell and the file position of each normal byte, per section;
        // these positions are what the expected bytes are patched at.
        const std::vector<uint8_t> in = vxltest::buildCanonicalVxl(m_specs, normals);
        writeBytes(path("in.vxl"), in);
        std::vector<std::string> arguments = {"normals"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(path("in.vxl").string());
        arguments.push_back(path("out.vxl").string());
        const CliRun run = runKvadrelCli(arguments, m_scratch.path());
        // A failed ASSERT leaves only this helper; the calling test goes on with its next
        // statement.
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<uint8_t> out = readBytes(path("out.vxl"));
        ASSERT_EQ(out.size(), in.size());

        // Starts as the input, so a byte outside the normals and the types is expected back
        // unchanged without being listed.
        std::vector<uint8_t> expected = in;
        std::size_t changedNormals = 0;
        for (std::size_t i = 0; i < m_specs.size(); ++i) {
            // Without a game the section's own type is put back, which leaves that byte as it was.
            const uint8_t type = game.value_or(m_specs[i].normalsType);
            expected[normalsTypeOffset(in.size(), m_specs.size(), i)] = type;
            const std::vector<uint8_t> values =
                expectedNormals(m_specs[i].grid, normals[i], type, radius);
            for (std::size_t k = 0; k < normals[i].size(); ++k) {
                // Must be counted before the next line overwrites the old normal.
                changedNormals += expected[normals[i][k].position] != values[k] ? 1 : 0;
                expected[normals[i][k].position] = values[k];
            }
        }
        // Guards against an input whose normals were already right, which a command that merely
        // copies the file would pass.
        EXPECT_GT(changedNormals, 100u); // the input's random normals were replaced
        std::size_t differences = 0;
        // The increment runs only for a differing byte, so every one is counted while just the
        // first five are printed.
        for (std::size_t i = 0; i < out.size(); ++i)
            if (out[i] != expected[i] && ++differences <= 5)
                ADD_FAILURE() << "byte " << i << ": " << int(out[i]) << ", expected "
                              << int(expected[i]) << " (input " << int(in[i]) << ")";
        EXPECT_EQ(differences, 0u);
    }

    ScratchFolder m_scratch;
    std::vector<SectionSpec> m_specs;
};

TEST_F(NormalsCommand, eachSectionUsesTheTableOfItsOwnType) {
    // No --radius is given, so this also fixes the default at 3.
    expectRecomputed({}, std::nullopt, 3);
}

TEST_F(NormalsCommand, gameSetsEveryTypeAndUsesItsTable) {
    expectRecomputed({"--game", "ts"}, kNormalsTypeTiberianSun, 3);
    expectRecomputed({"--game", "ra2"}, kNormalsTypeRedAlert2, 3);
}

TEST_F(NormalsCommand, radiusIsUsed) {
    // Both radii here differ from the default of 3, and 2 is combined with --game to show that the
    // options work together.
    expectRecomputed({"--radius", "5"}, std::nullopt, 5);
    expectRecomputed({"--radius", "2", "--game", "ra2"}, kNormalsTypeRedAlert2, 2);
}

// A section of a type without a table stops the command before anything is
// written; with --game the same file is fine.
TEST_F(NormalsCommand, refusesATypeWithoutTableUnlessAGameIsGiven) {
    // Index 2 is the section the message below counts as 3, since it numbers from 1.
    m_specs[2].normalsType = 1;
    std::vector<std::vector<NormalByte>> normals;
    writeBytes(path("in.vxl"), vxltest::buildCanonicalVxl(m_specs, normals));
    const CliRun refused = runKvadrelCli(
        {"normals", path("in.vxl").string(), path("out.vxl").string()}, m_scratch.path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("section 3 (\"TURRET\") has normals type 1"), std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("--game"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(path("out.vxl")));
    // An existing output file is left as it was.
    writeBytes(path("out.vxl"), {1, 2, 3});
    EXPECT_EQ(runKvadrelCli({"normals", path("in.vxl").string(), path("out.vxl").string()},
                            m_scratch.path())
                  .status,
              1);
    EXPECT_EQ(readBytes(path("out.vxl")), (std::vector<uint8_t>{1, 2, 3}));
    // Works on the altered specs and over the 3-byte out.vxl left above, so it also shows the
    // output being replaced.
    expectRecomputed({"--game", "ts"}, kNormalsTypeTiberianSun, 3);
}

TEST_F(NormalsCommand, badOptionsAreUsageErrors) {
    // 1 and 9 lie outside the accepted radii, abc and 3x are not whole numbers, td is an unknown
    // game, and an option standing alone lacks its value.
    const std::vector<std::vector<std::string>> cases = {
        {"--radius", "1"}, {"--radius", "9"}, {"--radius", "abc"}, {"--radius", "3x"},
        {"--radius"},      {"--game", "td"},  {"--game"}};
    std::vector<std::vector<NormalByte>> normals;
    writeBytes(path("in.vxl"), vxltest::buildCanonicalVxl(m_specs, normals));
    for (const auto& options : cases) {
        std::vector<std::string> arguments = {"normals", path("in.vxl").string(),
                                              path("out.vxl").string()};
        // Options go right behind the command name. A lone --radius is therefore followed by the
        // input path, which is no number, and leaves one path too few.
        arguments.insert(arguments.begin() + 1, options.begin(), options.end());
        const CliRun run = runKvadrelCli(arguments, m_scratch.path());
        EXPECT_EQ(run.status, 2) << options.front() << " " << options.back() << ": " << run.err;
        EXPECT_FALSE(fs::exists(path("out.vxl")));
    }
    EXPECT_EQ(runKvadrelCli({"normals", path("in.vxl").string()}, m_scratch.path()).status, 2);
}

// Inputs that cannot be read or that are no model: a message naming the
// file, nothing written.
TEST_F(NormalsCommand, unreadableOrMalformedInputIsAFailure) {
    std::vector<std::vector<NormalByte>> normals;
    const std::vector<uint8_t> good = vxltest::buildCanonicalVxl(m_specs, normals);
    // The 100 bytes removed are the last 92-byte tailer and 8 bytes before it; the halved file
    // loses much more.
    const struct {
        std::vector<uint8_t> bytes;
        std::string message;
    } cases[] = {
        {{1, 2, 3}, " is not a Tiberian Sun or Red Alert 2 voxel model"},
        {std::vector<uint8_t>(good.begin(), good.end() - 100), " is cut short"},
        {std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2), " is cut short"},
    };
    for (const auto& c : cases) {
        writeBytes(path("in.vxl"), c.bytes);
        const CliRun run = runKvadrelCli(
            {"normals", path("in.vxl").string(), path("out.vxl").string()}, m_scratch.path());
        EXPECT_EQ(run.status, 1) << c.message;
        // The whole of stderr is compared, so a second line of output would fail too.
        EXPECT_EQ(run.err, "kvadrel-cli: " + path("in.vxl").string() + c.message + "\n");
        EXPECT_FALSE(fs::exists(path("out.vxl")));
    }
    const CliRun missing = runKvadrelCli(
        {"normals", path("missing.vxl").string(), path("out.vxl").string()}, m_scratch.path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Cannot open file"), std::string::npos) << missing.err;
    EXPECT_FALSE(fs::exists(path("out.vxl")));
}

// The file's own bytes are patched: bytes after the last tailer, which no
// writer would write, come out as they went in.
TEST_F(NormalsCommand, bytesAfterTheLastTailerAreKept) {
    std::vector<std::vector<NormalByte>> normals;
    const std::vector<uint8_t> in = vxltest::buildCanonicalVxl(m_specs, normals);
    std::vector<uint8_t> longer = in;
    longer.insert(longer.end(), {9, 8, 7, 6});
    writeBytes(path("in.vxl"), in);
    writeBytes(path("longer.vxl"), longer);
    // The same model with and without the four extra bytes. The first output, with those bytes
    // appended, is the expected second one, so this test checks their survival and leaves the
    // normals' values to the others.
    for (const char* name : {"in", "longer"})
        ASSERT_EQ(runKvadrelCli({"normals", path(std::string(name) + ".vxl").string(),
                                 path(std::string(name) + "-out.vxl").string()},
                                m_scratch.path())
                      .status,
                  0);
    std::vector<uint8_t> expected = readBytes(path("in-out.vxl"));
    // Shows that no bytes were added or lost before the tail is appended.
    ASSERT_EQ(expected.size(), in.size());
    expected.insert(expected.end(), {9, 8, 7, 6});
    EXPECT_EQ(readBytes(path("longer-out.vxl")), expected);
}

// A target that cannot be written is reported and nothing is left behind.
TEST_F(NormalsCommand, unwritableTargetIsAFailure) {
    std::vector<std::vector<NormalByte>> normals;
    writeBytes(path("in.vxl"), vxltest::buildCanonicalVxl(m_specs, normals));
    // The folder is not created, so opening the target has to fail; the last check makes sure the
    // command does not create it either.
    const fs::path target = path("no-such-folder") / "out.vxl";
    const CliRun run =
        runKvadrelCli({"normals", path("in.vxl").string(), target.string()}, m_scratch.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Could not save"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(path("no-such-folder")));
}

} // namespace
