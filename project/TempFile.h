#pragma once

#include <functional>
#include <string>

// Loads the built-in template VXL through a temporary file: the bytes go into
// a new file in the system's temporary directory whose name begins "TIH",
// created exclusively and readable by the owner only; Loader gets its path;
// the file is removed afterwards, also when Loader throws.
// Throws IoError when the file cannot be created or written.
void loadTemplateFile(const std::function<void(const std::string& path)>& Loader);
