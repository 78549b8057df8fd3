/*
 * Reads and writes the fixed-size name field of a section header; setSectionName makes all its
 * checks before it touches the header, so a refused name leaves the old one in place.
 */
#include "ProjectSection.h"

#include "ProjectErrors.h"

#include <algorithm>
#include <cstring>

std::string sectionName(const SectionHeader& header) {
    const char* end = std::find(std::begin(header.Name), std::end(header.Name), '\0');
    return std::string(std::begin(header.Name), end);
}

std::string ProjectSection::name() const {
    return sectionName(Header);
}

void setSectionName(SectionHeader& header, const std::string& name) {
    if (name.empty())
        throw SectionChangeRefused("A section's name cannot be empty.");
    if (name.size() > kMaxSectionName)
        throw SectionChangeRefused("A section's name holds at most " +
                                   std::to_string(kMaxSectionName) + " characters; \"" + name +
                                   "\" has " + std::to_string(name.size()) + ".");
    if (name.find('\0') != std::string::npos)
        throw SectionChangeRefused("A section's name cannot hold a zero byte.");
    // The whole field is cleared first so that no tail of a longer old name survives: "ab" written
    // over "turret" leaves two letters and fourteen zeros.
    std::fill(std::begin(header.Name), std::end(header.Name), '\0');
    std::memcpy(header.Name, name.data(), name.size());
}
