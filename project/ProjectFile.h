#pragma once

// The project file "*.svxl" (little-endian, no header or version):
//
//   offset          size  field
//        0             4  Count, signed: number of cubes N
//   4 + 28 (i - 1)    28  cube i, i = 1..N, in list order:
//                           0 X1, 4 Y1, 8 Z1, 12 X2, 16 Y2, 20 Z2 (signed 32-bit),
//                           24 Colour, 25 Draw, 26 two reserved bytes
//   4 + 28 N           1  XSize
//   5 + 28 N           1  YSize
//   6 + 28 N           1  ZSize
//
// The file is 7 + 28 N bytes. A project imported from a VXL file carries its
// import data after ZSize (ImportExtension.h), and a project of several
// sections all of them (SectionsExtension.h): the cubes and sizes above are
// then its first section's; any other bytes there are ignored.

#include "Cube.h"
#include "ImportExtension.h"
#include "ImportedFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr std::size_t kProjectCountSize = 4;
inline constexpr std::size_t kCubeRecordSize = 28; // 6 * 4 + 1 + 1 + 2
inline constexpr std::size_t kProjectSizesSize = 3;

// A project as read: the cube list, the grid size and the import data.
struct ProjectFileContents {
    CubeList Project;
    uint8_t XSize = 0;
    uint8_t YSize = 0;
    uint8_t ZSize = 0;
    // The sections the project was imported from (none for a project built
    // from scratch); the first is the one its cubes build.
    std::vector<ImportedSection> Imported;
    // Why import data after ZSize was dropped (a sentence), or empty.
    std::string DroppedImport;
    // Every section in order when the extension stores them (version 2),
    // else empty: the first section's cube list is then empty (it is
    // Project) and Imported holds the first section's import data. The
    // frames of the motion file each section holds, and the current section.
    std::vector<ProjectSection> Sections;
    uint32_t Frames = 0;
    int32_t Current = 0;
    // The imported file's header and motion name (ImportedFile.h); none for
    // a project made in Kvadrel.
    std::optional<ImportedFile> File;
    // Whether any section was imported.
    bool isImported() const;
};

// Reads and checks the whole file before anything is trusted: Count within
// 0..what the bytes hold, sizes 1..255, every cube inside the grid. On
// failure returns false and sets error to a sentence naming the cause;
// contents is then untouched. Damaged import data does not fail the read:
// it is dropped and DroppedImport says so; so is import data whose first
// section does not have the grid's size.
bool readProjectFile(const uint8_t* data, std::size_t size, ProjectFileContents& contents,
                     std::string& error);

// The bytes of a project: the number of cubes, the cubes in list order exactly
// as held, the sizes, then the import data of the sections given (nothing for
// none).
std::vector<uint8_t> writeProjectFile(const CubeList& project, uint8_t xSize, uint8_t ySize,
                                      uint8_t zSize,
                                      std::span<const ImportedSection> imported = {});

// One cube from its 28 bytes.
Cube readCubeRecord(const uint8_t* bytes);

// The bytes of the project the contents describe: the file above with the
// sections' extension when contents.Sections holds them, else with the
// import data of contents.Imported; then contents.File's block, if any.
std::vector<uint8_t> projectFileBytes(const ProjectFileContents& contents);

// The ImportedFile block for file and the sections' import data in order
// (their motion name fields); nothing without file.
std::vector<uint8_t> importedFileBlock(const std::optional<ImportedFile>& file,
                                       std::span<const ImportedSection* const> sections);
