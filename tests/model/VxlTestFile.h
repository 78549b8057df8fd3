#pragma once

// Builds VXL files byte by byte for the tests, independently of the model's
// own record code: every field is placed at its documented file offset.

#include <cstdint>
#include <string>
#include <vector>

namespace vxltest {

inline void putInt32(std::vector<uint8_t>& bytes, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<uint8_t>(bits >> shift));
    }
}

inline void putFloatBits(std::vector<uint8_t>& bytes, uint32_t bits) {
    putInt32(bytes, static_cast<int32_t>(bits));
}

inline int32_t getInt32(const std::vector<uint8_t>& bytes, std::size_t offset) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes.at(offset)) |
                                static_cast<uint32_t>(bytes.at(offset + 1)) << 8 |
                                static_cast<uint32_t>(bytes.at(offset + 2)) << 16 |
                                static_cast<uint32_t>(bytes.at(offset + 3)) << 24);
}

// One section as it lies in the file: its tables and span data are given
// raw, so a test can make them as wrong as it likes.
struct RawSection {
    std::string name = "SECTION";
    uint8_t sizeX = 1;
    uint8_t sizeY = 1;
    uint8_t sizeZ = 1;
    uint8_t normalsType = 4;
    std::vector<int32_t> starts; // one per column, x fastest
    std::vector<int32_t> ends;
    std::vector<uint8_t> spans;
};

// A column's worth of a section: the tables hold one column entry each.
inline RawSection oneColumn(uint8_t sizeZ, std::vector<uint8_t> spans) {
    RawSection section;
    section.sizeZ = sizeZ;
    section.starts = {0};
    section.ends = {static_cast<int32_t>(spans.size()) - 1};
    section.spans = std::move(spans);
    return section;
}

// The whole file: header (with the given section count, or the real one),
// section headers, bodies back to back, tailers.
inline std::vector<uint8_t> buildVxl(const std::vector<RawSection>& sections,
                                     int32_t claimedSections = -1) {
    std::vector<uint8_t> bodies;
    std::vector<int32_t> startOfs, endOfs, dataOfs;
    for (const RawSection& s : sections) {
        startOfs.push_back(static_cast<int32_t>(bodies.size()));
        for (int32_t v : s.starts) {
            putInt32(bodies, v);
        }
        endOfs.push_back(static_cast<int32_t>(bodies.size()));
        for (int32_t v : s.ends) {
            putInt32(bodies, v);
        }
        dataOfs.push_back(static_cast<int32_t>(bodies.size()));
        bodies.insert(bodies.end(), s.spans.begin(), s.spans.end());
    }
    std::vector<uint8_t> file;
    file.reserve(802 + 28 * sections.size() + bodies.size() + 92 * sections.size());
    const std::string magic = "Voxel Animation";
    file.insert(file.end(), magic.begin(), magic.end());
    file.push_back(0);
    const auto count = static_cast<int32_t>(sections.size());
    putInt32(file, 1);
    putInt32(file, claimedSections >= 0 ? claimedSections : count);
    putInt32(file, count);
    putInt32(file, static_cast<int32_t>(bodies.size()));
    file.push_back(16);
    file.push_back(31);
    for (int i = 0; i < 768; ++i) {
        file.push_back(static_cast<uint8_t>(i * 7));
    }
    for (const RawSection& s : sections) {
        std::vector<uint8_t> name(16, 0);
        std::copy(s.name.begin(), s.name.end(), name.begin());
        file.insert(file.end(), name.begin(), name.end());
        putInt32(file, 0);
        putInt32(file, 1);
        putInt32(file, 0);
    }
    file.insert(file.end(), bodies.begin(), bodies.end());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const RawSection& s = sections[i];
        putInt32(file, startOfs[i]);
        putInt32(file, endOfs[i]);
        putInt32(file, dataOfs[i]);
        putFloatBits(file, 0x3F55551D);
        for (int k = 0; k < 12; ++k) {
            putFloatBits(file, k % 5 == 0 ? 0x3F800000u : 0u);
        }
        for (int k = 0; k < 6; ++k) {
            putFloatBits(file, 0x40A00000u); // 5.0
        }
        file.push_back(s.sizeX);
        file.push_back(s.sizeY);
        file.push_back(s.sizeZ);
        file.push_back(s.normalsType);
    }
    return file;
}

} // namespace vxltest
