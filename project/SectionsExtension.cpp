/*
 * Writes and reads the body of the extension that holds several sections. Writing builds one
 * size-prefixed record per section and leaves the head to importExtensionWithHead; reading starts
 * after that head and gives each record to readSection as a span of its own. Problems found while
 * reading are returned as phrases that the caller completes into a sentence. A record must be used
 * up exactly, so a change to its layout has to be made in both directions.
 */
#include "SectionsExtension.h"

#include "HvaFile.h"
#include "ProjectFile.h"

#include <LittleEndian.h>

#include <algorithm>
#include <bit>
#include <optional>

namespace {

// Shifting puts the lowest byte first whatever the machine's byte order.
void putU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t u32At(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<uint32_t>(readInt32LE(bytes.data() + at));
}

void appendSection(std::vector<uint8_t>& out, const ProjectSection& section, bool first,
                   uint32_t frames) {
    // The record is built apart because its size, known only at the end, goes in front of it.
    // Header and tailer are written by position into this zeroed start; everything after them is
    // appended.
    std::vector<uint8_t> record(kSectionHeaderSize + kSectionTailerSize);
    writeSectionHeader(section.Header, record.data());
    // The offsets are cleared in a copy, so the caller's section keeps its own.
    SectionTailer tailer = section.Tailer;
    tailer.SpanStartOfs = tailer.SpanEndOfs = tailer.SpanDataOfs = 0;
    writeSectionTailer(tailer, record.data() + kSectionHeaderSize);
    const std::size_t cubes = first ? 0 : section.Cubes.Cubes.size();
    putU32(record, static_cast<uint32_t>(cubes));
    if (cubes > 0) {
        // Only the cube records are wanted, so the count in front and the three size bytes behind
        // are cut off. The sizes 1, 1, 1 are just those dropped bytes. This holds only while the
        // result ends with them.
        const std::vector<uint8_t> list = writeProjectFile(section.Cubes, 1, 1, 1);
        record.insert(record.end(), list.begin() + kProjectCountSize, list.end() - 3);
    }
    std::vector<uint8_t> imported;
    if (section.Imported)
        appendImportRecord(imported, *section.Imported);
    // appendImportRecord put the record's size in front: that is Import I.
    if (imported.empty())
        putU32(record, 0);
    record.insert(record.end(), imported.begin(), imported.end());
    // Writes exactly frames transforms however many Motion has: with 3 frames and one matrix, two
    // identities follow it, and surplus matrices are left out.
    for (uint32_t frame = 0; frame < frames; ++frame) {
        const HvaMatrix& matrix =
            frame < section.Motion.size() ? section.Motion[frame] : kIdentityMatrix;
        for (float value : matrix)
            putU32(record, std::bit_cast<uint32_t>(value));
    }
    putU32(out, static_cast<uint32_t>(record.size()));
    out.insert(out.end(), record.begin(), record.end());
}

// A cube's corners may come in either order, hence min and max. The size itself is outside: a size
// of 10 allows 0 to 9.
bool cubeInside(const Cube& cube, const SectionTailer& tailer) {
    const auto inside = [](int32_t a, int32_t b, int32_t size) {
        return std::min(a, b) >= 0 && std::max(a, b) < size;
    };
    return inside(cube.X1, cube.X2, tailer.XSize) && inside(cube.Y1, cube.Y2, tailer.YSize) &&
           inside(cube.Z1, cube.Z2, tailer.ZSize);
}

// One section from its record after the size field; why not, or nothing.
std::optional<std::string> readSection(std::span<const uint8_t> record, bool first, uint32_t frames,
                                       ProjectSection& section) {
    // From here on the header, the tailer and the cube count can be read without further checks.
    if (record.size() < kSectionRecordFixed)
        return "is shorter than its records";
    readSectionHeader(record.data(), section.Header);
    readSectionTailer(record.data() + kSectionHeaderSize, section.Tailer);
    const SectionTailer& tailer = section.Tailer;
    if (tailer.XSize == 0 || tailer.YSize == 0 || tailer.ZSize == 0)
        return "has a size of 0";
    const uint64_t cubes = u32At(record, kSectionHeaderSize + kSectionTailerSize);
    if (first && cubes != 0)
        return "holds cubes of the first section, whose cubes are the project's";
    std::size_t at = kSectionRecordFixed;
    // Checked before the resize, so that a corrupt count cannot size the allocation. With 28-byte
    // cubes, 60 bytes left allow at most 2.
    if (cubes > (record.size() - at) / kCubeRecordSize)
        return "holds fewer cubes than it announces";
    section.Cubes.Cubes.resize(cubes);
    for (Cube& cube : section.Cubes.Cubes) {
        cube = readCubeRecord(record.data() + at);
        at += kCubeRecordSize;
        if (!cubeInside(cube, tailer))
            return "has a cube outside its grid";
    }
    // Every step forward was checked first, so at never passes the record's end and these
    // subtractions cannot wrap.
    if (record.size() - at < 4)
        return "ends before its import data";
    const uint32_t importSize = u32At(record, at);
    at += 4;
    if (importSize > record.size() - at)
        return "has import data longer than the record";
    if (importSize > 0) {
        std::optional<ImportedSection> imported = readImportRecord(record.subspan(at, importSize));
        if (!imported)
            return "has imported cells that do not match their sizes";
        section.Imported = std::make_shared<const ImportedSection>(std::move(*imported));
        at += importSize;
    }
    // Multiplied in 64 bits because the frame count comes from the file: 89478486 frames of 48
    // bytes would wrap to 32 in 32 bits. Bytes left over fail here as well, and the resize below
    // is bounded by the record.
    if (uint64_t{frames} * kHvaMatrixSize != record.size() - at)
        return "does not hold one transform for each of the " + std::to_string(frames) + " frames";
    section.Motion.resize(frames);
    for (HvaMatrix& matrix : section.Motion)
        for (float& value : matrix) {
            value = std::bit_cast<float>(u32At(record, at));
            at += 4;
        }
    return std::nullopt;
}

} // namespace

std::vector<uint8_t> writeSectionsExtension(std::span<const ProjectSection> sections,
                                            uint32_t frames, int32_t current) {
    std::vector<uint8_t> body;
    putU32(body, frames);
    body.push_back(static_cast<uint8_t>(current));
    body.push_back(static_cast<uint8_t>(current >> 8));
    body.push_back(0);
    body.push_back(0);
    for (std::size_t n = 0; n < sections.size(); ++n)
        appendSection(body, sections[n], n == 0, frames);
    return importExtensionWithHead(kSectionsVersion, sections.size(), body);
}

std::string readSectionsRecords(std::span<const uint8_t> records, uint16_t count,
                                ImportExtensionRead& read) {
    if (records.size() < kSectionsBodyHead)
        return "ends before its sections";
    const uint32_t frames = u32At(records, 0);
    const int32_t current = records[4] | records[5] << 8;
    // Also refuses a count of 0, since no current section is below it; so at least one record is
    // stored by the time front() is used. The message counts from 1.
    if (current >= count)
        return "names section " + std::to_string(current + 1) + " of " + std::to_string(count) +
               " as the current one";
    std::size_t at = kSectionsBodyHead;
    for (uint16_t n = 0; n < count; ++n) {
        const std::string which = "section record " + std::to_string(n + 1);
        if (records.size() - at < 4)
            return "ends before " + which;
        const uint32_t size = u32At(records, at);
        at += 4;
        if (size > records.size() - at)
            return "has a " + which + " longer than the data";
        ProjectSection section;
        // The phrases join up, as in "has a section record 2 that has a size of 0".
        if (const auto problem = readSection(records.subspan(at, size), n == 0, frames, section))
            return "has a " + which + " that " + *problem;
        // When a later record fails, the earlier ones remain in Stored while Frames and Current
        // are not set, so the caller must go by the returned text.
        read.Stored.push_back(std::move(section));
        at += size;
    }
    if (at != records.size())
        return "holds bytes after its last section record";
    read.Frames = frames;
    read.Current = current;
    // Stored must arrive empty, or front() would not be this extension's first section.
    if (read.Stored.front().Imported)
        read.Sections.push_back(*read.Stored.front().Imported);
    return {};
}
