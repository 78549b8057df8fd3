// A voxel model given to a kvadrel-cli command that wants a project: one
// plain line, status 1, nothing written; info describes it as the model it
// is, whatever its name.

#include "CliRunner.h"
#include "VoxBytes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ModelAsProject : public testing::Test {
protected:
    std::string path(const std::string& name) const { return (m_scratch.path() / name).string(); }
    CliRun run(const std::vector<std::string>& arguments) {
        return runKvadrelCli(arguments, m_scratch.path());
    }
    ScratchFolder m_scratch{"kvadrel-model-as-project-"};
};

TEST_F(ModelAsProject, everyCommandThatWantsAProjectSaysToImportTheModel) {
    ASSERT_EQ(run({"template", path("cc.vxl")}).status, 0);
    ASSERT_EQ(run({"template", path("tank.svxl")}).status, 0); // a VXL file by another name
    writeFile(path("robo.vox"), voxbytes::file(150, voxbytes::model(2, 2, 2, {{0, 0, 0, 1}})));
    const struct {
        std::string input;
        std::vector<std::string> command;
    } cases[] = {
        {"cc.vxl", {"export", path("cc.vxl"), path("out.vxl")}},
        {"cc.vxl", {"export", "--no-hva", path("cc.vxl"), path("out.vox")}},
        {"robo.vox", {"export", path("robo.vox"), path("out.vxl")}},
        {"tank.svxl", {"export", path("tank.svxl"), path("out.vxl")}},
        {"robo.vox", {"render", path("robo.vox"), path("out.png")}},
        {"tank.svxl", {"render", path("tank.svxl"), path("out.png")}},
        {"robo.vox", {"render", "--game-view", path("robo.vox"), path("out.png")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.front() + " " + c.input);
        const CliRun refused = run(c.command);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, "kvadrel-cli: " + path(c.input) +
                                   " is a voxel model, not a project: use kvadrel-cli import\n");
        EXPECT_TRUE(refused.out.empty()) << refused.out;
        for (const char* out : {"out.vxl", "out.hva", "out.vox", "out.png"})
            EXPECT_FALSE(std::filesystem::exists(path(out))) << out;
    }

    // The import and a VXL file's render take them.
    EXPECT_EQ(run({"render", path("cc.vxl"), path("cc.png")}).status, 0);
    EXPECT_EQ(run({"import", path("tank.svxl"), path("tank-project.svxl")}).status, 0);
    const CliRun info = run({"info", path("tank.svxl")});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(info.out.rfind("file " + path("tank.svxl") + "\npalettes 1\n", 0), 0u) << info.out;
}

} // namespace
