#pragma once

// The normal tables of the two games. A used cell's normal byte is an index
// into the table its section's tailer names (NormalsType): each entry is a
// unit vector in the axes of the voxel grid (x, y, z of the section's cells;
// z points up), and the game lights the cell as if its surface faced that way.

#include <cstdint>
#include <span>

struct NormalVector {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
};

// Tailer NormalsType values that have a table.
inline constexpr uint8_t kNormalsTypeTiberianSun = 2;
inline constexpr uint8_t kNormalsTypeRedAlert2 = 4;

// Tiberian Sun: 36 entries, index 0..35.
std::span<const NormalVector> tiberianSunNormals();
// Red Alert 2: 244 entries, index 0..243.
std::span<const NormalVector> redAlert2Normals();
// The table of a tailer's NormalsType; empty for a type other than 2 or 4.
std::span<const NormalVector> normalTableFor(uint8_t normalsType);
