/*
 * Supplies the default palette and converts scene turns between their matrix form and the packed
 * byte. The two conversions undo each other: both refuse a column used twice, and a byte that
 * voxTurnOf accepts comes back the same from voxTurnByte as long as bit 7, which neither uses, is
 * clear.
 */
#include "VoxFormat.h"

namespace {

// MagicaVoxel's default palette: index 1 onward a 6 x 6 x 6 cube of the
// levels FF, CC, 99, 66, 33, 00 (red slowest, blue fastest) without its
// black corner, then ramps of blue, green, red and grey through the levels
// EE, DD, BB, AA, 88, 77, 55, 44, 22, 11 between them.
VoxPalette makeDefaultPalette() {
    VoxPalette palette{};
    std::size_t entry = 0; // entry 0 is colour index 1
    for (int r = 5; r >= 0; --r)
        for (int g = 5; g >= 0; --g)
            for (int b = 5; b >= 0; --b) {
                if (r == 0 && g == 0 && b == 0)
                    continue;
                palette[entry++] =
                    VoxColour{uint8_t(r * 0x33), uint8_t(g * 0x33), uint8_t(b * 0x33), 255};
            }
    constexpr uint8_t kRamp[] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
    for (int channel = 0; channel < 4; ++channel)
        for (uint8_t level : kRamp) {
            VoxColour colour{0, 0, 0, 255};
            if (channel == 0 || channel == 3)
                colour.B = level;
            if (channel == 1 || channel == 3)
                colour.G = level;
            if (channel == 2 || channel == 3)
                colour.R = level;
            palette[entry++] = colour;
        }
    // The cube gave 215 colours and the four ramps 10 each, so entry is 255 here.
    palette[entry] = VoxColour{0, 0, 0, 0}; // the unused last entry
    return palette;
}

} // namespace

const VoxPalette& voxDefaultPalette() {
    static const VoxPalette palette = makeDefaultPalette();
    return palette;
}

std::optional<uint8_t> voxTurnByte(const VoxTurn& turn) {
    std::array<int, 3> column{};
    unsigned byte = 0;
    bool seen[3] = {false, false, false};
    for (std::size_t row = 0; row < 3; ++row) {
        int found = -1;
        for (std::size_t c = 0; c < 3; ++c) {
            const int32_t value = turn[row][c];
            if (value == 0)
                continue;
            // Refuses an entry other than 1 or -1, and a second non-zero entry in the same row.
            if ((value != 1 && value != -1) || found >= 0)
                return std::nullopt;
            found = int(c);
        }
        if (found < 0 || seen[found])
            return std::nullopt;
        seen[found] = true;
        column[row] = found;
        if (turn[row][std::size_t(found)] < 0)
            byte |= 1u << (4 + row);
    }
    // Row 2's column is not stored, being the one left over. Rows (0, -1, 0), (1, 0, 0), (0, 0, 1)
    // have columns 1, 0, 2 and a minus in row 0: 1 + 0 + 16 = 17.
    byte |= unsigned(column[0]) | unsigned(column[1]) << 2;
    return uint8_t(byte);
}

std::optional<VoxTurn> voxTurnOf(uint8_t byte) {
    const int first = byte & 3, second = (byte >> 2) & 3;
    if (first == 3 || second == 3 || first == second)
        return std::nullopt;
    // The three columns add up to 3, so the last follows from the others: byte 17 gives 1, 0 and 3
    // - 1 - 0 = 2.
    const int columns[3] = {first, second, 3 - first - second};
    VoxTurn turn{};
    for (std::size_t row = 0; row < 3; ++row)
        turn[row][std::size_t(columns[row])] = (byte >> (4 + row)) & 1u ? -1 : 1;
    return turn;
}
