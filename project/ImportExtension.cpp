/*
 * Packs imported sections into a tagged, checksummed block and reads such a block back. Writing
 * gathers the records with appendImportRecord first, because the head that importExtensionWithHead
 * puts before them holds their length and CRC. readImportExtension tests tag, head, version,
 * count, length and checksum in that order, and only then parses records, through readImportRecord
 * for version 1 or readSectionsRecords for version 2. A failure after the tag does not throw: it
 * ends in a Dropped sentence that says what was lost.
 */
#include "ImportExtension.h"

#include "SectionsExtension.h"

#include <LittleEndian.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace {

uint16_t readUint16LE(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

uint32_t readUint32LE(const uint8_t* bytes) {
    return static_cast<uint32_t>(readInt32LE(bytes));
}

void putUint32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

bool startsWithTag(std::span<const uint8_t> bytes) {
    return bytes.size() >= sizeof kImportTag &&
           std::memcmp(bytes.data(), kImportTag, sizeof kImportTag) == 0;
}

std::array<int, 3> sizesOf(const SectionTailer& tailer) {
    return {tailer.XSize, tailer.YSize, tailer.ZSize};
}

} // namespace

// The grid sizes come from the tailer inside the record, so the tailer is decoded before the
// length of the bit block can be known. The record must then be filled exactly: a 2 x 2 x 2 grid
// with 3 used cells takes 124 + 1 + 6 = 131 bytes.
std::optional<ImportedSection> readImportRecord(std::span<const uint8_t> record) {
    if (record.size() < kImportRecordFixed)
        return std::nullopt;
    ImportedSection section;
    readSectionHeader(record.data(), section.Header);
    readSectionTailer(record.data() + kSectionHeaderSize, section.Tailer);
    const uint32_t count = readUint32LE(record.data() + kSectionHeaderSize + kSectionTailerSize);
    const std::array<int, 3> sizes = sizesOf(section.Tailer);
    if (sizes[0] == 0 || sizes[1] == 0 || sizes[2] == 0)
        return std::nullopt;
    const std::size_t bitBytes = usedBitBytes(sizes);
    const std::span<const uint8_t> rest = record.subspan(kImportRecordFixed);
    // The size test comes first because the subtractions after it are unsigned and would wrap. The
    // remainder test catches an odd byte that the division by 2 hides.
    if (rest.size() < bitBytes || (rest.size() - bitBytes) / 2 != count ||
        (rest.size() - bitBytes) % 2 != 0)
        return std::nullopt;
    // fromBits counts the set bits itself and compares them with the pairs, so a stored count that
    // disagrees with the bits is refused too.
    auto cells = ImportedCells::fromBits(sizes, rest.first(bitBytes), rest.subspan(bitBytes));
    if (!cells)
        return std::nullopt;
    section.Cells = std::move(*cells);
    return section;
}

namespace {

// Words the loss for the end of a Dropped sentence. A version other than kSectionsVersion, an
// unknown one included, gets the wording for imported sections.
std::string lost(uint16_t version, uint16_t sections) {
    if (version == kSectionsVersion)
        return sections == 1
                   ? "the section's name, tailer, import data and motion frames"
                   : "the names, tailers, import data and motion frames of the " +
                         std::to_string(sections) + " sections and the cubes of all but the first";
    return sections == 1 ? "the imported section's name, tailer and cell normals"
                         : "the " + std::to_string(sections) +
                               " imported sections' names, tailers and cell normals";
}

} // namespace

std::string ImportedSection::name() const {
    // A name that fills the whole field has no zero byte; end is then the end of the field and all
    // of it is returned.
    const char* end = std::find(std::begin(Header.Name), std::end(Header.Name), '\0');
    return std::string(std::begin(Header.Name), end);
}

uint32_t crc32Of(std::span<const uint8_t> bytes) {
    // Built on the first call and shared by later ones. Entry n is the CRC register after the
    // eight bits of n are shifted out, which lets the loop below take a byte at a time.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // The register starts with all bits set and is inverted at the end, as zlib does; for no bytes
    // the two cancel out and the result is 0.
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t byte : bytes)
        crc = table[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void appendImportRecord(std::vector<uint8_t>& records, const ImportedSection& section) {
    const std::vector<uint8_t> bits = section.Cells.usedBits();
    const std::span<const uint8_t> pairs = section.Cells.colourNormalPairs();
    // The size field leaves out its own four bytes, so a reader skips a record by 4 plus this
    // value.
    putUint32(records, static_cast<uint32_t>(kImportRecordFixed + bits.size() + pairs.size()));
    // Kept as an index, not a pointer, because growing the vector may move its bytes; data() is
    // taken again after the resize.
    const std::size_t at = records.size();
    records.resize(at + kSectionHeaderSize + kSectionTailerSize);
    writeSectionHeader(section.Header, records.data() + at);
    writeSectionTailer(section.Tailer, records.data() + at + kSectionHeaderSize);
    putUint32(records, static_cast<uint32_t>(section.Cells.count()));
    records.insert(records.end(), bits.begin(), bits.end());
    records.insert(records.end(), pairs.begin(), pairs.end());
}

// The counts are stored low byte first and sections is cut to 16 bits. The checksum covers the
// records alone, so the head's own fields are not protected by it.
std::vector<uint8_t> importExtensionWithHead(uint16_t version, std::size_t sections,
                                             std::span<const uint8_t> records) {
    std::vector<uint8_t> out(std::begin(kImportTag), std::end(kImportTag));
    out.push_back(static_cast<uint8_t>(version));
    out.push_back(static_cast<uint8_t>(version >> 8));
    out.push_back(static_cast<uint8_t>(sections));
    out.push_back(static_cast<uint8_t>(sections >> 8));
    putUint32(out, static_cast<uint32_t>(records.size()));
    putUint32(out, crc32Of(records));
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

std::vector<uint8_t> writeImportExtension(std::span<const ImportedSection> sections) {
    if (sections.empty())
        return {};
    std::vector<uint8_t> records;
    for (const ImportedSection& section : sections)
        appendImportRecord(records, section);
    return importExtensionWithHead(kImportVersion, sections.size(), records);
}

// The length is taken from the head without checking that so many bytes are there. The sum is done
// in 64 bits, so a length near 2^32 does not wrap.
uint64_t importExtensionSize(std::span<const uint8_t> trailing) {
    if (!startsWithTag(trailing) || trailing.size() < kImportHeadSize)
        return 0;
    return kImportHeadSize + uint64_t{readUint32LE(trailing.data() + 8)};
}

ImportExtensionRead readImportExtension(std::span<const uint8_t> trailing) {
    ImportExtensionRead read;
    // Bytes without the tag are not import data, so nothing counts as lost and Dropped stays
    // empty.
    if (!startsWithTag(trailing))
        return read;
    // Version and count may be missing here, so the sentence assumes version 1 and one section.
    if (trailing.size() < kImportHeadSize) {
        read.Dropped = "The import data after the cube list ends inside its head, so " +
                       lost(kImportVersion, 1) + " were dropped.";
        return read;
    }
    const uint16_t version = readUint16LE(trailing.data() + 4);
    const uint16_t count = readUint16LE(trailing.data() + 6);
    const uint32_t length = readUint32LE(trailing.data() + 8);
    // Ends a failed read: sections parsed before the fault are discarded, so a caller does not get
    // part of the list. A count of 0 is worded as one section.
    const auto drop = [&](const std::string& why) {
        read.Dropped = "The import data after the cube list " + why + ", so " +
                       lost(version, std::max<uint16_t>(count, 1)) + " were dropped.";
        read.Sections.clear();
        return read;
    };
    if (version != kImportVersion && version != kSectionsVersion)
        return drop("is of version " + std::to_string(version) +
                    ", which this Kvadrel cannot read");
    const std::size_t most = version == kImportVersion ? kMaxImportSections : kMaxSections;
    if (count == 0 || count > most)
        return drop("names " + std::to_string(count) + " sections");
    // Must come before subspan and the checksum, which need all length bytes to be present. Bytes
    // beyond length are left alone.
    if (length > trailing.size() - kImportHeadSize)
        return drop("is cut short (" + std::to_string(trailing.size() - kImportHeadSize) +
                    " of its " + std::to_string(length) + " bytes are there)");
    const std::span<const uint8_t> records = trailing.subspan(kImportHeadSize, length);
    if (crc32Of(records) != readUint32LE(trailing.data() + 12))
        return drop("does not match its checksum");
    if (version == kSectionsVersion) {
        std::string problem = readSectionsRecords(records, count, read);
        if (!problem.empty()) {
            // drop clears Sections but not Stored, which readSectionsRecords may have partly
            // filled.
            read.Stored.clear();
            return drop(problem);
        }
        return read;
    }
    // at stays no greater than records.size(), since each step is compared with what is left
    // before it is taken; the unsigned subtractions below rely on that.
    std::size_t at = 0;
    for (uint16_t n = 0; n < count; ++n) {
        const std::string which = "section record " + std::to_string(n + 1);
        if (records.size() - at < 4)
            return drop("ends before " + which);
        const uint32_t size = readUint32LE(records.data() + at);
        at += 4;
        if (size > records.size() - at)
            return drop("has a " + which + " longer than the data");
        std::optional<ImportedSection> section = readImportRecord(records.subspan(at, size));
        if (!section)
            return drop("has a " + which + " whose cells do not match its sizes");
        read.Sections.push_back(std::move(*section));
        at += size;
    }
    // The records must use up the declared length, even when the checksum matched.
    if (at != records.size())
        return drop("holds bytes after its last section record");
    return read;
}
