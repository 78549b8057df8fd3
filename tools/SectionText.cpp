/*
 * Turns the raw name bytes of a section header into text for the command line's output.
 * storedName() cuts the name out of the fixed field, escaped() makes it printable, and the three
 * public functions differ in whether they add quotes. sectionNameField() decides that from the
 * name itself.
 */
#include "SectionText.h"

#include <cstring>
#include <string_view>

namespace {

// The view points into header, so it must not outlive it. strnlen stops at the field's size, so a
// name without a 0 byte is not read past its end.
std::string_view storedName(const SectionHeader& header) {
    return std::string_view(header.Name, strnlen(header.Name, sizeof header.Name));
}

bool printable(unsigned char c) {
    return c >= 0x20 && c < 0x7F;
}

// The name with backslashes and other bytes escaped; '"' too when inQuotes.
std::string escaped(std::string_view name, bool inQuotes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || (inQuotes && c == '"')) {
            text += '\\';
            text += c;
        } else if (printable(byte)) {
            text += c;
        } else {
            // Two digits per byte, high half first: 0x09 gives "\x09", 0xE9 gives "\xE9".
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 0xF];
        }
    }
    return text;
}

} // namespace

std::string sectionNameText(const SectionHeader& header) {
    return escaped(storedName(header), false);
}

std::string quotedSectionName(const SectionHeader& header) {
    return "\"" + escaped(storedName(header), true) + "\"";
}

std::string sectionNameField(const SectionHeader& header) {
    const std::string_view name = storedName(header);
    // An empty name starts as not plain, so it comes out as "" in quotes and still fills its
    // field.
    bool plain = !name.empty();
    for (const char c : name)
        plain =
            plain && printable(static_cast<unsigned char>(c)) && c != ' ' && c != '"' && c != '\\';
    return plain ? std::string(name) : quotedSectionName(header);
}
