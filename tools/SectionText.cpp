#include "SectionText.h"

std::string sectionNameText(const TVoxelSectionHeader& header) {
    std::string name;
    for (char c : header.Name) {
        if (c == '\0') {
            break;
        }
        name += c > ' ' && c < 0x7F ? c : '?';
    }
    return name;
}
