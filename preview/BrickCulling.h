#pragma once

// Skipping hidden parts of a one-rotation preview frame. The gathered cells
// are taken in bricks of 8 x 8 x 8; from the plane-step tables each brick gets
// a rectangle of depth-buffer cells that all its points land in and a depth
// that none of them exceeds. Bricks go front to back; a brick whose whole
// rectangle already holds keys strictly deeper than its largest depth is
// skipped, as is one whose rectangle misses the cells that reach the
// picture; a brick not skipped is tried again in eighths. A skipped point can
// never be the largest key of a cell that reaches the picture, so those keys,
// and with them every pixel, are the same as when all points are drawn.

#include "DepthGrid.h"
#include "PlaneRotation.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The depth-buffer cells whose keys reach the picture, bounds inclusive;
// empty when Left > Right or Top > Bottom.
struct CellWindow {
    int32_t Left = 0, Top = 0, Right = -1, Bottom = -1;

    bool empty() const { return Left > Right || Top > Bottom; }
};

// The depth-buffer cells (of a buffer laid out as Shape) whose keys reach a
// Width x Height picture painted in blocks of BlockSize pixels (cell c's
// block starts at Half + (c - Half) * BlockSize on each axis): those whose
// block meets the picture and, with "Hole fix", the column right of them,
// whose copy lands on one. Empty when BlockSize is below 1.
CellWindow paintedWindow(const DepthLayout& Shape, int32_t HalfWidth, int32_t HalfHeight,
                         int32_t Width, int32_t Height, int64_t BlockSize, bool HoleFix);

// Up to Size x Size x Size cells (fewer at the far edges of the grid) from
// cell (X0, Y0, Z0), with where their points can land: cells Left..Right by
// Top..Bottom of the depth buffer, clipped to the window, at depths up to
// MaxDepth. Size is 8, or 4 for the eighths of a brick of 8.
struct Brick {
    static constexpr int kShift = 3;
    static constexpr int kSize = 1 << kShift;

    int32_t X0 = 0, Y0 = 0, Z0 = 0;
    int32_t Size = kSize;
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    int32_t MaxDepth = 0;
};

// The points one rotation turns through three tables, as BrickOrder reads
// them: table1[x][y] gives (a1, b1), table2[b1][z] (screen Y, b2) and
// table3[a1][b2] (screen X, depth). Screen (0, 0) is depth-buffer cell
// (HalfWidth, HalfHeight).
struct TabledProjection {
    const PairTable& Table1;
    const PairTable& Table2;
    const PairTable& Table3;
    int32_t HalfWidth = 0;
    int32_t HalfHeight = 0;
};

// The bricks holding used cells whose rectangles meet the window, front to
// back (largest MaxDepth first), split into bands of screen rows with about
// as many bricks each, one band per worker. Bricks whose rectangle meets no
// cell of the window are left out. Keeps its storage from one arrangement to
// the next.
class BrickOrder {
public:
    // Lists the bricks of one frame in Parts bands. Masks: per (X, Y)
    // column, [X][Y] with Y fastest, the used z (bits beyond SizeZ clear).
    // Returns false, listing nothing, when a table is not monotone
    // (isMonotone): only then are the rectangles and depths sure.
    bool arrange(const TabledProjection& Projection, int32_t SizeX, int32_t SizeY, int32_t SizeZ,
                 std::span<const std::array<uint64_t, 4>> Masks, const CellWindow& Window,
                 int32_t Parts);

    // The eighths of a brick of the last arrangement that hold used cells and
    // meet the window, front to back, in Eighths; returns how many.
    int split(const Brick& Whole, std::array<Brick, 8>& Eighths) const;

    std::span<const Brick> part(int32_t Part) const {
        const std::size_t first = m_partStarts[std::size_t(Part)];
        return std::span<const Brick>(m_bricks).subspan(first, m_partStarts[std::size_t(Part) + 1] -
                                                                   first);
    }

private:
    // The bounds of the cube of Size cells from (X0, Y0, Z0) into Out;
    // false when they miss the window.
    bool bound(int32_t X0, int32_t Y0, int32_t Z0, int32_t Size, Brick& Out) const;
    // The steps of arrange: the bricks holding used cells that meet the
    // window, in grid order (m_found); the rows where the bands split
    // (m_splits); the bricks band by band, front to back (m_bricks).
    void findBricks();
    void splitBands(int32_t Parts);
    void sortByBandAndDepth(int32_t Parts);

    // The arrangement's inputs.
    const PairTable* m_tables[3] = {};
    int32_t m_halfWidth = 0, m_halfHeight = 0;
    int32_t m_sizeX = 0, m_sizeY = 0, m_sizeZ = 0;
    std::span<const std::array<uint64_t, 4>> m_masks;
    CellWindow m_window;

    std::vector<Brick> m_found;  // in grid order
    std::vector<Brick> m_bricks; // band by band, each front to back
    std::vector<std::size_t> m_partStarts;
    std::vector<std::size_t> m_slots;
    std::vector<int32_t> m_middles;
    std::vector<int32_t> m_splits;
};

// Which bricks are hidden behind what one worker has drawn into its depth
// buffer. Keeps per 8 x 8 tile of the buffer the smallest of its keys, read
// when the tile is first tested and again after drawn() reports a write into
// it; a write not reported leaves a smaller value (keys only grow), with
// which hidden() may answer false where true was right, never the reverse.
class CoverTest {
public:
    explicit CoverTest(const DepthGrid& Grid);

    // Whether every cell of the brick's rectangle holds a key deeper than
    // MaxDepth (an empty cell never does).
    bool hidden(const Brick& Candidate);
    // The brick's points went into the buffer.
    void drawn(const Brick& Candidate);

private:
    const DepthGrid& m_grid;
    std::vector<uint64_t> m_tileMinimum;
    std::vector<uint8_t> m_tileWritten;
};
