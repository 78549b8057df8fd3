#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reading the files the editor opens. Both throw IoError with the system's
// reason when the file cannot be opened or read.

// The bytes a project file announces: its count and as many of the cube
// records and sizes as the count needs, and import data (and the imported
// file's block after it) as long as their heads say, never more than the
// file holds, so that a corrupt count or length cannot size an allocation.
std::vector<uint8_t> readProjectBytes(const std::string& path);

// At most the first maxBytes bytes of the file.
std::vector<uint8_t> readFilePrefix(const std::string& path, std::size_t maxBytes);

// readProjectBytes for File > Open: the IoError's text is the message the
// user is shown, "Could not open the project "<path>": <reason>".
std::vector<uint8_t> readProjectToOpen(const std::string& path);
