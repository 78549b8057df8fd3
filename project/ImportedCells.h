#pragma once

// The used cells of an imported VXL section with the colour and normal each
// had in the file, kept beside the project so that an export can give the
// cells the user has not repainted their own normals back.
//
// Held compactly: per (x, y) column a mask of its used z, and the cells'
// colour and normal bytes column after column, z upward, in the grid's cell
// order ([x][y][z], z fastest), so a 255^3 section of one colour takes
// two bytes a cell.

#include <ColumnMask.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class VoxelSection;

struct ImportedCell {
    uint8_t Colour = 0;
    uint8_t Normal = 0;
};

class ImportedCells {
public:
    ImportedCells() = default;
    // Every used cell of the section's allocated grid.
    static ImportedCells fromSection(const VoxelSection& section);
    // From the used bits in cell order (bit i % 8 of byte i / 8 for cell i)
    // and the used cells' colour and normal pairs in that order. Nothing when
    // the bytes do not match the sizes (1..255) or the number of set bits.
    static std::optional<ImportedCells> fromBits(std::array<int, 3> sizes,
                                                 std::span<const uint8_t> usedBits,
                                                 std::span<const uint8_t> colourNormalPairs);

    const std::array<int, 3>& sizes() const { return m_sizes; }
    std::size_t count() const { return m_values.size() / 2; }
    // The cell as imported; nothing for a cell that was empty or lies outside.
    std::optional<ImportedCell> at(int x, int y, int z) const;

    // The bytes fromBits takes.
    std::vector<uint8_t> usedBits() const;
    std::span<const uint8_t> colourNormalPairs() const { return m_values; }

    friend bool operator==(const ImportedCells&, const ImportedCells&) = default;

private:
    std::size_t column(int x, int y) const {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(m_sizes[1]) +
               static_cast<std::size_t>(y);
    }
    void countColumns();

    std::array<int, 3> m_sizes{};
    std::vector<ColumnMask> m_used; // per column
    std::vector<uint32_t> m_first;  // per column: its first cell's place in m_values / 2
    std::vector<uint8_t> m_values;  // colour, normal per used cell
};

// Number of bytes of used bits for a grid of those sizes.
std::size_t usedBitBytes(const std::array<int, 3>& sizes);
