/*
 * Keeps the header of an imported VXL file and the name fields of its motion file, and stores them
 * as a tagged block. importedFileOf captures the header as raw bytes, and applyImportedHeader
 * later copies chosen parts of it into the header of an export. writeImportedFile and
 * readImportedFile carry the data through the project file, using the same 16-byte head shape and
 * CRC as the import extension.
 */
#include "ImportedFile.h"

#include <LittleEndian.h>

#include <algorithm>
#include <cstring>

ImportedFile importedFileOf(const VxlHeader& header, const HvaContents* motion) {
    ImportedFile file;
    // Held in file form, so the block can store the header byte for byte; applyImportedHeader
    // decodes it again.
    writeVoxelHeader(header, file.Header.data());
    if (motion != nullptr)
        file.MotionName = motion->NameField;
    return file;
}

void applyImportedHeader(const ImportedFile& file, VxlHeader& header) {
    VxlHeader kept;
    readVoxelHeader(file.Header.data(), kept);
    std::copy(std::begin(kept.Magic), std::end(kept.Magic), std::begin(header.Magic));
    header.NumPalettes = kept.NumPalettes;
    // The tailer count is restored only while the number of sections is the imported one;
    // otherwise the caller's value stays. NumSections itself is left as the caller set it.
    if (header.NumSections == kept.NumSections)
        header.NumTailers = kept.NumTailers;
    header.RemapStart = kept.RemapStart;
    header.RemapEnd = kept.RemapEnd;
    // Copies the palette as one flat run of bytes, since sizeof counts the whole two-dimensional
    // array.
    std::copy(&kept.FilePalette[0][0], &kept.FilePalette[0][0] + sizeof kept.FilePalette,
              &header.FilePalette[0][0]);
}

namespace {

void putUint16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void putUint32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// An absent field still takes its flag byte and 16 zero bytes. Records thus keep one size, and the
// reader can find record n by multiplication. The flag also tells an absent field from one that is
// all zeros.
void putField(std::vector<uint8_t>& out, const std::optional<HvaName>& field) {
    out.push_back(field ? 1 : 0);
    const HvaName bytes = field.value_or(HvaName{});
    out.insert(out.end(), bytes.begin(), bytes.end());
}

std::optional<HvaName> fieldAt(const uint8_t* at) {
    if (at[0] == 0)
        return std::nullopt;
    HvaName field;
    std::copy_n(at + 1, kHvaNameSize, field.begin());
    return field;
}

} // namespace

std::vector<uint8_t> writeImportedFile(const ImportedFile& file,
                                       std::span<const std::optional<HvaName>> sectionFields) {
    // The body is built first because the head in front of it carries its length and checksum.
    std::vector<uint8_t> body(file.Header.begin(), file.Header.end());
    putField(body, file.MotionName);
    for (const std::optional<HvaName>& field : sectionFields)
        putField(body, field);
    std::vector<uint8_t> out(std::begin(kImportedFileTag), std::end(kImportedFileTag));
    putUint16(out, kImportedFileVersion);
    putUint16(out, static_cast<uint16_t>(sectionFields.size()));
    putUint32(out, static_cast<uint32_t>(body.size()));
    putUint32(out, crc32Of(body));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

ImportedFileRead readImportedFile(std::span<const uint8_t> bytes) {
    ImportedFileRead read;
    if (bytes.size() < sizeof kImportedFileTag ||
        std::memcmp(bytes.data(), kImportedFileTag, sizeof kImportedFileTag) != 0)
        return read;
    const auto u16 = [&](std::size_t at) {
        return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
    };
    const auto u32 = [&](std::size_t at) { return static_cast<uint32_t>(readInt32LE(&bytes[at])); };
    // The order matters: each test makes the next one's reads valid. The head must be present
    // before its fields are read, and the body must be complete before the checksum runs over it.
    // The length must also be exactly what the section count calls for, so the loop below stays
    // inside the body.
    if (bytes.size() < kImportHeadSize || u16(4) != kImportedFileVersion ||
        u32(8) != kImportedFileFixed + kMotionFieldRecord * u16(6) ||
        bytes.size() - kImportHeadSize < u32(8) ||
        crc32Of(bytes.subspan(kImportHeadSize, u32(8))) != u32(12)) {
        read.Dropped = "The imported file's header and motion file names after the import data "
                       "are damaged and were dropped: exports write the editor's palette and "
                       "names.";
        return read;
    }
    const uint8_t* body = bytes.data() + kImportHeadSize;
    ImportedFile file;
    std::copy_n(body, kVoxelHeaderSize, file.Header.begin());
    file.MotionName = fieldAt(body + kVoxelHeaderSize);
    read.File = file;
    // SectionFields gets one entry per section, empty ones included, so its index is the section's
    // number.
    for (std::size_t n = 0; n < u16(6); ++n)
        read.SectionFields.push_back(fieldAt(body + kImportedFileFixed + kMotionFieldRecord * n));
    return read;
}

// Reads the head alone and does not check version, checksum or that the body is there. The sum is
// 64-bit, so a large stored length cannot wrap.
uint64_t importedFileSize(std::span<const uint8_t> head) {
    if (head.size() < kImportHeadSize ||
        std::memcmp(head.data(), kImportedFileTag, sizeof kImportedFileTag) != 0)
        return 0;
    return kImportHeadSize + uint64_t{static_cast<uint32_t>(readInt32LE(head.data() + 8))};
}
