// The manual page kvadrel-cli(1) documents what the program has: a
// subsection under COMMANDS for every command its help lists (and for no
// other), each of that command's options in it, the program's own options
// and every exit status.

#include "CliHelpText.h"
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

std::string manPage(const std::string& name) {
    // A page that cannot be opened reads as empty text, so the checks below fail on missing
    // sections.
    std::ifstream in(std::filesystem::path(KVADREL_MAN_DIR) / name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of each top-level section (.SH) and, keyed by the command name
// that begins its title, each subsection (.SS) under COMMANDS.
struct ManSections {
    std::map<std::string, std::string> sections;
    std::map<std::string, std::string> commands;
};

std::string unquoted(std::string title) {
    title.erase(std::remove(title.begin(), title.end(), '"'), title.end());
    return title;
}

ManSections readSections(const std::string& page) {
    ManSections result;
    std::istringstream lines(page);
    // Pointers to the map values being filled. They stay valid because std::map does not move its
    // elements when others are inserted.
    std::string* section = nullptr;
    std::string* command = nullptr;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(".SH ", 0) == 0) {
            section = &result.sections[unquoted(line.substr(4))];
            // A new section ends the subsection; otherwise its lines would go on into the last
            // command's text.
            command = nullptr;
        } else if (line.rfind(".SS ", 0) == 0 && section == &result.sections["COMMANDS"]) {
            // The command name is the title up to its first blank: a title info FILE is stored
            // under info. Without a blank, find gives npos and the whole title is the key. A .SS
            // outside COMMANDS does not get here and stays plain text of its section.
            const std::string title = unquoted(line.substr(4));
            command = &result.commands[title.substr(0, title.find(' '))];
        } else if (command) {
            *command += line + "\n";
        } else if (section) {
            *section += line + "\n";
        }
    }
    return result;
}

// An option as troff writes it: every "-" as "\-".
std::string troff(const std::string& option) {
    std::string text;
    // For example --game is looked up as \-\-game, the form the page has to use.
    for (char c : option)
        text += c == '-' ? std::string("\\-") : std::string(1, c);
    return text;
}

} // namespace

TEST(ManPage, kvadrelCliDocumentsEveryCommandOptionAndExitStatus) {
    ScratchFolder scratch("kvadrel-man-");
    const std::string help = runKvadrelCli({"--help"}, scratch.path()).out;
    const ManSections page = readSections(manPage("kvadrel-cli.1"));
    const std::vector<std::string> commands = helpNames(help, "Commands:");
    // Stops if the help could not be split into names, since an empty list would make the loop
    // below check nothing.
    ASSERT_GE(commands.size(), 7u) << help;

    std::vector<std::string> documented;
    for (const auto& [name, text] : page.commands)
        documented.push_back(name);
    // A map iterates in key order, so the help's names are sorted to match; a command missing on
    // either side makes the lists differ.
    std::vector<std::string> sorted = commands;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(documented, sorted) << "every command has its subsection under COMMANDS";

    for (const std::string& command : commands) {
        const std::string options = runKvadrelCli({command, "--help"}, scratch.path()).out;
        for (const std::string& option : helpNames(options, "Options:")) {
            if (option == "-h")
                continue;
            const auto found = page.commands.find(command);
            // The comparison of the lists only reports, so an undocumented command can reach this
            // point, where its iterator must not be dereferenced.
            ASSERT_NE(found, page.commands.end()) << command;
            EXPECT_NE(found->second.find(troff(option)), std::string::npos)
                << command << " " << option;
        }
    }
    for (const char* option : {"\\-\\-help", "\\-\\-version"})
        EXPECT_NE(page.sections.at("OPTIONS").find(option), std::string::npos) << option;
    // readSections puts a newline after each line, so these match only where the number ends its
    // line.
    for (const char* status : {".B 0\n", ".B 1\n", ".B 2\n"})
        EXPECT_NE(page.sections.at("EXIT STATUS").find(status), std::string::npos) << status;
    for (const char* part : {"NAME", "SYNOPSIS", "DESCRIPTION", "SECTION NAMES", "SEE ALSO"})
        EXPECT_EQ(page.sections.count(part), 1u) << part;
}

TEST(ManPage, kvadrelDocumentsItsOptionsAndExitStatus) {
    const ManSections page = readSections(manPage("kvadrel.1"));
    // Needed before at(), which throws when the section is missing.
    ASSERT_EQ(page.sections.count("OPTIONS"), 1u);
    for (const char* option : {"\\-\\-help", "\\-\\-version", "FILE.svxl"})
        EXPECT_NE(page.sections.at("OPTIONS").find(option), std::string::npos) << option;
    for (const char* status : {".B 0\n", ".B 1\n"})
        EXPECT_NE(page.sections.at("EXIT STATUS").find(status), std::string::npos) << status;
}
