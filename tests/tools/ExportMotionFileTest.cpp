// kvadrel-cli export: the motion file written with the VXL file, beside it
// or where --hva says, as one step; --no-hva writes the model alone.

#include "CliRunner.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void putName(std::vector<uint8_t>& out, const char* name) {
    const std::size_t length = std::strlen(name);
    out.insert(out.end(), name, name + length);
    out.insert(out.end(), 16 - length, 0);
}

// The motion file of a one-section model: "name", 1 frame, 1 section
// "DUMMY01", then the identity rows 1 0 0 0 / 0 1 0 0 / 0 0 1 0.
std::vector<uint8_t> identityHva(const char* name) {
    std::vector<uint8_t> out;
    putName(out, name);
    put32(out, 1);
    put32(out, 1);
    putName(out, "DUMMY01");
    constexpr uint32_t kOne = 0x3F800000; // 1.0f
    for (int i = 0; i < 12; ++i)
        put32(out, i % 5 == 0 ? kOne : 0);
    return out;
}

class ExportMotionFile : public ::testing::Test {
protected:
    void SetUp() override {
        // One draw cube (0,0,0)..(9,9,9) of colour 16 in a 10 x 10 x 10 grid.
        std::vector<uint8_t> project;
        put32(project, 1);
        for (uint32_t v : {0u, 0u, 0u, 9u, 9u, 9u})
            put32(project, v);
        project.insert(project.end(), {16, 1, 0, 0, 10, 10, 10});
        writeFile(file("tank.svxl"), project);
    }

    std::string file(const std::string& name) const { return (m_dir / name).string(); }
    int run(const std::vector<std::string>& arguments) const {
        std::vector<std::string> command = {"export"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return runKvadrelCli(command, m_dir).status;
    }

    ScratchFolder m_scratch{"kvadrel-hva-"};
    const fs::path& m_dir = m_scratch.path();
};

TEST_F(ExportMotionFile, writesTheIdentityFrameBesideAnUnchangedVxl) {
    ASSERT_EQ(run({"--game", "ts", file("tank.svxl"), file("plain.vxl")}), 0);
    ASSERT_EQ(run({"--game", "ts", "--hva", file("tank.hva"), file("tank.svxl"), file("tank.vxl")}),
              0);
    EXPECT_EQ(readFile(file("tank.hva")), identityHva("tank"));
    EXPECT_EQ(readFile(file("tank.vxl")), readFile(file("plain.vxl")));
    EXPECT_EQ(readFile(file("tank.vxl")).back(), 2); // normals type of Tiberian Sun
}

TEST_F(ExportMotionFile, theMotionFileComesBesideTheModelUnlessRefused) {
    ASSERT_EQ(run({file("tank.svxl"), file("alone.vxl"), "--no-hva"}), 0);
    EXPECT_FALSE(fs::exists(file("alone.hva")));
    ASSERT_EQ(run({file("tank.svxl"), file("unit.vxl")}), 0);
    EXPECT_EQ(readFile(file("unit.hva")), identityHva("unit"));
    EXPECT_EQ(readFile(file("unit.vxl")), readFile(file("alone.vxl")));
    EXPECT_EQ(run({"--no-hva", "--hva", file("x.hva"), file("tank.svxl"), file("x.vxl")}), 2);
    EXPECT_FALSE(fs::exists(file("x.vxl")));
    EXPECT_FALSE(fs::exists(file("x.hva")));
}

TEST_F(ExportMotionFile, aMotionFileThatCannotBeWrittenLeavesTheModelAsItWas) {
    const std::vector<uint8_t> before = {'o', 'l', 'd'};
    writeFile(file("kept.vxl"), before);
    fs::create_directories(file("kept.hva")); // a folder cannot become the file
    EXPECT_EQ(run({file("tank.svxl"), file("kept.vxl")}), 1);
    EXPECT_EQ(readFile(file("kept.vxl")), before);
    EXPECT_TRUE(fs::is_directory(file("kept.hva")));
    // And the other way round: the model cannot be written, the motion file stays.
    writeFile(file("other.hva"), before);
    fs::create_directories(file("other.vxl"));
    EXPECT_EQ(run({file("tank.svxl"), file("other.vxl")}), 1);
    EXPECT_EQ(readFile(file("other.hva")), before);
}

TEST_F(ExportMotionFile, failuresWriteNoMotionFile) {
    EXPECT_EQ(run({file("tank.svxl"), file("a.vxl"), "--hva"}), 2);
    EXPECT_EQ(run({"--hva", "", file("tank.svxl"), file("a.vxl")}), 2);
    // The project cannot be read: neither file is written.
    EXPECT_EQ(run({"--hva", file("b.hva"), file("missing.svxl"), file("b.vxl")}), 1);
    EXPECT_FALSE(fs::exists(file("b.hva")));
    EXPECT_FALSE(fs::exists(file("b.vxl")));
    // The motion file cannot be written: the run fails.
    fs::create_directories(file("taken.hva"));
    EXPECT_EQ(run({"--hva", file("taken.hva"), file("tank.svxl"), file("c.vxl")}), 1);
    EXPECT_TRUE(fs::is_directory(file("taken.hva")));
    EXPECT_FALSE(fs::exists(file("c.vxl")));
}

} // namespace
