// Every command that reads a VXL file refuses one whose header cannot
// describe a model with a line naming the file, exit status 1, and writes
// nothing.

#include "CliRunner.h"

#include "../model/DamagedVxlCases.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A command's words before the input, and the file it would write.
struct Command {
    std::vector<std::string> words;
    const char* output; // nullptr: it writes nothing
};

TEST(DamagedHeaderCli, everyCommandRefusesAHeaderThatDescribesNoModel) {
    ScratchFolder scratch("kvadrel-damaged-");
    const fs::path& dir = scratch.path();
    const std::vector<Command> commands = {
        {{"info"}, nullptr},
        {{"dump"}, nullptr},
        {{"resave"}, "out.vxl"},
        {{"normals"}, "out.vxl"},
        {{"normals", "--game", "ts"}, "out.vxl"},
        {{"import"}, "out.svxl"},
        {{"render"}, "out.png"},
    };
    for (const damagedvxl::Case& c : damagedvxl::cases()) {
        if (c.fault == VxlFileFault::None)
            continue;
        const std::string input = (dir / "unit.vxl").string();
        writeFile(input, c.bytes);
        const std::string expected = "kvadrel-cli: " + vxlFileRefusal(input, c.fault) + "\n";
        for (const Command& command : commands) {
            std::vector<std::string> words = command.words;
            words.push_back(input);
            if (command.output != nullptr)
                words.push_back((dir / command.output).string());
            const CliRun run = runKvadrelCli(words, dir);
            const std::string what = std::string(c.name) + ": " + command.words.front();
            // The import tells a MagicaVoxel file by its first bytes.
            const bool vox = command.words.front() == "import" && c.bytes.size() >= 4 &&
                             std::equal(c.bytes.begin(), c.bytes.begin() + 4, "VOX ");
            EXPECT_EQ(run.status, 1) << what;
            EXPECT_EQ(run.err, vox ? "kvadrel-cli: " + input +
                                         " is not a MagicaVoxel model (its first chunk is "
                                         "\"SSSS\", not MAIN)\n"
                                   : expected)
                << what;
            EXPECT_EQ(run.out, "") << what;
            if (command.output != nullptr) {
                EXPECT_FALSE(fs::exists(dir / command.output)) << what;
            }
        }
    }
}

} // namespace
