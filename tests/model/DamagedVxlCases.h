#pragma once

// Files whose header cannot describe a model, made from the built-in
// template (1736 bytes: header 802, one section header 28, body 814, one
// tailer 92 at 1644), with the refusal each must get: another game's bytes
// and damaged counts are no model; a file with the VXL magic whose areas run
// past its end is cut short.

#include "TemplateVxl.h"
#include "VxlFileCheck.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace damagedvxl {

struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    VxlFileFault fault;
};

inline std::vector<uint8_t> templateBytes() {
    const auto bytes = templateVxl();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

inline std::vector<uint8_t> withInt32(std::vector<uint8_t> bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
}

inline std::vector<uint8_t> cutTo(std::vector<uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

inline std::vector<uint8_t> textBytes(const char* text) {
    return std::vector<uint8_t>(text, text + std::strlen(text));
}

// Bytes of another kind of file that happen to be long enough for a header.
inline std::vector<uint8_t> foreignBytes(const char* head, std::size_t size, uint8_t fill) {
    std::vector<uint8_t> bytes(size, fill);
    std::memcpy(bytes.data(), head, std::strlen(head));
    return bytes;
}

inline std::vector<Case> cases() {
    constexpr std::size_t kSections = 20, kBodySize = 28, kTailer = 1644;
    const std::vector<uint8_t> model = templateBytes();
    std::vector<uint8_t> noMagic = model;
    noMagic[0] = 'X';
    return {
        {"empty file", {}, VxlFileFault::NotAModel},
        {"a line of text", textBytes("solid 4x4 wall\n"), VxlFileFault::NotAModel},
        // A .vox file: "VOX ", version 150, then MAIN and SIZE chunks, whose
        // bytes read as a section count far beyond the file.
        {".vox file", foreignBytes("VOX \x96", 1200, 0x53), VxlFileFault::NotAModel},
        // A map of another game: column data from the first byte, its count
        // negative.
        {"negative section count", withInt32(model, kSections, 0x80A5C3E7u),
         VxlFileFault::NotAModel},
        {"negative body size", withInt32(model, kBodySize, 0xFFFFFFF0u), VxlFileFault::NotAModel},
        {"section count beyond the file, no magic", withInt32(noMagic, kSections, 1000),
         VxlFileFault::NotAModel},
        {"start table before the file", withInt32(model, kTailer, 0xFFFFF000u),
         VxlFileFault::NotAModel},
        {"shorter than the header", cutTo(model, 500), VxlFileFault::CutShort},
        {"cut inside the body", cutTo(model, 1000), VxlFileFault::CutShort},
        {"cut inside the tailer", cutTo(model, 1700), VxlFileFault::CutShort},
        {"body size past the end", withInt32(model, kBodySize, 5000), VxlFileFault::CutShort},
        {"end table past the end", withInt32(model, kTailer + 4, 90000), VxlFileFault::CutShort},
        {"the template", model, VxlFileFault::None},
        {"another magic, sound counts", noMagic, VxlFileFault::None},
    };
}

} // namespace damagedvxl
