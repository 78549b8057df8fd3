#pragma once

// What an imported project keeps of the files it came from beside its
// sections: the VXL file's header as read (magic, palette count, remap range
// and palette: the exports write them back) and the motion file's name field
// as read. Each section's own motion name field travels with its import data
// (ImportedSection::MotionField). A project made in Kvadrel has none of this,
// and its file stays as it was.
//
// Stored after the project file's extension (ImportExtension.h), where a
// reader that does not know it ignores it; present only when the extension
// is. Layout (little-endian):
//
//   offset  size  field
//        0     4  Tag       "KVFI"
//        4     2  Version   1
//        6     2  Sections  S: the motion name fields that follow
//        8     4  Length    L = 819 + 17 S: the bytes after this 16-byte head
//       12     4  Checksum  CRC-32 of those L bytes
//       16   802  the VXL file header as read
//      818     1  1 when the model came with a motion file, else 0
//      819    16  the motion file's name field (zero without one)
//      835   17S  per section of the project, in order: 1 when the section
//                 keeps a motion name field, else 0; then that field (zero
//                 without one)

#include "HvaFile.h"
#include "ImportExtension.h"

#include <VoxelRecords.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr char kImportedFileTag[4] = {'K', 'V', 'F', 'I'};
inline constexpr uint16_t kImportedFileVersion = 1;
inline constexpr std::size_t kImportedFileFixed = kVoxelHeaderSize + 1 + kHvaNameSize;
inline constexpr std::size_t kMotionFieldRecord = 1 + kHvaNameSize;

struct ImportedFile {
    std::array<uint8_t, kVoxelHeaderSize> Header{}; // the VXL file header, as read
    std::optional<HvaName> MotionName;              // the motion file's name field
    friend bool operator==(const ImportedFile&, const ImportedFile&) = default;
};

// The file header and motion name of a model as read.
ImportedFile importedFileOf(const VxlHeader& header, const HvaContents* motion);

// Puts the kept header's magic, palette count, remap range and palette on
// header; its section and tailer counts too when the header counts as many
// sections as the kept one (the writer works out the body size).
void applyImportedHeader(const ImportedFile& file, VxlHeader& header);

// The block's bytes for file and the motion name fields of the sections in
// order (nothing kept: a section made in Kvadrel or imported without one).
std::vector<uint8_t> writeImportedFile(const ImportedFile& file,
                                       std::span<const std::optional<HvaName>> sectionFields);

struct ImportedFileRead {
    std::optional<ImportedFile> File;
    std::vector<std::optional<HvaName>> SectionFields;
    // Why a block that was there was dropped (a sentence), else empty.
    std::string Dropped;
};

// The bytes the block at the start of head says it takes (its 16-byte head
// and L), from the head alone; 0 when head does not start with its tag.
uint64_t importedFileSize(std::span<const uint8_t> head);

// Reads the block at the start of bytes (the bytes after the extension);
// nothing when they do not start with its tag.
ImportedFileRead readImportedFile(std::span<const uint8_t> bytes);
