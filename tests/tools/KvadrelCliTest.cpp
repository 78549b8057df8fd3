/*
 * Runs the kvadrel-cli program with argument lists and judges it by its exit status, its output
 * and error text and the files it leaves. A test makes its input in the fixture's scratch folder,
 * with the template command or from bytes built in memory, then runs commands on it. Status 0
 * means success, 1 a file that cannot be read, decoded or written, 2 a wrong command line. The
 * dump text is compared with that of a separate, simpler decoder, so the expected text does not
 * come from the program's own reader.
 */
#include "VxlModel.h"
#include "VxlOutput.h"
#include "VxlTestFile.h"

#include "TemplateVxl.h"

#include "CliRunner.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Opening truncates an existing file, and the stream closes on return, so a command run afterwards
// sees exactly these bytes.
void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

class KvadrelCli : public ::testing::Test {
protected:
    fs::path file(const std::string& name) const { return m_dir / name; }

    CliRun run(const std::vector<std::string>& arguments) const {
        return runKvadrelCli(arguments, m_dir);
    }

    // Must stay above m_dir: members are initialised in declaration order, and m_dir's initialiser
    // calls path() on this object.
    ScratchFolder m_scratch{"kvadrel-cli-"};
    const fs::path& m_dir = m_scratch.path();
};

// A line count that ignores a missing final newline.
std::size_t lineCount(const std::string& text) {
    // Counts newline characters, so a last line without one is not counted, and an expected count
    // of 1 demands a newline in the message.
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Decodes a VXL file's first sections the simple way: every column's spans
// from its start entry, no checks beyond what these writer-made files need.
std::string independentDump(const std::vector<uint8_t>& file) {
    using vxltest::getInt32;
    // Layout relied on here: an 802-byte header with the section count at 20 and the body size at
    // 28, one 28-byte header per section, the body, then one 92-byte tailer per section. With one
    // section the body starts at 830.
    const int32_t sections = getInt32(file, 20);
    const int32_t bodySize = getInt32(file, 28);
    const std::size_t bodyStart = 802 + 28 * static_cast<std::size_t>(sections);
    std::ostringstream out;
    for (int32_t n = 0; n < sections; ++n) {
        const std::size_t tailer = bodyStart + static_cast<std::size_t>(bodySize) + 92 * n;
        const int sx = file.at(tailer + 88), sy = file.at(tailer + 89), sz = file.at(tailer + 90);
        std::string name;
        for (std::size_t k = 0; k < 16 && file.at(802 + 28 * n + k) != 0; ++k) {
            name += static_cast<char>(file.at(802 + 28 * n + k));
        }
        out << "section " << n << " " << name << " " << sx << "x" << sy << "x" << sz << " normals "
            << int(file.at(tailer + 91)) << "\n";
        // Offsets in the tailer count from the start of the body, while the column starts count
        // from the section's span data.
        const std::size_t starts = bodyStart + getInt32(file, tailer);
        const std::size_t data = bodyStart + getInt32(file, tailer + 8);
        // cells[x][y] holds "z colour normal" lines in z order.
        std::vector<std::vector<std::string>> lines(static_cast<std::size_t>(sx * sy));
        for (int y = 0; y < sy; ++y) {
            for (int x = 0; x < sx; ++x) {
                // Columns are stored with x running fastest. A negative start marks a column
                // without voxels, which has no spans to read.
                const int32_t start = getInt32(file, starts + 4 * (y * sx + x));
                if (start < 0) {
                    continue;
                }
                std::size_t p = data + static_cast<std::size_t>(start);
                int z = 0;
                // A span is a skip, a count, that many pairs of colour and normal, and the count
                // again. Spans must cover the full height, since the loop ends once z reaches sz:
                // at height 10, a span of 4 from z 0 is followed by skip 6, count 0, closing 0,
                // which brings z to 10.
                while (z < sz) {
                    z += file.at(p);
                    const int count = file.at(p + 1);
                    p += 2;
                    for (int k = 0; k < count; ++k, ++z, p += 2) {
                        std::ostringstream line;
                        line << x << " " << y << " " << z << " " << int(file.at(p)) << " "
                             << int(file.at(p + 1)) << "\n";
                        // The file goes row by row but the dump goes by x, then y, so lines are
                        // gathered per column under x * sy + y. For sy 5, column (2, 1) is slot
                        // 11.
                        lines[static_cast<std::size_t>(x * sy + y)].push_back(line.str());
                    }
                    ++p; // closing count
                }
            }
        }
        for (const auto& column : lines) {
            for (const auto& line : column) {
                out << line;
            }
        }
    }
    return out.str();
}

} // namespace

TEST_F(KvadrelCli, helpAndUsageErrors) {
    const CliRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: kvadrel-cli"), std::string::npos);
    // No command, an unknown one, and too few or too many arguments. This test creates neither a
    // nor b, so status 2 instead of 1 shows that the argument count is judged first.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {}, {"frobnicate"}, {"info"}, {"dump", "a", "b"}, {"resave", "a"}, {"template"}}) {
        const CliRun usage = run(arguments);
        EXPECT_EQ(usage.status, 2);
        EXPECT_TRUE(usage.out.empty());
        EXPECT_EQ(usage.err.rfind("kvadrel-cli: ", 0), 0u) << usage.err;
        EXPECT_NE(usage.err.find("Usage: kvadrel-cli"), std::string::npos);
    }
}

TEST_F(KvadrelCli, templateThenResaveGivesIdenticalBytes) {
    const fs::path first = file("template.vxl");
    const fs::path second = file("again.vxl");
    ASSERT_EQ(run({"template", first.string()}).status, 0);
    const auto expected = templateVxl();
    EXPECT_EQ(readFile(first), std::string(expected.begin(), expected.end()));
    // Resave replaces an existing file completely.
    writeFile(second, std::vector<uint8_t>(5000, 0xEE));
    const CliRun resave = run({"resave", first.string(), second.string()});
    EXPECT_EQ(resave.status, 0) << resave.err;
    EXPECT_TRUE(resave.err.empty());
    // The 5000 filler bytes are more than the template's 1736, so a resave that overwrote without
    // truncating would leave a tail and differ here.
    EXPECT_EQ(readFile(second), readFile(first));
}

TEST_F(KvadrelCli, infoShowsCountersAndSections) {
    const fs::path path = file("template.vxl");
    ASSERT_EQ(run({"template", path.string()}).status, 0);
    const CliRun info = run({"info", path.string()});
    ASSERT_EQ(info.status, 0);
    // The newline ending each fragment stops a longer number from matching. Body size 814 is two
    // tables of 10 * 10 * 4 bytes plus 14 bytes of spans.
    for (const char* line : {"sections 1\n", "body size 814\n", "remap 16 31\n",
                             "section 0 DUMMY01\n", "  size 10x10x10\n", "  normals 4\n",
                             "  max bounds 10 10 10\n", "  used cells 4\n", "\n4 voxels\n"}) {
        EXPECT_NE(info.out.find(line), std::string::npos) << line;
    }
}

TEST_F(KvadrelCli, dumpMatchesIndependentDecode) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        VxlModel voxel;
        const auto bytes = templateVxl();
        ASSERT_TRUE(voxel.loadFromBytes(bytes.data(), bytes.size(), "template.vxl"));
        ASSERT_TRUE(voxel.Loaded);
        VoxelSection& section = *voxel.Sections[0];
        const int sx = 1 + static_cast<int>(random() % 12);
        const int sy = 1 + static_cast<int>(random() % 12);
        const int sz = 1 + static_cast<int>(random() % 40);
        section.resizeGrid(sx, sy, sz);
        section.clearCells();
        section.Tailer.NormalsType = round % 2 == 0 ? 2 : 4;
        // A 1x1x1 grid gets no random writes, as 1 / 3 is 0, so this far-corner voxel is its whole
        // content.
        section.setVoxel(sx - 1, sy - 1, sz - 1, {1, 2, 0, 1});
        for (int k = 0; k < sx * sy * sz / 3; ++k) {
            section.setVoxel(static_cast<int>(random() % sx), static_cast<int>(random() % sy),
                             static_cast<int>(random() % sz),
                             {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                              static_cast<uint8_t>(random()), static_cast<uint8_t>(random() % 2)});
        }
        MemoryOutput out;
        const VxlResult saved = voxel.saveToFile("random.vxl", out);
        ASSERT_EQ(saved.ErrorCode, 0);
        const fs::path path = file("random.vxl");
        writeFile(path, out.bytes());
        const CliRun dump = run({"dump", path.string()});
        ASSERT_EQ(dump.status, 0) << dump.err;
        EXPECT_EQ(dump.out, independentDump(out.bytes()));
        // The section line plus at least one voxel, so two equally empty texts cannot pass.
        EXPECT_GE(lineCount(dump.out), 2u);
    }
}

TEST_F(KvadrelCli, unreadableAndMalformedFilesExitWithOneLine) {
    const auto bytes = templateVxl();
    std::vector<uint8_t> mismatch(bytes.begin(), bytes.end());
    // Span data begins at 830 + 800 = 1630. The first span has 4 voxels, so its closing count
    // follows 2 + 4 * 2 = 10 bytes; 3 contradicts the opening 4.
    mismatch[1630 + 10] = 3; // the first span's closing count
    std::vector<uint8_t> cutTailer(bytes.begin(), bytes.end() - 1);
    const std::vector<uint8_t> shortHeader(bytes.begin(), bytes.begin() + 100);
    struct Case {
        std::string name;
        std::vector<uint8_t> content;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"mismatch.vxl", mismatch, ": Could not read Voxel Section Tailer[1]"},
        {"cut.vxl", cutTailer, " is cut short"},
        {"short.vxl", shortHeader, " is cut short"},
        {"empty.vxl", {}, " is not a Tiberian Sun or Red Alert 2 voxel model"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = file(c.name);
        writeFile(path, c.content);
        for (const char* command : {"info", "dump"}) {
            const CliRun result = run({command, path.string()});
            EXPECT_EQ(result.status, 1);
            EXPECT_TRUE(result.out.empty());
            EXPECT_EQ(result.err.rfind("kvadrel-cli: " + path.string() + c.message, 0), 0u)
                << result.err;
            EXPECT_EQ(lineCount(result.err), 1u);
        }
        // A failed resave must leave an existing target as it was, so the input has to be judged
        // before the target is replaced.
        const fs::path target = file("target.vxl");
        writeFile(target, {1, 2, 3});
        EXPECT_EQ(run({"resave", path.string(), target.string()}).status, 1);
        EXPECT_EQ(readFile(target), std::string("\x01\x02\x03", 3));
    }
    const std::string missing = file("missing.vxl").string();
    const CliRun result = run({"info", missing});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(missing), std::string::npos);
    EXPECT_NE(result.err.find("No such file or directory"), std::string::npos);
    EXPECT_EQ(lineCount(result.err), 1u);
}

TEST_F(KvadrelCli, unwritableTargetExitsOneAndKeepsNothing) {
    const fs::path source = file("template.vxl");
    ASSERT_EQ(run({"template", source.string()}).status, 0);
    const std::string target = file("no-such-dir/out.vxl").string();
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"resave", source.string(), target}, {"template", target}}) {
        const CliRun result = run(arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err.rfind("kvadrel-cli: ", 0), 0u);
        EXPECT_NE(result.err.find(target), std::string::npos);
        EXPECT_EQ(lineCount(result.err), 1u);
    }
    EXPECT_FALSE(fs::exists(file("no-such-dir")));
}

TEST_F(KvadrelCli, corruptedFilesNeverCrash) {
    const auto bytes = templateVxl();
    std::mt19937 random(7);
    const fs::path path = file("corrupt.vxl");
    for (int round = 0; round < 25; ++round) {
        std::vector<uint8_t> content(bytes.begin(), bytes.end());
        // Corrupt where it matters most: counters, tables, spans and tailer.
        for (int e = 0; e < 4; ++e) {
            // Offsets in the one-section template: section count, body size, start table, end
            // table, span data, tailer and the tailer's size bytes. Up to 15 is added, so 1732 +
            // 15 = 1747 passes the end and is clamped below to 1735, the normals type.
            const std::size_t regions[] = {20, 28, 830, 1230, 1630, 1644, 1732};
            const std::size_t at = regions[random() % 7] + random() % 16;
            content[std::min(at, content.size() - 1)] = static_cast<uint8_t>(random());
        }
        writeFile(path, content);
        const CliRun result = run({"dump", path.string()});
        // A changed byte can be harmless or repeat the old value, so success is allowed as well as
        // a reported failure.
        EXPECT_TRUE(result.status == 0 || result.status == 1) << result.status;
        if (result.status == 1) {
            EXPECT_EQ(result.err.rfind("kvadrel-cli: ", 0), 0u);
        }
    }
}
