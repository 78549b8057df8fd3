/*
 * Stores the used cells of a voxel grid as one bit mask per column plus a packed list of colour
 * and normal pairs. fromSection and fromBits fill the masks and pairs, then call countColumns,
 * which derives the per-column offsets that at needs to find a pair. All of it depends on one cell
 * order, x then y then z with z fastest, shared by masks, pairs and the bit string of usedBits.
 */
#include "ImportedCells.h"

#include <VoxelSection.h>

#include <bit>

namespace {

bool sizesValid(const std::array<int, 3>& sizes) {
    for (int size : sizes)
        if (size < 1 || size > 255)
            return false;
    return true;
}

std::size_t cellCount(const std::array<int, 3>& sizes) {
    return static_cast<std::size_t>(sizes[0]) * static_cast<std::size_t>(sizes[1]) *
           static_cast<std::size_t>(sizes[2]);
}

} // namespace

std::size_t usedBitBytes(const std::array<int, 3>& sizes) {
    // Rounds up to whole bytes: 12 cells give (12 + 7) / 8 = 2.
    return (cellCount(sizes) + 7) / 8;
}

// Makes m_first a running total of the used cells in earlier columns. It must run again whenever
// m_used changes, or at reads the wrong pairs.
void ImportedCells::countColumns() {
    m_first.assign(m_used.size(), 0);
    uint32_t total = 0;
    for (std::size_t c = 0; c < m_used.size(); ++c) {
        m_first[c] = total;
        for (uint64_t word : m_used[c])
            total += static_cast<uint32_t>(std::popcount(word));
    }
}

ImportedCells ImportedCells::fromSection(const VoxelSection& section) {
    ImportedCells cells;
    // Set before the loop because column() multiplies by m_sizes[1].
    cells.m_sizes = {section.gridX(), section.gridY(), section.gridZ()};
    cells.m_used = section.usedMasks();
    for (int x = 0; x < section.gridX(); ++x)
        for (int y = 0; y < section.gridY(); ++y) {
            const ColumnMask& mask = cells.m_used[cells.column(x, y)];
            for (int z = nextSet(mask, 0); z < section.gridZ(); z = nextSet(mask, z + 1)) {
                const uint32_t cell = section.cell(x, y, z);
                // The cell value holds the colour in bits 8 to 15 and the normal in the low byte.
                cells.m_values.push_back(static_cast<uint8_t>(cell >> 8));
                cells.m_values.push_back(static_cast<uint8_t>(cell));
            }
        }
    cells.countColumns();
    return cells;
}

std::optional<ImportedCells> ImportedCells::fromBits(std::array<int, 3> sizes,
                                                     std::span<const uint8_t> usedBits,
                                                     std::span<const uint8_t> colourNormalPairs) {
    if (!sizesValid(sizes) || usedBits.size() != usedBitBytes(sizes))
        return std::nullopt;
    const std::size_t cells = cellCount(sizes);
    // Bits past the last cell would be cells that do not exist.
    if (cells % 8 != 0 && (usedBits.back() >> (cells % 8)) != 0)
        return std::nullopt;
    ImportedCells imported;
    imported.m_sizes = sizes;
    imported.m_used.assign(static_cast<std::size_t>(sizes[0]) * static_cast<std::size_t>(sizes[1]),
                           ColumnMask{});
    std::size_t used = 0;
    for (std::size_t i = 0; i < cells; ++i) {
        if (!((usedBits[i / 8] >> (i % 8)) & 1u))
            continue;
        // Splits the cell number into z and column. In a 2 x 2 x 3 grid, cell 7 has z = 7 % 3 = 1
        // and column 7 / 3 = 2, which is x 1, y 0.
        const std::size_t z = i % static_cast<std::size_t>(sizes[2]);
        imported.m_used[i / static_cast<std::size_t>(sizes[2])][z / 64] |= uint64_t{1} << (z % 64);
        ++used;
    }
    if (colourNormalPairs.size() != 2 * used)
        return std::nullopt;
    imported.m_values.assign(colourNormalPairs.begin(), colourNormalPairs.end());
    imported.countColumns();
    return imported;
}

std::optional<ImportedCell> ImportedCells::at(int x, int y, int z) const {
    if (x < 0 || y < 0 || z < 0 || x >= m_sizes[0] || y >= m_sizes[1] || z >= m_sizes[2])
        return std::nullopt;
    const std::size_t c = column(x, y);
    const ColumnMask& mask = m_used[c];
    const auto word = static_cast<std::size_t>(z / 64);
    const uint64_t bit = uint64_t{1} << (z % 64);
    if (!(mask[word] & bit))
        return std::nullopt;
    // The pair's place is the number of used cells before this one: earlier columns, lower words
    // of this mask, then lower bits of this word. In a column using z 3, 70 and 71, cell 71 lies
    // in word 1 and gets m_first + 1 + 1.
    std::size_t place = m_first[c];
    for (std::size_t w = 0; w < word; ++w)
        place += static_cast<std::size_t>(std::popcount(mask[w]));
    place += static_cast<std::size_t>(std::popcount(mask[word] & (bit - 1)));
    return ImportedCell{m_values[2 * place], m_values[2 * place + 1]};
}

std::vector<uint8_t> ImportedCells::usedBits() const {
    std::vector<uint8_t> bits(usedBitBytes(m_sizes), 0);
    // Counts on through empty cells and from column to column, so that bit i means the same cell
    // as in fromBits.
    std::size_t i = 0;
    for (const ColumnMask& mask : m_used)
        for (int z = 0; z < m_sizes[2]; ++z, ++i)
            if ((mask[static_cast<std::size_t>(z / 64)] >> (z % 64)) & 1u)
                bits[i / 8] = static_cast<uint8_t>(bits[i / 8] | 1u << (i % 8));
    return bits;
}
