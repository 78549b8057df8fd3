// The front every kvadrel-cli command shares: --help for each command, the
// program's --version, option-like words refused, "--" ending the options,
// values given as "--name=VALUE" or as the next word, and help texts whose
// columns line up within 80 characters.

#include "CliHelpText.h"
#include "CliRunner.h"

#include "TemplateVxl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Gives each test a scratch folder and runs the program in its "work" subfolder, while the
// captured stdout and stderr files land one level up. That split lets written() list just what the
// test and its commands put there.
class CliFront : public ::testing::Test {
protected:
    // Runs kvadrel-cli in the empty folder work().
    CliRun run(const std::vector<std::string>& arguments) const {
        return runKvadrelCli(arguments, m_scratch.path(), m_work);
    }
    const fs::path& work() const { return m_work; }
    // The names of the files in work().
    std::set<std::string> written() const {
        // A set, because directory_iterator promises no order and the tests compare the names as a
        // whole.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_work))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::vector<std::string> commands() const {
        // Taken from the program's own help, so a command added there is tested without a change
        // here.
        return helpNames(run({"--help"}).out, "Commands:");
    }

private:
    ScratchFolder m_scratch{"kvadrel-cli-front-"};
    // Must stay declared after m_scratch: members are initialized in declaration order, and this
    // one needs the scratch path. The folder has to exist before the first run, which starts with
    // a cd into it.
    fs::path m_work = [this] {
        const fs::path path = m_scratch.path() / "work";
        fs::create_directories(path);
        return path;
    }();
};

// A project of one bar of colour 5 from (0,0,0) to (7,1,0) in an 8 x 8 x 8
// grid, written field by field.
std::vector<uint8_t> oneCubeProject() {
    // The cube count, 1, with the lowest byte first. The six corner coordinates below are 32-bit
    // as well, each small enough to fit its first byte.
    std::vector<uint8_t> bytes = {1, 0, 0, 0};
    for (uint8_t corner : {0, 0, 0, 7, 1, 0})
        bytes.insert(bytes.end(), {corner, 0, 0, 0});
    // Colour 5, the draw byte 1 and two zero bytes end the cube's 28-byte record; the three 8s are
    // the grid sizes. The whole file is 4 + 28 + 3 = 35 bytes.
    bytes.insert(bytes.end(), {5, 1, 0, 0, 8, 8, 8});
    return bytes;
}

} // namespace

TEST_F(CliFront, everyCommandAnswersHelpAndWritesNothing) {
    const std::vector<std::string> names = commands();
    // Without these known names, a help table that could not be parsed would give an empty list,
    // and the loop below would pass without running anything.
    for (const char* known : {"info", "dump", "resave", "template", "export", "render", "normals"})
        EXPECT_NE(std::find(names.begin(), names.end(), known), names.end()) << known;
    for (const std::string& name : names) {
        // Help wins wherever it stands before "--", over files, unknown
        // options and missing values alike.
        const std::vector<std::vector<std::string>> lines = {
            {name, "--help"},
            {name, "-h"},
            {name, "out.vxl", "--help"},
            {name, "--shiny", "a", "b", "c", "--help"},
            {name, "--help", "--", "out.vxl"},
        };
        for (const auto& line : lines) {
            SCOPED_TRACE(line[0] + " " + line[1]);
            const CliRun help = run(line);
            EXPECT_EQ(help.status, 0) << help.err;
            // rfind with position 0 only tests the start of the text, so the usage line has to
            // come first.
            EXPECT_EQ(help.out.rfind("Usage: kvadrel-cli " + name, 0), 0u) << help.out;
            for (const char* part : {"\nOptions:\n", "  -h, --help", "\nExit status:\n"})
                EXPECT_NE(help.out.find(part), std::string::npos) << part;
            EXPECT_TRUE(help.err.empty()) << help.err;
            // The message is evaluated only when the check fails, and then there is at least one
            // name to dereference.
            EXPECT_TRUE(written().empty()) << *written().begin();
        }
    }
}

TEST_F(CliFront, outputsAreReplacedWithoutAskingAsTheHelpSays) {
    std::string help = run({"--help"}).out;
    // The sentence may be wrapped in the help, so line breaks become spaces before the search. An
    // indented continuation line would still break the match.
    std::replace(help.begin(), help.end(), '\n', ' ');
    EXPECT_NE(help.find("An output file that exists is replaced without asking, as command-line "
                        "tools do;"),
              std::string::npos)
        << help;
    fs::path out = work() / "out.vxl";
    { std::ofstream(out) << "a file of the user's"; }
    ASSERT_EQ(run({"template", out.string()}).status, 0);
    // The old text is far shorter than this, so the size shows that the file was replaced and
    // neither kept nor appended to.
    EXPECT_EQ(fs::file_size(out), 1736u);
}

TEST_F(CliFront, helpColumnsLineUpWithinEightyCharacters) {
    std::vector<std::pair<std::string, std::string>> texts = {{"--help", run({"--help"}).out}};
    for (const std::string& name : commands())
        texts.emplace_back(name, run({name, "--help"}).out);
    for (const auto& [name, text] : texts) {
        SCOPED_TRACE(name);
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), 80u) << line;
        for (const char* title : {"Commands:", "Options:"}) {
            // The distinct columns where descriptions start; the table lines up when there is at
            // most one. Rows with column 0 have no description on their own line and would count
            // as a false second column. A help text without a "Commands:" table leaves the set
            // empty, which passes too.
            std::set<std::size_t> columns;
            for (const HelpRow& row : helpRows(text, title)) {
                if (row.column != 0)
                    columns.insert(row.column);
            }
            EXPECT_LE(columns.size(), 1u) << title;
        }
        // Guards the check above, which an unreadable options table would pass with no rows.
        EXPECT_FALSE(helpRows(text, "Options:").empty());
    }
    // The commands with options list each with its value.
    const std::string render = run({"render", "--help"}).out;
    EXPECT_NE(render.find("  --size WxH "), std::string::npos) << render;
    EXPECT_NE(render.find("Usage: kvadrel-cli render [OPTIONS] IN.svxl OUT.png\n"),
              std::string::npos);
}

TEST_F(CliFront, versionNamesTheProgram) {
    const CliRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    // regex_match has to cover the whole output, so an extra line or a missing final newline
    // fails.
    EXPECT_TRUE(std::regex_match(version.out, std::regex("kvadrel-cli [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version.out;
    EXPECT_TRUE(version.err.empty());
}

// A word that starts with "-" and is no option of the command is refused
// with status 2, and never becomes a file.
TEST_F(CliFront, optionLikeWordsAreRefused) {
    // A valid project lets the export and render lines fail for their options alone, not for a
    // missing input.
    writeFile((work() / "p.svxl").string(), oneCubeProject());
    // A value counts as missing when the option is the last word, when "--" or a word such as
    // "-motion.hva" follows it, and when it is empty, be it "--hva=" or an empty next word. A lone
    // "-" is refused as an unknown option too.
    const struct {
        std::vector<std::string> line;
        std::string reason;
    } cases[] = {
        {{"template", "--force", "out.vxl"}, "unknown option \"--force\""},
        {{"template", "-o", "out.vxl"}, "unknown option \"-o\""},
        {{"template", "-"}, "unknown option \"-\""},
        {{"template", "-odd.vxl"}, "unknown option \"-odd.vxl\""},
        {{"info", "--version"}, "unknown option \"--version\""},
        {{"render", "--no-holefix=yes", "p.svxl", "out.png"}, "takes no value"},
        {{"export", "--hva", "-motion.hva", "p.svxl", "out.vxl"}, "\"--hva\" needs a value"},
        {{"export", "p.svxl", "out.vxl", "--game"}, "\"--game\" needs a value"},
        {{"export", "--game", "--", "p.svxl", "out.vxl"}, "\"--game\" needs a value"},
        {{"export", "--hva=", "p.svxl", "out.vxl"}, "\"--hva\" needs a value"},
        {{"render", "--palette", "", "p.svxl", "out.png"}, "\"--palette\" needs a value"},
        {{"--frobnicate"}, "unknown option \"--frobnicate\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const CliRun refused = run(c.line);
        // Status 2 marks a wrong command line; a file that cannot be processed gives 1, as the
        // resave in doubleDashEndsTheOptions shows.
        EXPECT_EQ(refused.status, 2);
        EXPECT_TRUE(refused.out.empty());
        EXPECT_EQ(refused.err.rfind("kvadrel-cli: ", 0), 0u) << refused.err;
        EXPECT_NE(refused.err.find(c.reason), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("Usage: kvadrel-cli"), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("--help' for more information"), std::string::npos);
        // Only the project written above may be there: no output, and no file named after the
        // refused word.
        EXPECT_EQ(written(), std::set<std::string>{"p.svxl"});
    }
}

TEST_F(CliFront, doubleDashEndsTheOptions) {
    // Copied into a byte vector so that it compares directly with what readFile returns.
    const auto expected = templateVxl();
    const std::vector<uint8_t> templateBytes(expected.begin(), expected.end());
    ASSERT_EQ(run({"template", "--", "-odd.vxl"}).status, 0);
    EXPECT_EQ(readFile((work() / "-odd.vxl").string()), templateBytes);
    const CliRun info = run({"info", "--", "-odd.vxl"});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("section 0 DUMMY01\n"), std::string::npos) << info.out;
    // After "--" even "--help" is a file.
    ASSERT_EQ(run({"template", "--", "--help"}).status, 0);
    EXPECT_EQ(readFile((work() / "--help").string()), templateBytes);
    // "--" counts once: a second one is a file.
    const CliRun twice = run({"resave", "--", "--", "-odd.vxl"});
    // The first "--" ends the options and the second is the input's name. No such file exists, so
    // the run fails with 1 for the file, not with 2 for the command line.
    EXPECT_EQ(twice.status, 1);
    EXPECT_NE(twice.err.find("kvadrel-cli: "), std::string::npos);
    EXPECT_EQ(written(), (std::set<std::string>{"--help", "-odd.vxl"}));
}

// "--name=VALUE" and "--name VALUE" mean the same; a value may start with
// "-" and a digit; the last of a repeated option holds.
TEST_F(CliFront, valuesTakeEitherFormAndTheLastHolds) {
    ASSERT_EQ(run({"template", "t.vxl"}).status, 0);
    // The third line first sets radius 2 and game ra2, then overrides both in mixed forms, so it
    // must end with the same settings as the other two: ts and 5.
    const std::vector<std::vector<std::string>> sameNormals = {
        {"normals", "--game", "ts", "--radius", "5", "t.vxl", "a.vxl"},
        {"normals", "--game=ts", "--radius=5", "t.vxl", "b.vxl"},
        {"normals", "--radius", "2", "--game", "ra2", "--game=ts", "--radius", "5", "t.vxl",
         "c.vxl"},
    };
    for (const auto& line : sameNormals)
        ASSERT_EQ(run(line).status, 0) << line.back();
    const std::vector<uint8_t> a = readFile((work() / "a.vxl").string());
    EXPECT_EQ(readFile((work() / "b.vxl").string()), a);
    EXPECT_EQ(readFile((work() / "c.vxl").string()), a);
    // Other settings must give another file; otherwise the equal results above would also fit a
    // program that ignores its options.
    ASSERT_EQ(run({"normals", "--game", "ra2", "t.vxl", "d.vxl"}).status, 0);
    EXPECT_NE(readFile((work() / "d.vxl").string()), a);

    writeFile((work() / "p.svxl").string(), oneCubeProject());
    // Both rounds pass the same angles, first joined by "=" and then as the next word, where the
    // "-" of "-90" must not be taken for an option.
    for (const auto& [angles, picture] :
         {std::pair{"--angles=-90,30,-5", "e.png"}, std::pair{"--angles", "f.png"}}) {
        std::vector<std::string> line = {"render", "--size", "40x30", angles};
        if (std::string(angles) == "--angles")
            line.push_back("-90,30,-5");
        line.insert(line.end(), {"p.svxl", picture});
        const CliRun render = run(line);
        ASSERT_EQ(render.status, 0) << render.err;
    }
    EXPECT_EQ(readFile((work() / "e.png").string()), readFile((work() / "f.png").string()));
    // Without --angles the picture must differ, which shows that the two equal pictures really
    // used the angles given.
    ASSERT_EQ(run({"render", "--size", "40x30", "p.svxl", "g.png"}).status, 0);
    EXPECT_NE(readFile((work() / "g.png").string()), readFile((work() / "e.png").string()));
}
