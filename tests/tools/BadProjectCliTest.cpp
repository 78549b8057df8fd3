// kvadrel-cli export on malformed and foreign project files: exit status 1
// with one line on standard error naming the file, or 0 for a file that
// holds a project; never a crash, and the target stays as it was on failure.

#include "../editor/BadProjectCases.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeTo(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

TEST(BadProjectCli, exportEndsWithOneLineOrAFile) {
    const fs::path dir =
        fs::temp_directory_path() / ("kvadrel-bad-projects-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path project = dir / "case.svxl";
    const fs::path target = dir / "out.vxl";
    const fs::path err = dir / "stderr.txt";
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    const fs::path cli = fs::path(KVADREL_BIN_DIR) / "kvadrel-cli";
    const std::string command = "'" + cli.string() + "' export '" + project.string() + "' '" +
                                target.string() + "' 2>'" + err.string() +
                                "' </dev/null >/dev/null";
    // Every cut length is opened by the editor's own table; here, one process
    // per case, the cuts around each field's edges stand for them.
    const std::vector<std::size_t> cuts = {0,  1,  3,  4,  5,  17, 31, 32,
                                           33, 59, 60, 61, 87, 88, 89, 90};
    for (const badproject::Case& c : badproject::cases()) {
        if (c.name.rfind("cut to ", 0) == 0 &&
            std::find(cuts.begin(), cuts.end(), c.bytes.size()) == cuts.end())
            continue;
        SCOPED_TRACE(c.name);
        writeTo(project, c.bytes);
        writeTo(target, old);
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(raw != -1 && WIFEXITED(raw)) << "did not exit normally: " << raw;
        const std::vector<uint8_t> message = contentOf(err);
        const std::string text(message.begin(), message.end());
        if (c.opens) {
            EXPECT_EQ(WEXITSTATUS(raw), 0) << text;
            EXPECT_TRUE(text.empty()) << text;
            EXPECT_NE(contentOf(target), old);
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(raw), 1);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_EQ(text.rfind("kvadrel-cli: ", 0), 0u) << text;
        EXPECT_NE(text.find("case.svxl"), std::string::npos) << text;
        EXPECT_EQ(contentOf(target), old);
    }
    fs::remove_all(dir);
}

} // namespace
