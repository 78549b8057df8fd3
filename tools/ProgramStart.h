#pragma once

// What kvadrel-cli sets up before a command runs, so that it behaves alike
// on every system.

#include <string>
#include <vector>

// The words of the command line in UTF-8, the program's own name first. On
// Windows they are read from the wide command line, so that file names in
// any script reach the commands whole; elsewhere they are argv.
std::vector<std::string> programArguments(int argc, char** argv);

// Standard output and error pass bytes as written: on Windows they would
// otherwise turn each "\n" into "\r\n", and the texts (info, dump, the
// messages) would differ from other systems'. Nothing to do elsewhere.
void writeOutputAsBytes();
