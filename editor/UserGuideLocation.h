#pragma once

// Where Help > "User's Guide" finds the guide: user-guide.html, the HTML page
// the build makes from docs/user-guide.md, with its pictures in images/
// beside it.
//
// In the documentation folder of the install prefix the program was
// installed into (share/doc/kvadrel/ for a program in bin/, as the Debian
// package lays it out), found from the program's own folder through the path
// the build computed from bin/ to that folder. A program run from the build
// folder's bin/ then falls back to the build folder's doc/.

#include <optional>
#include <string>
#include <vector>

inline constexpr char kUserGuideFileName[] = "user-guide.html";

// The places looked at, in order.
std::vector<std::string> userGuideCandidates(const std::string& programDirectory);
// The first candidate that is a file; nothing when none is.
std::optional<std::string> findUserGuide(const std::string& programDirectory);
