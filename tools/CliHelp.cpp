/*
 * Builds the help texts of kvadrel-cli and prints its usage errors. programHelp and commandHelp
 * gather rows of a head and its text, which table aligns in two columns and wrapped breaks into
 * lines. usageLine supplies the same command syntax to both helps and to refuseCommandLine, so
 * they cannot disagree. The help functions return strings, while the refuse functions write to
 * standard error and return kExitUsage.
 */
#include "CliHelp.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string_view>
#include <vector>

#ifndef KVADREL_VERSION
#error "The build defines KVADREL_VERSION"
#endif

const char* kvadrelCliVersion() {
    return KVADREL_VERSION;
}

namespace {

constexpr std::size_t kLineWidth = 80;
// A first column wider than this puts its text on the next line.
constexpr std::size_t kWidestColumn = 36;

const char* const kProgramUsage = "Usage: kvadrel-cli COMMAND [OPTIONS] FILES...\n"
                                  "       kvadrel-cli COMMAND --help\n"
                                  "       kvadrel-cli --help | --version\n";

// Said by the program's help and by the help of every command that writes.
const char* const kReplacing =
    "An output file that exists is replaced without asking, as command-line tools do; it is "
    "replaced only once every byte of the new one was written.";

const char* const kExitStatus = "Exit status:\n"
                                "  0  success\n"
                                "  1  a file could not be read, decoded or written (one line on\n"
                                "     standard error says why)\n"
                                "  2  the command line was refused: an unknown command or option,\n"
                                "     a missing or wrong value, a wrong number of files\n";

// The words of text in lines of at most kLineWidth characters, the first
// after `first` (already on the line), the others indented by indent spaces.
std::string wrapped(std::string_view text, std::size_t first, std::size_t indent) {
    std::istringstream words{std::string(text)};
    std::string out;
    std::size_t column = first;
    std::string word;
    // True at the start even when first is not 0, so the first word gets neither a space nor a
    // line break before it; the caller has already padded the line.
    bool lineEmpty = true;
    while (words >> word) {
        if (!lineEmpty && column + 1 + word.size() > kLineWidth) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        lineEmpty = false;
    }
    return out + "\n";
}

// Two columns: each head indented by two spaces, its text aligned after
// the widest head (or on the next line when the head is too wide).
std::string table(const std::vector<std::pair<std::string, std::string_view>>& rows) {
    std::size_t width = 0;
    for (const auto& [head, text] : rows) {
        // Heads that are too wide are left out, so one long usage line does not push every text to
        // the right.
        if (head.size() <= kWidestColumn)
            width = std::max(width, head.size());
    }
    // Two spaces before the head and two after the widest one. For "-h, --help" (10) and
    // "--version" (9) the width is 10 and the indent 14; the second head gets 3 spaces of padding,
    // and 2 + 9 + 3 is 14 again.
    const std::size_t indent = 2 + width + 2;
    std::string out;
    for (const auto& [head, text] : rows) {
        out += "  " + head;
        // Only a head wider than kWidestColumn can exceed width, because every other head was
        // counted in it. This test also keeps the unsigned subtraction below from wrapping around.
        if (head.size() > width) {
            out += "\n" + std::string(indent, ' ');
        } else {
            out += std::string(width - head.size() + 2, ' ');
        }
        out += wrapped(text, indent, indent);
    }
    return out;
}

std::string usageLine(const CliCommand& command) {
    std::string line = "kvadrel-cli " + std::string(command.name);
    if (!command.options.empty())
        line += " [OPTIONS]";
    if (!command.files.empty())
        line += " " + std::string(command.files);
    return line;
}

} // namespace

std::string programHelp(std::span<const CliCommand* const> commands) {
    // The rows hold views of the summaries, which belong to the command records; only the heads
    // are copied.
    std::vector<std::pair<std::string, std::string_view>> rows;
    // Cuts off the program's name, which would repeat on every row. The literal must match the
    // start of what usageLine builds, including its space.
    for (const CliCommand* command : commands)
        rows.emplace_back(usageLine(*command).substr(std::string_view("kvadrel-cli ").size()),
                          command->summary);
    // Each wrapped text and table already ends its last line, so a further line break here makes a
    // blank line between the parts.
    return std::string(kProgramUsage) + "\n" +
           wrapped("Reads, checks and writes VXL files and exports, renders and checks Kvadrel "
                   "projects (.svxl), without the editor's window.",
                   0, 0) +
           "\n" +
           wrapped(kReplacing, 0, 0) +
           "\nCommands:\n" + table(rows) + "\nOptions:\n" +
           table({{"-h, --help", "print this help and exit"},
                  {"--version", "print the version and exit"}}) +
           "\nEach command's own help: kvadrel-cli COMMAND --help\n\n" + kExitStatus;
}

std::string commandHelp(const CliCommand& command) {
    std::vector<std::pair<std::string, std::string_view>> rows;
    for (const CliOption& option : command.options) {
        std::string head(option.name);
        if (!option.value.empty())
            head += " " + std::string(option.value);
        rows.emplace_back(head, option.help);
    }
    // Added by hand because the records do not list --help among their options.
    rows.emplace_back("-h, --help", "print this help and exit");
    // A command without a description shows its one-line summary instead.
    const std::string_view about =
        command.description.empty() ? command.summary : command.description;
    std::string text = "Usage: " + usageLine(command) + "\n\n" + wrapped(about, 0, 0);
    return text + "\nOptions:\n" + table(rows) + "\n" + kExitStatus;
}

int refuseProgramLine(const std::string& message) {
    // kProgramUsage ends with a line break, so the hint starts on its own line. The message is
    // passed as an argument, not as the format, so a percent sign in it prints unchanged.
    std::fprintf(stderr, "kvadrel-cli: %s\n%sTry 'kvadrel-cli --help' for more information.\n",
                 message.c_str(), kProgramUsage);
    return kExitUsage;
}

int refuseCommandLine(const CliCommand& command, const std::string& message) {
    // Copied because %s needs a terminating null, which a string_view does not promise.
    const std::string name(command.name);
    std::fprintf(stderr,
                 "kvadrel-cli: %s: %s\nUsage: %s\nTry 'kvadrel-cli %s --help' for more "
                 "information.\n",
                 name.c_str(), message.c_str(), usageLine(command).c_str(), name.c_str());
    return kExitUsage;
}
