#pragma once

// The fixed-size records of a VXL file. Everything on disk is little-endian,
// reals are IEEE single precision, and there is no padding between fields:
// records are read and written field by field, never as whole structs.
//
// VxlHeader (802 bytes, at file offset 0)
//   offset size  field
//        0   16  Magic         "Voxel Animation" and a zero byte; carried through
//       16    4  NumPalettes   carried through
//       20    4  NumSections   number of sections N
//       24    4  NumTailers    carried through (the reader takes N tailers)
//       28    4  BodySize      size of the section-bodies area
//       32    1  RemapStart    carried through
//       33    1  RemapEnd      carried through
//       34  768  FilePalette   256 x (red, green, blue); carried through
//
// SectionHeader (28 bytes, one per section after the file header)
//        0   16  Name          zero-terminated; all 16 bytes carried through
//       16    4  Number
//       20    4  Spare1
//       24    4  Spare2
//
// SectionTailer (92 bytes, one per section after the bodies)
//        0    4  SpanStartOfs  relative to the start of the bodies area
//        4    4  SpanEndOfs    relative to the start of the bodies area
//        8    4  SpanDataOfs   relative to the start of the bodies area
//       12    4  Scale
//       16   48  Transform     3 rows of 4 reals, row by row
//       64   12  MinBounds     X, Y, Z
//       76   12  MaxBounds     X, Y, Z
//       88    1  XSize
//       89    1  YSize
//       90    1  ZSize
//       91    1  NormalsType   2 = Tiberian Sun, 4 = Red Alert 2

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kVoxelHeaderSize = 802;  // 16 + 4 * 4 + 2 + 768
inline constexpr std::size_t kSectionHeaderSize = 28; // 16 + 3 * 4
inline constexpr std::size_t kSectionTailerSize = 92; // 3 * 4 + 4 + 48 + 12 + 12 + 4
inline constexpr std::size_t kFilePaletteOffset = 34; // after the magic, counters and remap
inline constexpr std::size_t kBodySizeOffset = 28;    // where the writer patches BodySize
inline constexpr std::size_t kNormalsTypeOffset = 91; // in the tailer, after the sizes

struct VxlHeader {
    char Magic[16] = {};
    int32_t NumPalettes = 0;
    int32_t NumSections = 0;
    int32_t NumTailers = 0;
    int32_t BodySize = 0;
    uint8_t RemapStart = 0;
    uint8_t RemapEnd = 0;
    uint8_t FilePalette[256][3] = {};
};

struct SectionHeader {
    char Name[16] = {};
    int32_t Number = 0;
    int32_t Spare1 = 0;
    int32_t Spare2 = 0;
};

struct SectionTailer {
    int32_t SpanStartOfs = 0;
    int32_t SpanEndOfs = 0;
    int32_t SpanDataOfs = 0;
    float Scale = 0.0f;
    float Transform[3][4] = {};
    float MinBounds[3] = {};
    float MaxBounds[3] = {};
    uint8_t XSize = 0;
    uint8_t YSize = 0;
    uint8_t ZSize = 0;
    uint8_t NormalsType = 0;
};

// Decoding from and encoding into exactly the record's size in bytes.
// Reals are moved as their bit patterns, so every byte survives a round trip.
void readVoxelHeader(const uint8_t* bytes, VxlHeader& header);
void writeVoxelHeader(const VxlHeader& header, uint8_t* bytes);
void readSectionHeader(const uint8_t* bytes, SectionHeader& header);
void writeSectionHeader(const SectionHeader& header, uint8_t* bytes);
void readSectionTailer(const uint8_t* bytes, SectionTailer& tailer);
void writeSectionTailer(const SectionTailer& tailer, uint8_t* bytes);
