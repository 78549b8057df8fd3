// kvadrel-cli: reads, checks and writes VXL files, and exports and renders
// projects, from the command line. The words after a command's name are
// read by CliArguments; the texts about the program are in CliHelp.
//
// Exit status 0 on success; 1 when a file cannot be read, decoded or written,
// with one line "kvadrel-cli: ..." on standard error; 2 for a refused command
// line.

#include "Cli.h"
#include "CliArguments.h"
#include "CliHelp.h"
#include "Commands.h"
#include "ProgramStart.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

// Every command, in the order the help lists them. To add one, add its file
// and one line here.
const CliCommand* const kCommands[] = {
    &kInfoCommand,   &kDumpCommand,   &kResaveCommand, &kTemplateCommand,
    &kExportCommand, &kImportCommand, &kRenderCommand, &kNormalsCommand,
};

// Prints text on standard output; kExitFailure when it could not be written.
int print(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? kExitOk : reportFailure("could not write the output");
}

int runCommand(const CliCommand& command, const std::vector<std::string>& words) {
    const CliReading reading = readCliArguments(command, words);
    if (reading.help)
        return print(commandHelp(command));
    if (!reading.arguments)
        return refuseCommandLine(command, reading.problem);
    try {
        return command.run(*reading.arguments);
    } catch (const std::exception& error) {
        return reportFailure(error.what());
    }
}

} // namespace

int main(int argc, char** argv) {
    writeOutputAsBytes();
    const std::vector<std::string> words = programArguments(argc, argv);
    if (words.size() < 2)
        return refuseProgramLine("no command given");
    const std::string& first = words[1];
    if (first == "--help" || first == "-h")
        return print(programHelp(kCommands));
    if (first == "--version")
        return print(std::string("kvadrel-cli ") + kvadrelCliVersion() + "\n");
    for (const CliCommand* command : kCommands) {
        if (first == command->name)
            return runCommand(*command, std::vector<std::string>(words.begin() + 2, words.end()));
    }
    if (first.rfind('-', 0) == 0)
        return refuseProgramLine("unknown option \"" + first + "\"");
    return refuseProgramLine("unknown command \"" + first + "\"");
}
