#pragma once

// Version 2 of the project file's extension (ImportExtension.h): a project
// of several sections, or of one section whose name, tailer or motion frames
// a plain project cannot hold. The head is the extension's 16 bytes with
// Version 2 and Sections S (1..kMaxSections); the L bytes after it hold:
//
//   offset  size  field
//        0     4  Frames F    frames of the motion file (0: none)
//        4     2  Current     the current section, 0..S-1
//        6     2  zero
//        8        S section records, back to back
//
// Section record:
//        0     4  Size        R: the bytes of the record after this field
//        4    28  Header      the section header (name, number, two spares)
//       32    92  Tailer      the section tailer (scale, transform, bounds,
//                             sizes 1..255, normals type; span offsets 0)
//      124     4  Cubes C     0 for the first section, whose cube list is the
//                             project's own (before the three size bytes,
//                             which equal its sizes)
//      128   28C  the cubes, as the project file stores cubes, inside the
//                             section's sizes
//   128 + 28C  4  Import I    bytes of the import record that follows (0: the
//                             section was not imported)
//   132 + 28C  I  a version-1 section record after its size field: the
//                             imported records, used bits and cells
//   ...      48F  the section's transform in each frame: 12 singles, three
//                             rows of four (rotation | translation)
//
// R is exactly 128 + 28C + 4 + I + 48F. A reader that knows only version 1
// drops the extension and opens the first section's cubes.

#include "ImportExtension.h"
#include "ProjectSection.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr std::size_t kSectionsBodyHead = 8;     // frames, current, zero
inline constexpr std::size_t kSectionRecordFixed = 124; // header 28, tailer 92, cube count 4

// The extension's bytes for the sections, in order. Every section holds
// frames transforms in Motion (or none when frames is 0); the first
// section's cubes are not written (the project file holds them).
std::vector<uint8_t> writeSectionsExtension(std::span<const ProjectSection> sections,
                                            uint32_t frames, int32_t current);

// Reads count section records from the checked bytes after the head into
// read (Stored, Frames, Current; Sections takes the first section's import
// data). Returns why the bytes do not make them, a phrase that follows "The
// import data after the cube list", or empty.
std::string readSectionsRecords(std::span<const uint8_t> records, uint16_t count,
                                ImportExtensionRead& read);
