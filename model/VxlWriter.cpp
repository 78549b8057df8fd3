#include "VxlFormat.h"

#include "Errors.h"
#include "LittleEndian.h"
#include "VxlCellSource.h"
#include "VxlModel.h"
#include "VxlOutput.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Span data is gathered into blocks of this size before it goes out.
constexpr std::size_t kSpanChunkSize = 256 * 1024;

// Writes everything or throws: the writes of a section body are not counted
// one by one, so a short one is an input/output error.
void writeAll(VxlOutput& out, const uint8_t* data, std::size_t size, int sectionNumber) {
    if (out.write(data, size) != size) {
        throw ShortWriteError("Could not write Voxel Section Body #" +
                              std::to_string(sectionNumber) +
                              ": the medium took fewer bytes than given");
    }
}

// Writes size zero bytes; returns whether all were taken.
bool writeZeros(VxlOutput& out, std::size_t size) {
    static const std::array<uint8_t, 64 * 1024> zeros{};
    while (size > 0) {
        const std::size_t part = std::min(size, zeros.size());
        if (out.write(zeros.data(), part) != part) {
            return false;
        }
        size -= part;
    }
    return true;
}

// The cells of column (x, y) the body is written from: the source's, or the
// section's. Count gets how many of the column's first sizeZ cells are given;
// cells outside the allocated grid count as empty.
const uint32_t* columnCells(const VoxelSection& section, VxlCellSource* source, int32_t x,
                            int32_t y, int32_t sizeZ, int32_t& count) {
    count = 0;
    if (source != nullptr) {
        const uint32_t* cells = source->column(x, y, count);
        count = std::min(sizeZ, count);
        return cells;
    }
    if (x < section.gridX() && y < section.gridY()) {
        count = std::min(sizeZ, section.gridZ());
        return section.Data.data() + section.cellIndex(x, y, 0);
    }
    return nullptr;
}

// Writes at put the spans of a column of sizeZ cells whose first count are
// given, in one pass: each run of used cells as its skip and count, its
// colour and normal pairs and its count again (skip and count filled in when
// the run ends), then a closing span for the empty cells after the last run.
// Returns the end: put itself when no cell is used.
uint8_t* encodeColumn(const uint32_t* cells, int32_t count, int32_t sizeZ, uint8_t* put) {
    uint8_t* const start = put;
    int32_t skip = 0;
    int32_t z = 0;
    while (z < count) {
        if ((cells[z] & kUsedBit) == 0) {
            ++skip;
            ++z;
            continue;
        }
        uint8_t* const head = put;
        put += 2;
        const int32_t runStart = z;
        do {
            const uint32_t cell = cells[z];
            put[0] = static_cast<uint8_t>(cell >> 8);
            put[1] = static_cast<uint8_t>(cell);
            put += 2;
            ++z;
        } while (z < count && (cells[z] & kUsedBit) != 0);
        const auto run = static_cast<uint8_t>(z - runStart);
        head[0] = static_cast<uint8_t>(skip);
        head[1] = run;
        *put++ = run;
        skip = 0;
    }
    if (put == start)
        return put;
    skip += sizeZ - z;
    if (skip > 0) {
        *put++ = static_cast<uint8_t>(skip);
        *put++ = 0;
        *put++ = 0;
    }
    return put;
}

} // namespace

void saveBody(VoxelSection& section, VxlOutput& out, int sectionNumber, VxlCellSource* source) {
    const int32_t sizeX = section.Tailer.XSize;
    const int32_t sizeY = section.Tailer.YSize;
    const int32_t sizeZ = section.Tailer.ZSize;
    const auto columns = static_cast<std::size_t>(sizeX) * static_cast<std::size_t>(sizeY);
    const uint64_t dataPos = out.position();
    const uint64_t tableBytes = 4 * columns;
    section.Tailer.SpanStartOfs = static_cast<int32_t>(dataPos - 2 * tableBytes);
    section.Tailer.SpanEndOfs = static_cast<int32_t>(dataPos - tableBytes);
    section.Tailer.SpanDataOfs = static_cast<int32_t>(dataPos);

    std::vector<uint8_t> startTable(tableBytes);
    std::vector<uint8_t> endTable(tableBytes);
    // One column of 255 cells takes at most 128 one-cell spans of 5 bytes
    // and a closing span, so the chunk never overflows past this margin.
    std::vector<uint8_t> chunk(kSpanChunkSize + 1024);
    std::size_t filled = 0;
    uint64_t written = 0; // span bytes already sent out

    std::size_t column = 0;
    for (int32_t y = 0; y < sizeY; ++y) {
        for (int32_t x = 0; x < sizeX; ++x, ++column) {
            int32_t count = 0;
            const uint32_t* cells = columnCells(section, source, x, y, sizeZ, count);
            uint8_t* const columnStart = chunk.data() + filled;
            uint8_t* const end = encodeColumn(cells, count, sizeZ, columnStart);
            if (end == columnStart) {
                writeInt32LE(-1, startTable.data() + 4 * column);
                writeInt32LE(-1, endTable.data() + 4 * column);
                continue;
            }
            filled = static_cast<std::size_t>(end - chunk.data());
            writeInt32LE(
                static_cast<int32_t>(written + static_cast<uint64_t>(columnStart - chunk.data())),
                startTable.data() + 4 * column);
            writeInt32LE(static_cast<int32_t>(written + filled - 1), endTable.data() + 4 * column);
            if (filled >= kSpanChunkSize) {
                writeAll(out, chunk.data(), filled, sectionNumber);
                written += filled;
                filled = 0;
            }
        }
    }
    if (filled > 0)
        writeAll(out, chunk.data(), filled, sectionNumber);

    const uint64_t endPos = out.position();
    if (columns > 0) {
        out.seek(dataPos - 2 * tableBytes);
        writeAll(out, startTable.data(), startTable.size(), sectionNumber);
        writeAll(out, endTable.data(), endTable.size(), sectionNumber);
        out.seek(endPos);
    }
}

VxlResult VxlModel::saveToFile(const std::string& fileName, VxlOutput& out,
                               VxlCellSource* firstSectionCells) {
    if (!Loaded) {
        return VxlResult{kVxlNotLoaded, {}, false};
    }
    FileName = fileName;

    // Every failure the writer counts stops the save with code 2 and its text.
    auto fail = [](std::string text) {
        return VxlResult::debugFailure(kVxlWriteFailed, std::move(text));
    };

    // The header claims NumSections; only sections that exist can be written.
    const std::size_t count = std::min<std::size_t>(
        Header.NumSections > 0 ? static_cast<std::size_t>(Header.NumSections) : 0, Sections.size());

    if (!writeZeros(out, kVoxelHeaderSize)) {
        return fail("Could not write Voxel Header (pass 2)");
    }
    std::array<uint8_t, kSectionTailerSize> record{};
    for (std::size_t n = 1; n <= count; ++n) {
        writeSectionHeader(Sections[n - 1]->Header, record.data());
        if (out.write(record.data(), kSectionHeaderSize) != kSectionHeaderSize) {
            return fail("Could not write Voxel Section Header #" + std::to_string(n) + "(pass 2)");
        }
    }
    const uint64_t bodyStart = out.position();
    for (std::size_t n = 1; n <= count; ++n) {
        VoxelSection& section = *Sections[n - 1];
        const std::size_t tables = 8 * static_cast<std::size_t>(section.Tailer.XSize) *
                                   static_cast<std::size_t>(section.Tailer.YSize);
        if (!writeZeros(out, tables)) {
            return fail("Could not write Voxel Section Body #" + std::to_string(n) + " (pass 1)");
        }
        saveBody(section, out, static_cast<int>(n), n == 1 ? firstSectionCells : nullptr);
    }
    const uint64_t tailerStart = out.position();
    for (std::size_t i = 0; i < count; ++i) {
        SectionTailer& tailer = Sections[i]->Tailer;
        const auto base = static_cast<int32_t>(bodyStart);
        tailer.SpanStartOfs -= base;
        tailer.SpanEndOfs -= base;
        tailer.SpanDataOfs -= base;
        writeSectionTailer(tailer, record.data());
        if (out.write(record.data(), kSectionTailerSize) != kSectionTailerSize) {
            return fail("Could not write Voxel Section Tailer #" + std::to_string(i) + "(pass 2)");
        }
    }
    out.seek(0);
    Header.BodySize = static_cast<int32_t>(tailerStart - bodyStart);
    std::array<uint8_t, kVoxelHeaderSize> header{};
    writeVoxelHeader(Header, header.data());
    if (out.write(header.data(), header.size()) != header.size()) {
        return fail("Could not write Voxel Header (pass 2)");
    }
    return {};
}
