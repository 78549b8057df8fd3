#pragma once

// The texts kvadrel-cli prints about itself: the program's help, each
// command's help and the report of a refused command line. Columns are
// aligned and lines wrapped to 80 characters.

#include "CliCommand.h"

#include <span>
#include <string>

// The program's version, as the build names it.
const char* kvadrelCliVersion();

// "Usage: ...", what the program does, the commands, its own options and
// the exit statuses.
std::string programHelp(std::span<const CliCommand* const> commands);
// "Usage: kvadrel-cli COMMAND ...", what it does, its options with --help,
// and the exit statuses.
std::string commandHelp(const CliCommand& command);

// Reports a refused command line on standard error: "kvadrel-cli: MESSAGE",
// the program's usage lines and where to find help. Returns kExitUsage.
int refuseProgramLine(const std::string& message);
// The same for a command: "kvadrel-cli: COMMAND: MESSAGE", its usage line and
// "Try 'kvadrel-cli COMMAND --help' ...". Returns kExitUsage.
int refuseCommandLine(const CliCommand& command, const std::string& message);
