#pragma once

// A section's span data as the reader finds it in a file's bytes, and the
// walk over one column's spans. The section decoder (LoadBody) and the
// normals patch (VxlNormalsPatch) both read sections through these two, so
// they accept and refuse the same bytes for the same reasons. Internal to the
// model.

#include "LittleEndian.h"
#include "VoxelRecords.h"
#include "VxlResult.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

// Returned for a span that runs past the top of its column; the document
// reports it as the "Err" failure.
inline constexpr uint8_t kVxlSpanPastTop = 0xFF;

// How many cells (with their views' pixels) the decoder may still allocate
// for the sections of one file.
// A file can reuse the same table bytes for any number of sections, so the
// grids are bounded by the file's size rather than by what the tailers claim.
struct GridBudget {
    uint64_t cellsLeft = 0;
    static GridBudget forFileSize(std::size_t fileSize);
};

// Where one section's tables and span data lie in the file, all checked to
// lie inside it. Column y * sizeX + x has entry 4 * column of each table; a
// table entry is an offset into the span data (byte k of span is offset k),
// -1 for a column without spans.
struct SectionSpans {
    int32_t sizeX = 0;
    int32_t sizeY = 0;
    int32_t sizeZ = 0;
    const uint8_t* startTable = nullptr;
    const uint8_t* endTable = nullptr;
    const uint8_t* span = nullptr;
    int64_t spanSize = 0; // bytes of span data, at least 1
    int64_t spanPos = 0;  // file offset of span-data offset 0
};

// Reads the section's tailer (at tailerPos) and header (at headerPos), then
// finds its tables (at bodyStart + the tailer's offsets) and its span data
// (right after the end table, not at SpanDataOfs; from the lowest used start
// entry to the end entry of the highest used column) and charges the
// section's grid to the budget. Returns kVxlOk, or the load result code of
// the first check that fails; header and tailer keep what was read into
// them. Never reads outside file.
uint8_t locateSectionSpans(std::span<const uint8_t> file, int64_t headerPos, int64_t bodyStart,
                           int64_t tailerPos, GridBudget& budget, SectionHeader& header,
                           SectionTailer& tailer, SectionSpans& spans);

// Walks the spans of column (x, y) from its start entry up to its end entry
// or the top of the column. Each span is a skip, a count, count (colour,
// normal) pairs and the count again; onRun(z, count, pairs) is called for
// every span that lies inside the column, with z its first cell and pairs
// the span-data offset of its first pair, before its closing count is
// checked. Returns kVxlOk (also for a column without entries) or the code of
// the first bad span: kVxlBadSpan for a span outside the span data,
// kVxlSpanPastTop, kVxlCountMismatch. Never reads outside the span data.
// stop becomes one past the last span-data offset read (the start entry for a
// column without entries).
template <class OnRun>
uint8_t walkColumnSpans(const SectionSpans& s, int32_t x, int32_t y, OnRun&& onRun, int64_t& stop) {
    const std::size_t column = static_cast<std::size_t>(y) * static_cast<std::size_t>(s.sizeX) +
                               static_cast<std::size_t>(x);
    const int64_t start = readInt32LE(s.startTable + 4 * column);
    const int64_t end = readInt32LE(s.endTable + 4 * column);
    int32_t z = 0;
    int64_t p = start;
    uint8_t code = kVxlOk;
    while (start != -1 && end != -1 && z < s.sizeZ && p <= end) {
        if (p < 0 || p + 1 >= s.spanSize) {
            code = kVxlBadSpan;
            break;
        }
        z += s.span[p];
        const int32_t count = s.span[p + 1];
        p += 2;
        if (z >= s.sizeZ) {
            break;
        }
        if (z + count > s.sizeZ) {
            code = kVxlSpanPastTop;
            break;
        }
        // The run's pairs and its closing count.
        if (p + 2 * static_cast<int64_t>(count) >= s.spanSize) {
            code = kVxlBadSpan;
            break;
        }
        onRun(z, count, p);
        z += count;
        p += 2 * static_cast<int64_t>(count);
        if (s.span[p] != count) {
            code = kVxlCountMismatch;
            break;
        }
        ++p;
    }
    stop = p;
    return code;
}

template <class OnRun>
uint8_t walkColumnSpans(const SectionSpans& s, int32_t x, int32_t y, OnRun&& onRun) {
    int64_t stop = 0;
    return walkColumnSpans(s, x, y, std::forward<OnRun>(onRun), stop);
}
