#pragma once

// The editor's command line: `kvadrel [--help] [--version] [FILE.svxl]`,
// read with Qt's command-line parser.

#include <QStringList>

#include <optional>
#include <string>

enum class CommandLineAction {
    Run,     // start the editor, on ProjectFile when there is one
    Help,    // print Output to standard output and end with status 0
    Version, // the same
    Refuse   // print Output to standard error and end with status 1
};

struct CommandLineRequest {
    CommandLineAction Action = CommandLineAction::Run;
    // The project to open once the window is shown: absolute, taken from the
    // current folder when given relative, UTF-8.
    std::optional<std::string> ProjectFile;
    // The text to print for Help, Version and Refuse, ending in a line feed.
    std::string Output;
};

// The program's version, as the build names it.
const char* kvadrelVersion();

// Reads arguments (the program's name first, as QCoreApplication::arguments
// gives them). Help and version win over everything else on the line; an
// unknown option or more than one file is refused with the reason.
CommandLineRequest readCommandLine(const QStringList& arguments);
