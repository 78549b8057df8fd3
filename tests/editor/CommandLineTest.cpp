// `kvadrel [--help] [--version] [FILE.svxl]`.

#include "CommandLine.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

CommandLineRequest read(std::initializer_list<const char*> words) {
    QStringList arguments{QStringLiteral("/usr/bin/kvadrel")};
    for (const char* word : words)
        arguments << QString::fromUtf8(word);
    return readCommandLine(arguments);
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(CommandLine, noArgumentsStartsOnNothing) {
    const CommandLineRequest request = read({});
    EXPECT_EQ(request.Action, CommandLineAction::Run);
    EXPECT_FALSE(request.ProjectFile.has_value());
}

TEST(CommandLine, aFileIsMadeAbsoluteFromTheCurrentFolder) {
    const std::string here = QDir::currentPath().toStdString();
    const struct {
        const char* argument;
        std::string expected;
    } cases[] = {
        {"/models/tank.svxl", "/models/tank.svxl"},
        {"tank.svxl", here + "/tank.svxl"},
        {"./sub/../tank.svxl", here + "/tank.svxl"},
        {"/models//my tank.svxl", "/models/my tank.svxl"},
        {"t\xc3\xa4nk.svxl", here + "/t\xc3\xa4nk.svxl"}, // UTF-8 kept as such
        {"model.vxl", here + "/model.vxl"},               // checked by Open, as a typed name
    };
    for (const auto& c : cases) {
        const CommandLineRequest request = read({c.argument});
        EXPECT_EQ(request.Action, CommandLineAction::Run) << c.argument;
        ASSERT_TRUE(request.ProjectFile.has_value()) << c.argument;
        EXPECT_EQ(*request.ProjectFile, c.expected) << c.argument;
    }
    // After "--" a name that looks like an option is a file.
    const CommandLineRequest dashed = read({"--", "-odd.svxl"});
    ASSERT_TRUE(dashed.ProjectFile.has_value());
    EXPECT_EQ(*dashed.ProjectFile, here + "/-odd.svxl");
}

TEST(CommandLine, helpAndVersionWinOverTheRest) {
    for (auto words : {std::initializer_list<const char*>{"--help"},
                       {"-h"},
                       {"tank.svxl", "--help"},
                       {"--bogus", "-h"}}) {
        const CommandLineRequest request = read(words);
        EXPECT_EQ(request.Action, CommandLineAction::Help);
        EXPECT_TRUE(contains(request.Output, "Usage: kvadrel [options] [FILE.svxl]\n"));
        EXPECT_TRUE(contains(request.Output, "--version"));
        EXPECT_FALSE(request.ProjectFile.has_value());
    }
    for (auto words :
         {std::initializer_list<const char*>{"--version"}, {"-v"}, {"a.svxl", "b.svxl", "-v"}}) {
        const CommandLineRequest request = read(words);
        EXPECT_EQ(request.Action, CommandLineAction::Version);
        EXPECT_EQ(request.Output, std::string("kvadrel ") + kvadrelVersion() + "\n");
    }
    // Three numbers, as the build gives them.
    EXPECT_TRUE(QString::fromLatin1(kvadrelVersion())
                    .contains(QRegularExpression(QStringLiteral("^[0-9]+\\.[0-9]+\\.[0-9]+$"))));
}

TEST(CommandLine, unknownOptionsAndSeveralFilesAreRefused) {
    const CommandLineRequest unknown = read({"--bogus", "tank.svxl"});
    EXPECT_EQ(unknown.Action, CommandLineAction::Refuse);
    EXPECT_TRUE(contains(unknown.Output, "bogus")) << unknown.Output;
    EXPECT_TRUE(contains(unknown.Output, "kvadrel --help")) << unknown.Output;

    const CommandLineRequest two = read({"a.svxl", "b.svxl"});
    EXPECT_EQ(two.Action, CommandLineAction::Refuse);
    EXPECT_TRUE(contains(two.Output, "a.svxl, b.svxl")) << two.Output;
    EXPECT_FALSE(two.ProjectFile.has_value());
}

} // namespace
