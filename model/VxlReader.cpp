#include "VxlFormat.h"

#include "LittleEndian.h"
#include "VoxelRecords.h"
#include "VxlModel.h"

#include <algorithm>
#include <limits>

namespace {

// A legitimate section holds at most 255 cells per column (with its view
// pixels and used mask, under 270), and every column costs 8 bytes of tables, so 32 cells per
// file byte never limits a real file; the fixed part lets even a small file
// hold one full-size grid.
constexpr uint64_t kBudgetFixedCells = 255ull * 255 * 255;
constexpr uint64_t kBudgetCellsPerByte = 32;

int32_t entryAt(const uint8_t* table, std::size_t index) {
    return readInt32LE(table + 4 * index);
}

// Result of asking for `length` bytes at `position`: a position before the
// file is an input/output failure, a read running past its end comes up short.
enum class Extent { Inside, Short, Invalid };

Extent extentOf(std::span<const uint8_t> file, int64_t position, int64_t length) {
    if (position < 0 || length < 0) {
        return Extent::Invalid;
    }
    const auto size = static_cast<int64_t>(file.size());
    if (position > size || length > size - position) {
        return Extent::Short;
    }
    return Extent::Inside;
}

uint8_t codeFor(Extent extent) {
    return extent == Extent::Short ? kVxlShortRead : kVxlBadSpan;
}

// Charges what decoding a section of that size will cost, in cells of 4
// bytes: its cells, the pixels of its three views, its columns' used masks and
// one pass over its tables. Charged before any of it is spent, so that
// sections sharing the same few bytes cannot add up without bound (and
// charged alike for every reader of the spans, so they refuse the same
// files). False, with nothing charged, when the budget cannot pay.
bool chargeDecoding(GridBudget& budget, int32_t sizeX, int32_t sizeY, int32_t sizeZ) {
    const auto x = static_cast<uint64_t>(sizeX);
    const auto y = static_cast<uint64_t>(sizeY);
    const auto z = static_cast<uint64_t>(sizeZ);
    constexpr uint64_t maskCells = sizeof(ColumnMask) / sizeof(uint32_t);
    const uint64_t cost = x * y * z + x * y * (1 + maskCells) + y * z + x * z;
    if (cost > budget.cellsLeft) {
        return false;
    }
    budget.cellsLeft -= cost;
    return true;
}

// The extent of the span data: from the lowest used start entry (first) to
// the end entry of the highest used column (column 0's entry when no column
// has one). kVxlOk, or why the tables hold no span data.
uint8_t spanDataExtent(const uint8_t* startTable, const uint8_t* endTable, std::size_t columns,
                       int64_t& first, int64_t& size) {
    if (columns == 0) {
        return kVxlBadSpan;
    }
    std::size_t lastColumn = columns - 1;
    while (lastColumn > 0 && entryAt(endTable, lastColumn) == -1) {
        --lastColumn;
    }
    const int64_t last = entryAt(endTable, lastColumn);
    std::size_t firstColumn = 0;
    while (firstColumn < columns && entryAt(startTable, firstColumn) == -1) {
        ++firstColumn;
    }
    if (firstColumn == columns) {
        return kVxlBadSpan;
    }
    first = entryAt(startTable, firstColumn);
    size = last - first + 1;
    return size < 1 ? kVxlEmptySpanData : kVxlOk;
}

} // namespace

GridBudget GridBudget::forFileSize(std::size_t fileSize) {
    return GridBudget{kBudgetFixedCells + kBudgetCellsPerByte * static_cast<uint64_t>(fileSize)};
}

uint8_t locateSectionSpans(std::span<const uint8_t> file, int64_t headerPos, int64_t bodyStart,
                           int64_t tailerPos, GridBudget& budget, SectionHeader& header,
                           SectionTailer& tailer, SectionSpans& spans) {
    if (Extent e = extentOf(file, tailerPos, kSectionTailerSize); e != Extent::Inside) {
        return codeFor(e);
    }
    readSectionTailer(file.data() + tailerPos, tailer);
    if (Extent e = extentOf(file, headerPos, kSectionHeaderSize); e != Extent::Inside) {
        return codeFor(e);
    }
    readSectionHeader(file.data() + headerPos, header);

    const int32_t sizeX = tailer.XSize;
    const int32_t sizeY = tailer.YSize;
    const int32_t sizeZ = tailer.ZSize;
    const auto columns = static_cast<std::size_t>(sizeX) * static_cast<std::size_t>(sizeY);
    const auto tableBytes = static_cast<int64_t>(4 * columns);

    // The tables are read in place: nothing is allocated for them.
    const int64_t startTablePos = bodyStart + tailer.SpanStartOfs;
    if (Extent e = extentOf(file, startTablePos, tableBytes); e != Extent::Inside) {
        return codeFor(e);
    }
    const int64_t endTablePos = bodyStart + tailer.SpanEndOfs;
    if (Extent e = extentOf(file, endTablePos, tableBytes); e != Extent::Inside) {
        return codeFor(e);
    }
    const uint8_t* startTable = file.data() + startTablePos;
    const uint8_t* endTable = file.data() + endTablePos;

    if (!chargeDecoding(budget, sizeX, sizeY, sizeZ)) {
        return kVxlBadSpan;
    }
    int64_t first = 0, spanSize = 0;
    if (const uint8_t code = spanDataExtent(startTable, endTable, columns, first, spanSize);
        code != kVxlOk) {
        return code;
    }
    // The span data is read from where the end table ends, not from the
    // tailer's SpanDataOfs; byte k of it is span-data offset k.
    const int64_t spanPos = endTablePos + tableBytes;
    if (Extent e = extentOf(file, spanPos, spanSize); e != Extent::Inside) {
        return codeFor(e);
    }

    spans.sizeX = sizeX;
    spans.sizeY = sizeY;
    spans.sizeZ = sizeZ;
    spans.startTable = startTable;
    spans.endTable = endTable;
    spans.span = file.data() + spanPos;
    spans.spanSize = spanSize;
    spans.spanPos = spanPos;
    return kVxlOk;
}

uint8_t loadBody(VoxelSection& section, std::span<const uint8_t> file, int64_t headerPos,
                 int64_t bodyStart, int64_t tailerPos, GridBudget& budget) {
    // Any failure empties the grid; the tailer keeps what was read into it.
    auto fail = [&section](uint8_t code) {
        section.releaseGrid();
        return code;
    };
    SectionSpans spans;
    if (const uint8_t code = locateSectionSpans(file, headerPos, bodyStart, tailerPos, budget,
                                                section.Header, section.Tailer, spans);
        code != kVxlOk) {
        return fail(code);
    }
    section.allocateGrid(spans.sizeX, spans.sizeY, spans.sizeZ);
    for (int32_t y = 0; y < spans.sizeY; ++y) {
        for (int32_t x = 0; x < spans.sizeX; ++x) {
            uint32_t* const columnCells = section.Data.data() + section.cellIndex(x, y, 0);
            const auto store = [&](int32_t z, int32_t count, int64_t pairsAt) {
                uint32_t* cells = columnCells + z;
                const uint8_t* pairs = spans.span + pairsAt;
                for (int32_t k = 0; k < count; ++k, pairs += 2) {
                    cells[k] = kUsedBit | static_cast<uint32_t>(pairs[0]) << 8 | pairs[1];
                }
            };
            if (const uint8_t code = walkColumnSpans(spans, x, y, store); code != kVxlOk) {
                return fail(code);
            }
        }
    }
    section.createViews();
    return kVxlOk;
}
