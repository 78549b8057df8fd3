#pragma once

// MagicaVoxel's model file "*.vox"; every number
// little-endian:
//
//   offset  size  field
//        0     4  "VOX "
//        4     4  version, int32 (150 and 200 are written)
//        8        the chunk MAIN, whose children are every other chunk
//
// A chunk:
//
//   offset  size  field
//        0     4  id, four characters
//        4     4  N, int32: bytes of its content
//        8     4  M, int32: bytes of its children
//       12     N  content
//   12 + N     M  child chunks, one after the other
//
// The chunks read (others are skipped by their sizes):
//   PACK  int32 number of models (older files; the SIZE chunks count)
//   SIZE  int32 x, y, z: one model's size, z up; its XYZI follows it
//   XYZI  int32 n, then n voxels of four bytes: x, y, z, colour index 1..255
//   RGBA  256 entries of r, g, b, a: colour index i is entry i - 1
//   nTRN  int32 node, DICT, int32 child node, int32 -1, int32 layer,
//         int32 frames, then a DICT per frame ("_t" "x y z", "_r" a turn byte)
//   nGRP  int32 node, DICT, int32 n, n int32 child nodes
//   nSHP  int32 node, DICT, int32 n, n times (int32 model, DICT)
//   LAYR  int32 layer, DICT, int32 -1
// A DICT is an int32 count of pairs of STRINGs; a STRING an int32 length and
// its bytes. The scene starts at node 0, a transform.
//
// A turn byte: bits 0-1 the column of row 0's non-zero entry, bits 2-3 that
// of row 1 (row 2 takes the column left), bits 4, 5, 6 set when the entry of
// row 0, 1, 2 is -1 rather than 1.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr std::size_t kVoxFileHeaderSize = 8;   // "VOX " + version
inline constexpr std::size_t kVoxChunkHeaderSize = 12; // id + content size + children size
inline constexpr std::size_t kVoxVoxelSize = 4;        // x, y, z, colour
inline constexpr std::size_t kVoxPaletteEntries = 256;
inline constexpr std::size_t kVoxPaletteSize = kVoxPaletteEntries * 4; // r, g, b, a
// The largest model a section holds on each axis (MagicaVoxel draws up to 256).
inline constexpr int32_t kVoxMaxModelSize = 255;
// As many models as a project holds sections.
inline constexpr std::size_t kVoxMaxModels = 64;
// The most models the reader takes from one file: a scene of more models
// than a project holds sections can still be flattened into one.
inline constexpr std::size_t kVoxMaxFileModels = 4096;
// The version the writer writes: the oldest with a scene.
inline constexpr int32_t kVoxWrittenVersion = 150;

struct VoxColour {
    uint8_t R = 0, G = 0, B = 0, A = 255;
    friend bool operator==(const VoxColour&, const VoxColour&) = default;
};
// Entry i - 1 is the colour of index i (1..255); the last entry is unused.
using VoxPalette = std::array<VoxColour, kVoxPaletteEntries>;

// The palette MagicaVoxel uses for a file without an RGBA chunk.
const VoxPalette& voxDefaultPalette();

struct VoxVoxel {
    uint8_t X = 0, Y = 0, Z = 0;
    uint8_t Colour = 1; // 1..255
    friend bool operator==(const VoxVoxel&, const VoxVoxel&) = default;
};

// A turn of the scene: rows of a matrix whose entries are 0, 1 or -1, one
// non-zero entry in each row and column.
using VoxTurn = std::array<std::array<int32_t, 3>, 3>;
inline constexpr VoxTurn kVoxNoTurn{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// Where the scene puts a model: its voxel v stands at
//   Turn * (v - Size / 2) + Translation
// (Size / 2 rounded down on each axis), the transforms above it composed.
struct VoxPlace {
    VoxTurn Turn = kVoxNoTurn;
    std::array<int32_t, 3> Translation{};
    friend bool operator==(const VoxPlace&, const VoxPlace&) = default;
};

// The turn byte of a turn; nothing when it is not a turn.
std::optional<uint8_t> voxTurnByte(const VoxTurn& turn);
// The turn of a byte; nothing when the byte names a column twice or column 3.
std::optional<VoxTurn> voxTurnOf(uint8_t byte);

struct VoxModel {
    std::array<int32_t, 3> Size{}; // 1..kVoxMaxModelSize each
    std::vector<VoxVoxel> Voxels;  // in file order; a later voxel at the same place wins
    std::string Name;              // the "_name" of the transform above its shape, or empty
    VoxPlace Place;                // its first shape's place in the scene
};

// One placement of a model in the scene: a shape showing it, the name of
// the transform above that shape and the place the transforms above it
// compose.
struct VoxPlacement {
    std::size_t Model = 0; // index into VoxContents::Models
    std::string Name;      // the transform's "_name", or empty
    VoxPlace Place;
    friend bool operator==(const VoxPlacement&, const VoxPlacement&) = default;
};

struct VoxContents {
    int32_t Version = kVoxWrittenVersion;
    std::vector<VoxModel> Models;      // in file order
    // Every placement in scene order (depth first, children in order), then
    // each model no shape shows once at its own place. The writer writes
    // one placement per model, from the models' Name and Place.
    std::vector<VoxPlacement> Placements;
    std::optional<VoxPalette> Palette; // the RGBA chunk; nothing when the file has none
};
