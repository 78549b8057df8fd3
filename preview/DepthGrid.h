#pragma once

// The depth buffer of the preview renderer and the keys it holds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Depth-buffer entry: 0 is an empty cell; otherwise the depth (offset to stay
// positive) above the write's sequence number. The largest key is the write
// that the in-order depth test keeps: larger depth first, then the later
// write. A point's sequence number is twice its place in Z, Y, X order,
// counted as the number with digits z, y, x in base 256 (the sizes of a
// section are bytes); its "Hole fix" copy is one more. The sequence number
// names the point's cell, so that its colour (and normal) need looking up
// only for the keys that reach the picture.
inline constexpr int kDepthShift = 32;
inline constexpr int64_t kDepthOffset = int64_t(1) << 20;
inline constexpr uint64_t kHoleFixStep = 1;
inline constexpr int kSequenceZShift = 17; // the sequence number of cell (0, 0, 1)

inline uint64_t pointSequence(int32_t X, int32_t Y, int32_t Z) {
    return (uint64_t(Z) << kSequenceZShift) | (uint64_t(Y) << 9) | (uint64_t(X) << 1);
}

// Depth must lie within +-(kDepthOffset - 1).
inline uint64_t makeDepthKey(int64_t Depth, uint64_t Sequence) {
    return (uint64_t(Depth + kDepthOffset) << kDepthShift) | Sequence;
}

// The cell of the point whose key (or whose copy's key) Key is.
struct KeyCell {
    int32_t X = 0, Y = 0, Z = 0;
};
inline KeyCell keyCell(uint64_t Key) {
    const uint32_t place = uint32_t(Key) >> 1;
    return KeyCell{int32_t(place & 0xFF), int32_t((place >> 8) & 0xFF), int32_t(place >> 16)};
}

// The smallest key of any write deeper than Depth: a cell holding at least
// this key keeps it against every write at Depth or nearer the back.
inline uint64_t keyAboveDepth(int64_t Depth) {
    return uint64_t(Depth + 1 + kDepthOffset) << kDepthShift;
}

// Where each cell of a Columns x Rows depth buffer lies among its keys: in
// tiles of 8 x 8 cells, so that points next to each other on the screen, in
// whatever direction the rotation lays them out, share cache lines and pages.
// One more row and column of tiles than the cells need follow: writes that
// fall outside the buffer can be sent there instead of being tested for.
struct DepthLayout {
    static constexpr int kTileShift = 3;
    static constexpr int kTileMask = (1 << kTileShift) - 1;
    static constexpr int kTileCells = 1 << (2 * kTileShift);

    int32_t Columns = 0;
    int32_t Rows = 0;
    std::size_t TilesAcross = 0;
    std::size_t TilesDown = 0;

    DepthLayout(int32_t ColumnCount, int32_t RowCount)
        : Columns(ColumnCount), Rows(RowCount),
          TilesAcross(((std::size_t(ColumnCount) + kTileMask) >> kTileShift) + 1),
          TilesDown(((std::size_t(RowCount) + kTileMask) >> kTileShift) + 1) {}

    std::size_t keyCount() const { return TilesAcross * TilesDown * kTileCells; }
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
};

// The depth buffer of one worker, every key 0 to begin with.
struct DepthGrid : DepthLayout {
    std::vector<uint64_t> Keys;

    // Storage: a vector whose memory is taken over (its contents do not
    // matter), so that a buffer kept from an earlier frame can be used again.
    DepthGrid(const DepthLayout& Layout, std::vector<uint64_t> Storage)
        : DepthLayout(Layout), Keys(std::move(Storage)) {
        Keys.assign(keyCount(), 0);
    }

    uint64_t at(int32_t Column, int32_t Row) const { return Keys[index(Column, Row)]; }

    void put(int64_t Column, int64_t Row, uint64_t Key) {
        if (uint64_t(Column) >= uint64_t(Columns) || uint64_t(Row) >= uint64_t(Rows))
            return;
        uint64_t& cell = Keys[index(uint32_t(Column), uint32_t(Row))];
        cell = std::max(cell, Key);
    }
};
