#pragma once

// A VXL file with no used cell, exactly as the writer gives it for a document
// whose every section is empty (a model whose every cell was erased). Engines
// read such a file, but VxlModel refuses it ("Could not read Voxel Section
// Tailer[1]": no column is used), as the editor's loader must. Tools that only
// describe a file recognise it here instead; the reader stays as strict as it
// is.

#include "VoxelRecords.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct EmptyVxlModel {
    VxlHeader Header;
    std::vector<SectionHeader> SectionHeaders; // one per section, in file order
    std::vector<SectionTailer> Tailers;        // one per section, in file order
};

// The records of file when it is exactly the writer's output for sections
// without a used cell, nothing when it is anything else. That output is: at
// least one section, each of sizes 1..255 on every axis; the section headers
// right after the file header; the sections' bodies back to back from the
// body start, each only its start table and end table (4 bytes per column,
// every entry -1) with no span data, the tailer's three offsets pointing at
// the start table, the end table and the byte after it; the tailers right
// after the bodies; BodySize the bodies' total; no byte after the last tailer.
std::optional<EmptyVxlModel> readEmptyVxlModel(std::span<const uint8_t> file);
