#pragma once

// A section's name in kvadrel-cli's output. The name is the bytes of the
// section header's name field up to its first 0 byte (all 16 when there is
// none), shown as stored: printable ASCII (spaces included) as it is, a
// backslash as "\\", and every other byte (control bytes, bytes from 0x7F
// up) as "\xNN" with two upper-case hex digits. docs/man/kvadrel-cli.1 says
// the same.

#include "VoxelRecords.h"

#include <string>

// The name as above: "FOOT R REAR", "TAB\x09ED", "C:\\UNITS".
std::string sectionNameText(const SectionHeader& header);
// The name in double quotes, with a double quote inside it shown as \":
// "\"FOOT R REAR\"". For messages.
std::string quotedSectionName(const SectionHeader& header);
// The name as one field of a line whose fields are parted by spaces: as
// sectionNameText when it is not empty and holds only printable ASCII other
// than a space, '"' and '\', else as quotedSectionName. So "DUMMY01" stays
// DUMMY01 and "FOOT R REAR" becomes "\"FOOT R REAR\"".
std::string sectionNameField(const SectionHeader& header);
