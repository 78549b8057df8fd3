#pragma once

class VxlCellSource;

// The VXL reader's and writer's per-section halves, shared by VxlModel and its
// tests. Internal to the model.

#include "VoxelSection.h"
#include "VxlResult.h"
#include "VxlSectionSpans.h"

#include <cstddef>
#include <cstdint>
#include <span>

class VxlOutput;

// Where the records of section n (counted from 0) of a file with this header
// stand: its header after the file header, the bodies area after all section
// headers, its tailer after the bodies area (BodySize bytes) and the tailers
// before it. The header's NumSections counts, 0 when negative.
struct SectionPlace {
    int64_t headerPos = 0;
    int64_t bodyStart = 0;
    int64_t tailerPos = 0;
};
int64_t claimedSectionCount(const VxlHeader& header);
SectionPlace sectionPlace(const VxlHeader& header, int64_t n);

// The document's result when section number (counted from 1) fails with a
// load result code other than kVxlOk.
VxlResult sectionLoadFailure(uint8_t code, int64_t number);

// Decodes one section from the whole file's bytes: the tailer at tailerPos,
// the header at headerPos, the tables at bodyStart + the tailer's offsets and
// the span data right after the end table. Returns a load result code (or
// kVxlSpanPastTop). On success the grid holds the decoded cells and the views
// are rebuilt; on failure the grid is released and the views are left alone.
// Never reads outside file.
uint8_t loadBody(VoxelSection& section, std::span<const uint8_t> file, int64_t headerPos,
                 int64_t bodyStart, int64_t tailerPos, GridBudget& budget);

// Encodes the section's grid as its span body. The output stands right after
// the section's two zero-filled tables; on return it stands after the span
// data, the tables hold the column entries, and the tailer's three offsets
// hold absolute positions (the caller makes them relative to the body start).
// Cells outside the allocated grid count as empty. With a source the cells
// come from it instead of the grid. Throws ShortWriteError when the output
// takes fewer bytes than given.
void saveBody(VoxelSection& section, VxlOutput& out, int sectionNumber,
              VxlCellSource* source = nullptr);
