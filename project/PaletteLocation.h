#pragma once

// Where the editor and kvadrel-cli find the palette file "morkaii.vpal".
//
// Beside the program first: the build folder keeps it there with every
// program. Then in the data folder of the install prefix the program was
// installed into (share/kvadrel/ for a program in bin/, as the Debian package
// lays it out). That folder is found from the program's own folder through
// the path the build computed from bin/ to the data folder, so an install
// moved as a whole to another prefix still finds its palette.

#include <optional>
#include <string>
#include <vector>

// The folder of the running program: the application's when one is running,
// else the executable's, else the working folder.
std::string runningProgramDirectory();

// The places looked at, in order: the file beside the program, then the one
// in the installed data folder (as the lexically cleaned path).
std::vector<std::string> paletteFileCandidates(const std::string& programDirectory);

// The first candidate that is a file (a symbolic link to one counts);
// nothing when neither is.
std::optional<std::string> findPaletteFile(const std::string& programDirectory);
