#pragma once

// The import data of a project: what it remembers of each VXL section it was
// imported from. It is stored after the project file's three size bytes, so
// a reader that stops there still reads the cube list; a project without
// import data has no extension and stays 7 + 28 N bytes.
//
// Layout (little-endian), from the first byte after ZSize:
//
//   offset  size  field
//        0     4  Tag          "KVIM"
//        4     2  Version      1
//        6     2  Sections     S, 1 or more
//        8     4  Length       L: the bytes of the records that follow the
//                              16-byte head
//       12     4  Checksum     CRC-32 (the zlib one) of those L bytes
//       16     L  S section records, back to back
//
// Section record:
//        0     4  Size         R: the bytes of the record after this field
//        4    28  Header       the section header as the file had it (name,
//                              number, two spares)
//       32    92  Tailer       the section tailer as the file had it (scale,
//                              transform, bounds, sizes, normals type; the
//                              span offsets mean nothing here)
//      124     4  Cells        C: the number of used cells
//      128     B  Used bits    one bit per cell of the tailer's X x Y x Z grid
//                              in cell order ((x * Y + y) * Z + z), bit
//                              i % 8 of byte i / 8; B = ceil(X Y Z / 8)
//  128 + B    2C  Colours      colour and normal of each used cell, in order
//
// Version 2 (SectionsExtension.h) has the same head and stores every section
// of a project of several sections, each with its records, cube list, import
// data and motion frames. A later version may add fields after a record's
// cells (R covers them) or records of other kinds; a reader refuses versions
// it does not know rather than guess. Anything after the L bytes is ignored.

#include "ImportedCells.h"
#include "ProjectSection.h"

#include <VoxelRecords.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr char kImportTag[4] = {'K', 'V', 'I', 'M'};
inline constexpr uint16_t kImportVersion = 1;
inline constexpr uint16_t kSectionsVersion = 2;
inline constexpr std::size_t kImportHeadSize = 16;     // tag, version, sections, length, checksum
inline constexpr std::size_t kImportRecordFixed = 124; // header 28, tailer 92, cell count 4
// Sections a project may remember; far more than a VXL file holds in practice.
inline constexpr std::size_t kMaxImportSections = 255;

// One imported section: its records as the file had them and its cells.
struct ImportedSection {
    SectionHeader Header;
    SectionTailer Tailer;
    ImportedCells Cells; // sizes equal the tailer's
    // The section's name field in the motion file, as read; kept in the
    // project file's ImportedFile block, not in the records below.
    std::optional<std::array<char, 16>> MotionField;
    // The name, up to the first zero byte.
    std::string name() const;
};

// The extension's bytes; none for no sections.
std::vector<uint8_t> writeImportExtension(std::span<const ImportedSection> sections);

// What the bytes after ZSize held.
struct ImportExtensionRead {
    std::vector<ImportedSection> Sections;
    // Empty when the bytes were read or hold no import data at all (no bytes,
    // or bytes that do not start with the tag). Otherwise why the data was
    // dropped, a sentence naming what was lost; Sections is then empty.
    std::string Dropped;
    // Version 2: every section of the project, in order (the first one's cube
    // list is empty: its list is the project's own), the frames of the
    // motion file and the current section. Sections then holds the first
    // section's import data, if it has any.
    std::vector<ProjectSection> Stored;
    uint32_t Frames = 0;
    int32_t Current = 0;
};

// Reads the import data from the bytes that follow a project's ZSize.
ImportExtensionRead readImportExtension(std::span<const uint8_t> trailing);

// The number of bytes the extension at the start of trailing says it takes
// (head and records), read from its head alone; 0 when trailing does not
// start with a head (too short, or another tag).
uint64_t importExtensionSize(std::span<const uint8_t> trailing);

// A version-1 section record: appended with its size field in front, and
// read from its bytes after the size field (nothing when they do not make
// one).
void appendImportRecord(std::vector<uint8_t>& out, const ImportedSection& section);
std::optional<ImportedSection> readImportRecord(std::span<const uint8_t> record);

// The 16-byte head followed by the records.
std::vector<uint8_t> importExtensionWithHead(uint16_t version, std::size_t sections,
                                             std::span<const uint8_t> records);

// The CRC-32 of zlib and PNG (reflected polynomial 0xEDB88320).
uint32_t crc32Of(std::span<const uint8_t> bytes);
