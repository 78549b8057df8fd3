#pragma once

// File names travel through the program as UTF-8 in std::string (what
// QString::toStdString gives). These turn one into what the system's file
// calls take, so that a name with non-ASCII letters opens on every system:
// on Windows the wide-character calls, elsewhere the bytes as they are.

#include <cstdio>
#include <filesystem>
#include <string>

// The name as a path; a name that is not UTF-8 gives an empty path on
// Windows (where it could not name a file) and the bytes as they are elsewhere.
std::filesystem::path utf8Path(const std::string& name);

// std::fopen for a UTF-8 name; mode is plain ASCII ("rb", "wb"). nullptr with
// errno set when the file cannot be opened.
std::FILE* openUtf8File(const std::string& name, const char* mode);
