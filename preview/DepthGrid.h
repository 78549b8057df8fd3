#pragma once

// The depth buffer of the preview renderer and the keys it holds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Depth-buffer entry: 0 is an empty cell; otherwise, from the top bits down,
// the depth (offset to stay positive), the write's sequence number and the
// colour. The largest key is the write that the in-order depth test keeps:
// larger depth first, then the later write. A point's sequence number is
// twice its place in Z, Y, X order; its "Hole fix" copy is one more.
inline constexpr int kDepthShift = 40;
inline constexpr int kSequenceShift = 8;
inline constexpr int64_t kDepthOffset = int64_t(1) << 20;
inline constexpr uint64_t kHoleFixStep = uint64_t(1) << kSequenceShift;

// Depth must lie within +-(kDepthOffset - 1).
inline uint64_t makeDepthKey(int64_t Depth, uint64_t Sequence, uint8_t Colour) {
    return (uint64_t(Depth + kDepthOffset) << kDepthShift) | (Sequence << kSequenceShift) | Colour;
}

// The smallest key of any write deeper than Depth: a cell holding at least
// this key keeps it against every write at Depth or nearer the back.
inline uint64_t keyAboveDepth(int64_t Depth) {
    return uint64_t(Depth + 1 + kDepthOffset) << kDepthShift;
}

// The depth buffer of one worker: Columns x Rows keys, kept in tiles of 8 x 8
// cells so that points next to each other on the screen, in whatever
// direction the rotation lays them out, share cache lines and pages.
struct DepthGrid {
    static constexpr int kTileShift = 3;
    static constexpr int kTileMask = (1 << kTileShift) - 1;
    static constexpr int kTileCells = 1 << (2 * kTileShift);

    int32_t Columns = 0;
    int32_t Rows = 0;
    std::size_t TilesAcross = 0;
    std::size_t TilesDown = 0;
    std::vector<uint64_t> Keys;

    // One more row and column of tiles than the cells need: writes that fall
    // outside the buffer can be sent there instead of being tested for.
    DepthGrid(int32_t ColumnCount, int32_t RowCount)
        : Columns(ColumnCount), Rows(RowCount),
          TilesAcross(((std::size_t(ColumnCount) + kTileMask) >> kTileShift) + 1),
          TilesDown(((std::size_t(RowCount) + kTileMask) >> kTileShift) + 1),
          Keys(TilesAcross * TilesDown * kTileCells, 0) {}

    std::size_t index(uint32_t Column, uint32_t Row) const {
        return rowBase(Row) + columnOffset(Column);
    }
    // index = rowBase + columnOffset; outside the cells, both name padding.
    std::size_t rowBase(int64_t Row) const {
        if (Row < 0 || Row >= Rows)
            return (TilesDown - 1) * TilesAcross * kTileCells;
        return (std::size_t(Row) >> kTileShift) * TilesAcross * kTileCells +
               ((std::size_t(Row) & kTileMask) << kTileShift);
    }
    std::size_t columnOffset(int64_t Column) const {
        if (Column < 0 || Column >= Columns)
            return (TilesAcross - 1) * kTileCells;
        return (std::size_t(Column) >> kTileShift) * kTileCells + (std::size_t(Column) & kTileMask);
    }
    // Where the keys of the tile in tile column TileColumn, tile row TileRow
    // begin; cell (Column & 7, Row & 7) of a tile is its key Row % 8 * 8 + Column % 8.
    std::size_t tileStart(std::size_t TileColumn, std::size_t TileRow) const {
        return (TileRow * TilesAcross + TileColumn) * kTileCells;
    }
    uint64_t at(int32_t Column, int32_t Row) const { return Keys[index(Column, Row)]; }

    void put(int64_t Column, int64_t Row, uint64_t Key) {
        if (uint64_t(Column) >= uint64_t(Columns) || uint64_t(Row) >= uint64_t(Rows))
            return;
        uint64_t& cell = Keys[index(uint32_t(Column), uint32_t(Row))];
        cell = std::max(cell, Key);
    }
};
