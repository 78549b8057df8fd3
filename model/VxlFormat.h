#pragma once

class VxlCellSource;

// The VXL reader's and writer's per-section halves, shared by TVoxel and its
// tests. Internal to the model.

#include "VoxelSection.h"

#include <cstddef>
#include <cstdint>
#include <span>

class VxlOutput;

// Returned by LoadBody for a span that runs past the top of its column; the
// document reports it as the "Err" failure.
inline constexpr uint8_t kVxlSpanPastTop = 0xFF;

// How many cells (with their views' pixels) the decoder may still allocate
// for the sections of one file.
// A file can reuse the same table bytes for any number of sections, so the
// grids are bounded by the file's size rather than by what the tailers claim.
struct GridBudget {
    uint64_t cellsLeft = 0;
    static GridBudget forFileSize(std::size_t fileSize);
};

// Decodes one section from the whole file's bytes: the tailer at tailerPos,
// the header at headerPos, the tables at bodyStart + the tailer's offsets and
// the span data right after the end table. Returns a load result code (or
// kVxlSpanPastTop). On success the grid holds the decoded cells and the views
// are rebuilt; on failure the grid is released and the views are left alone.
// Never reads outside file.
uint8_t LoadBody(TVoxelSection& section, std::span<const uint8_t> file, int64_t headerPos,
                 int64_t bodyStart, int64_t tailerPos, GridBudget& budget);

// Encodes the section's grid as its span body. The output stands right after
// the section's two zero-filled tables; on return it stands after the span
// data, the tables hold the column entries, and the tailer's three offsets
// hold absolute positions (the caller makes them relative to the body start).
// Cells outside the allocated grid count as empty. With a source the cells
// come from it instead of the grid. Throws ShortWriteError when the output
// takes fewer bytes than given.
void SaveBody(TVoxelSection& section, VxlOutput& out, int sectionNumber,
              VxlCellSource* source = nullptr);
