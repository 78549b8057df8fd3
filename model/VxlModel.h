#pragma once

#include "HugePages.h"
#include "VoxelRecords.h"
#include "VoxelSection.h"
#include "VxlResult.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VxlCellSource;
class VxlOutput;

// The whole content of a file, as VxlModel::LoadFromFile reads it. Throws
// IoError (with the system's reason) when the file cannot be opened or read,
// and for a file over 1 GiB, which no VXL file comes near.
HugePageBytes readVxlFileBytes(const std::string& fileName);

// A VXL document: the file header and the sections, in file order.
//
// Failures never end the program. A load or save returns a VxlResult whose
// ErrorCode and ErrorText are as given below, with DebugFailure set when the
// failure is one the user is shown as a "Debug:" box (every failure but a
// short file header); the running operation stops where it failed.
//
// Loading: a section that fails gives ErrorCode 1, 3, 5 or 6 and ErrorText
// "Could not read Voxel Section Tailer[n]" (n counted from 1); a span running
// past the top of its column gives ErrorText "Err" with ErrorCode 6. Sizes,
// counts and offsets are checked against the bytes present before anything
// is allocated for them: when the file cannot hold the header's NumSections,
// Sections grows one section at a time up to the one that fails. The grids of
// one file are bounded by its size; a file whose grids would exceed that
// bound fails with code 6.
//
// Saving: a short write gives ErrorCode 2 and the writer's text (also for the
// final rewrite of the file header) and stops; a short write inside a section's
// span data throws ShortWriteError.
class VxlModel {
public:
    VxlModel();
    ~VxlModel();
    VxlModel(const VxlModel&) = delete;
    VxlModel& operator=(const VxlModel&) = delete;

    bool Loaded = false;
    std::string FileName;
    VxlHeader Header;
    std::vector<std::unique_ptr<VoxelSection>> Sections;

    // Reads the file and decodes it. Throws IoError (with the system's reason)
    // when the file cannot be opened or read; the document then keeps its
    // sections, with Loaded false and FileName set.
    VxlResult loadFromFile(const std::string& fileName);
    // Decodes the bytes as the content of a file of that name.
    VxlResult loadFromBytes(const uint8_t* data, std::size_t size, const std::string& fileName);
    bool isLoaded() const { return Loaded; }

    // Writes the document through out and sets FileName. While not Loaded it
    // writes nothing, changes nothing and gives kVxlNotLoaded. Throws IoError
    // when out fails other than by a short write. With firstSectionCells the
    // first section's cells come from it rather than from its grid.
    VxlResult saveToFile(const std::string& fileName, VxlOutput& out,
                         VxlCellSource* firstSectionCells = nullptr);
};
