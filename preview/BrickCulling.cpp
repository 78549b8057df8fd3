/*
 * Turns the grid's occupancy masks and the rotation's three tables into a front-to-back list of
 * bricks, and tests bricks against the keys already in a depth buffer. paintedWindow gives the
 * cells that matter; arrange clips each brick's rectangle to them, then finds, bands and sorts the
 * bricks, and split later reuses the inputs arrange stored. CoverTest works from the same
 * rectangles: hidden reads the buffer tile by tile, and drawn marks the tiles whose kept minimum
 * must be read again.
 */
#include "BrickCulling.h"

#include <algorithm>
#include <bit>

namespace {

// Bit k is set when any of z = 8k .. 8k + 7 is used.
uint32_t usedBlocks(const std::array<uint64_t, 4>& Mask) {
    // Block k covers z = 8k .. 8k + 7, so z = 70 is bit 6 of word 1, in that word's byte 0, and
    // sets bit 8 of the result.
    uint32_t blocks = 0;
    for (int word = 0; word < 4; ++word) {
        // Fold each byte onto its lowest bit, then gather those eight bits
        // into the top byte (each lands alone there, so nothing carries).
        uint64_t bits = Mask[word];
        // The shifts add up to 7, so the lowest bit of a byte collects just that byte's own eight
        // bits. Bits coming down from the byte above stay in the higher positions, which the mask
        // below clears.
        bits |= bits >> 4;
        bits |= bits >> 2;
        bits |= bits >> 1;
        bits &= 0x0101010101010101u;
        blocks |= uint32_t((bits * 0x0102040810204080u) >> 56) << (8 * word);
    }
    return blocks;
}

// The middle row of a brick's rectangle.
int32_t middleRow(const Brick& B) {
    return B.Top + (B.Bottom - B.Top) / 2;
}

} // namespace

// Example for one axis: with Width 10, HalfWidth 5 and BlockSize 3, cell 3 starts at pixel -1 and
// cell 6 at pixel 8, while cells 2 and 7 miss the picture, so the window is 3..6, or 3..7 with
// "Hole fix" if the buffer has a column 7.
CellWindow paintedWindow(const DepthLayout& Shape, int32_t HalfWidth, int32_t HalfHeight,
                         int32_t Width, int32_t Height, int64_t BlockSize, bool HoleFix) {
    CellWindow window;
    if (BlockSize < 1)
        return window;
    // The painted cells along one axis, a run since blocks move one way.
    auto painted = [BlockSize](int32_t Count, int32_t Half, int64_t Size, int32_t& First,
                               int32_t& Last) {
        // When no cell meets the picture, First and Last keep the window's defaults 0 and -1,
        // which read as empty.
        bool any = false;
        for (int32_t cell = 0; cell < Count; ++cell) {
            const int64_t start = Half + int64_t(cell - Half) * BlockSize;
            if (std::max<int64_t>(start, 0) < std::min<int64_t>(start + BlockSize, Size)) {
                First = any ? First : cell;
                Last = cell;
                any = true;
            }
        }
    };
    painted(Shape.Columns, HalfWidth, Width, window.Left, window.Right);
    painted(Shape.Rows, HalfHeight, Height, window.Top, window.Bottom);
    // An empty window must not be widened: Right would go from -1 to 0 and the column range would
    // no longer be empty.
    if (HoleFix && !window.empty())
        window.Right = std::min(window.Right + 1, Shape.Columns - 1);
    return window;
}

// Passes ranges instead of points through the tables, treating the two inputs of each step as
// independent. The rectangle and depth may therefore be larger than the cells need, but not
// smaller, given monotone tables. Out is written only when the result is true, and MaxDepth is
// that of the whole cube even where the rectangle was clipped.
bool BrickOrder::bound(int32_t X0, int32_t Y0, int32_t Z0, int32_t Size, Brick& Out) const {
    const int32_t x1 = std::min(X0 + Size, m_sizeX) - 1;
    const int32_t y1 = std::min(Y0 + Size, m_sizeY) - 1;
    const int32_t z1 = std::min(Z0 + Size, m_sizeZ) - 1;
    // Table 1's inputs are x and y, both never negative.
    const PairRange step1 = rangeOver(*m_tables[0], X0, x1, Y0, y1);
    const PairRange step2 = rangeOver(*m_tables[1], step1.Min2, step1.Max2, Z0, z1);
    const PairRange step3 = rangeOver(*m_tables[2], step1.Min1, step1.Max1, step2.Min2, step2.Max2);
    const int64_t left = std::max<int64_t>(int64_t(step3.Min1) + m_halfWidth, m_window.Left);
    const int64_t right = std::min<int64_t>(int64_t(step3.Max1) + m_halfWidth, m_window.Right);
    const int64_t top = std::max<int64_t>(int64_t(step2.Min1) + m_halfHeight, m_window.Top);
    const int64_t bottom = std::min<int64_t>(int64_t(step2.Max1) + m_halfHeight, m_window.Bottom);
    if (left > right || top > bottom)
        return false;
    Out = Brick{
        X0, Y0, Z0, Size, int32_t(left), int32_t(top), int32_t(right), int32_t(bottom), step3.Max2};
    return true;
}

// Keeps pointers to the tables and a view of the masks, not copies, so both must stay alive and
// unchanged for as long as split is called on this arrangement.
bool BrickOrder::arrange(const TabledProjection& Projection, int32_t SizeX, int32_t SizeY,
                         int32_t SizeZ, std::span<const std::array<uint64_t, 4>> Masks,
                         const CellWindow& Window, int32_t Parts) {
    m_tables[0] = &Projection.Table1;
    m_tables[1] = &Projection.Table2;
    m_tables[2] = &Projection.Table3;
    m_halfWidth = Projection.HalfWidth;
    m_halfHeight = Projection.HalfHeight;
    m_sizeX = SizeX;
    m_sizeY = SizeY;
    m_sizeZ = SizeZ;
    m_masks = Masks;
    m_window = Window;
    m_found.clear();
    m_bricks.clear();
    // All zeros make part() an empty span for each band, which is what the early returns below
    // rely on. The extra entry is the end of the last band.
    m_partStarts.assign(std::size_t(Parts) + 1, 0);
    if (!isMonotone(Projection.Table1) || !isMonotone(Projection.Table2) ||
        !isMonotone(Projection.Table3))
        return false;
    if (Window.empty())
        return true;
    findBricks();
    if (m_found.empty())
        return true;
    splitBands(Parts);
    sortByBandAndDepth(Parts);
    return true;
}

// Merges the masks of the up to 64 columns under a brick, so one pass over the set bits finds the
// used bricks of that stack. Block 5, for instance, starts at z = 40.
void BrickOrder::findBricks() {
    for (int32_t x0 = 0; x0 < m_sizeX; x0 += Brick::kSize) {
        for (int32_t y0 = 0; y0 < m_sizeY; y0 += Brick::kSize) {
            std::array<uint64_t, 4> used{};
            for (int32_t x = x0; x < std::min(x0 + Brick::kSize, m_sizeX); ++x)
                for (int32_t y = y0; y < std::min(y0 + Brick::kSize, m_sizeY); ++y) {
                    const std::array<uint64_t, 4>& mask =
                        m_masks[std::size_t(x) * std::size_t(m_sizeY) + std::size_t(y)];
                    for (int word = 0; word < 4; ++word)
                        used[word] |= mask[word];
                }
            for (uint32_t blocks = usedBlocks(used); blocks != 0; blocks &= blocks - 1) {
                Brick brick;
                if (bound(x0, y0, std::countr_zero(blocks) << Brick::kShift, Brick::kSize, brick))
                    m_found.push_back(brick);
            }
        }
    }
}

// Bands of rows split at the middle rows of the bricks' rectangles, so that
// each band gets about as many bricks.
void BrickOrder::splitBands(int32_t Parts) {
    // Needs at least one brick, or the position given to nth_element would not exist. With 10
    // bricks and 4 parts the splits are the middle rows ranked 2, 5 and 7 (from 0). nth_element
    // reorders m_middles but keeps its values, so the next part can work on the same array.
    m_middles.resize(m_found.size());
    std::transform(m_found.begin(), m_found.end(), m_middles.begin(), middleRow);
    m_splits.clear(); // band p + 1 starts at row m_splits[p]
    for (int32_t part = 1; part < Parts; ++part) {
        const auto at = m_middles.begin() +
                        std::ptrdiff_t(m_middles.size() * std::size_t(part) / std::size_t(Parts));
        std::nth_element(m_middles.begin(), at, m_middles.end());
        m_splits.push_back(*at);
    }
    std::sort(m_splits.begin(), m_splits.end());
}

// One counting sort by band, then depth from the front (the depths lie in
// table 3's second output range).
void BrickOrder::sortByBandAndDepth(int32_t Parts) {
    const PairTable& table3 = *m_tables[2];
    const int32_t deepest = table3.Max2;
    const std::size_t depths = std::size_t(deepest - table3.Min2) + 1;
    // A larger depth gives a smaller slot within its band. With depths -20..30 there are 51 slots
    // per band, so a brick of band 1 with MaxDepth 25 gets 51 + 5 = 56. A middle row equal to a
    // split goes to the band after it, and equal splits leave the bands between them empty.
    auto slot = [&](const Brick& brick) {
        const std::size_t band =
            std::size_t(std::upper_bound(m_splits.begin(), m_splits.end(), middleRow(brick)) -
                        m_splits.begin());
        return band * depths + std::size_t(deepest - brick.MaxDepth);
    };
    // Counts go one entry further on, so after the running sum m_slots[s] is the index of the
    // first brick of slot s.
    m_slots.assign(std::size_t(Parts) * depths + 1, 0);
    for (const Brick& brick : m_found)
        ++m_slots[slot(brick) + 1];
    for (std::size_t i = 1; i < m_slots.size(); ++i)
        m_slots[i] += m_slots[i - 1];
    // Must be read before the bricks are placed, because the placing loop moves the slot starts
    // forward.
    for (int32_t part = 0; part <= Parts; ++part)
        m_partStarts[std::size_t(part)] = m_slots[std::size_t(part) * depths];
    m_bricks.resize(m_found.size());
    for (const Brick& brick : m_found)
        m_bricks[m_slots[slot(brick)]++] = brick;
}

int BrickOrder::split(const Brick& Whole, std::array<Brick, 8>& Eighths) const {
    const int32_t half = Whole.Size / 2;
    int count = 0;
    for (int32_t x0 = Whole.X0; x0 < std::min(Whole.X0 + Whole.Size, m_sizeX); x0 += half)
        for (int32_t y0 = Whole.Y0; y0 < std::min(Whole.Y0 + Whole.Size, m_sizeY); y0 += half)
            for (int32_t z0 = Whole.Z0; z0 < std::min(Whole.Z0 + Whole.Size, m_sizeZ); z0 += half) {
                // z0 is a multiple of half within an aligned brick, so the run of bits stays
                // inside one 64-bit word: z0 = 68 with half 4 gives bits 4..7 of word 1.
                const uint64_t bits = ((uint64_t(1) << half) - 1) << (z0 & 63);
                bool used = false;
                for (int32_t x = x0; x < std::min(x0 + half, m_sizeX) && !used; ++x)
                    for (int32_t y = y0; y < std::min(y0 + half, m_sizeY) && !used; ++y)
                        used = (m_masks[std::size_t(x) * std::size_t(m_sizeY) + std::size_t(y)]
                                       [std::size_t(z0 >> 6)] &
                                bits) != 0;
                // bound writes into the next free entry, but count grows only on success, so an
                // eighth that misses the window is overwritten by the next one.
                if (!used || !bound(x0, y0, z0, half, Eighths[std::size_t(count)]))
                    continue;
                // Front to back: insert by depth.
                for (int i = count++; i > 0 && Eighths[std::size_t(i - 1)].MaxDepth <
                                                   Eighths[std::size_t(i)].MaxDepth;
                     --i)
                    std::swap(Eighths[std::size_t(i - 1)], Eighths[std::size_t(i)]);
            }
    return count;
}

// Each tile starts as written, so its first test reads the real minimum. The grid is held by
// reference and must outlive this object with its tile layout unchanged.
CoverTest::CoverTest(const DepthGrid& Grid)
    : m_grid(Grid), m_tileMinimum(Grid.TilesAcross * Grid.TilesDown, 0),
      m_tileWritten(Grid.TilesAcross * Grid.TilesDown, 1) {}

bool CoverTest::hidden(const Brick& Candidate) {
    constexpr int shift = DepthGrid::kTileShift;
    constexpr int32_t mask = DepthGrid::kTileMask;
    const uint64_t deeper = keyAboveDepth(Candidate.MaxDepth);
    // Visits the rectangle tile by tile, clipped to each: rows 5..17 become 5..7, 8..15 and
    // 16..17.
    for (int32_t tileRow = Candidate.Top >> shift; tileRow <= Candidate.Bottom >> shift;
         ++tileRow) {
        const int32_t firstRow = std::max(Candidate.Top, tileRow << shift);
        const int32_t lastRow = std::min(Candidate.Bottom, (tileRow << shift) | mask);
        for (int32_t tileColumn = Candidate.Left >> shift; tileColumn <= Candidate.Right >> shift;
             ++tileColumn) {
            const std::size_t tile = std::size_t(tileRow) * m_grid.TilesAcross + tileColumn;
            const uint64_t* keys = m_grid.Keys.data() + tile * DepthGrid::kTileCells;
            if (m_tileWritten[tile] != 0) {
                m_tileMinimum[tile] = *std::min_element(keys, keys + DepthGrid::kTileCells);
                m_tileWritten[tile] = 0;
            }
            // The minimum covers the whole tile, so reaching the bound settles the tile without
            // looking at single cells.
            if (m_tileMinimum[tile] >= deeper)
                continue;
            const int32_t firstColumn = std::max(Candidate.Left, tileColumn << shift);
            const int32_t lastColumn = std::min(Candidate.Right, (tileColumn << shift) | mask);
            if (lastRow - firstRow == mask && lastColumn - firstColumn == mask)
                return false; // the whole tile, with a key not deeper
            // The rectangle covers just part of this tile, and the smallest key may lie outside
            // it, so its own cells decide.
            for (int32_t row = firstRow; row <= lastRow; ++row)
                for (int32_t column = firstColumn; column <= lastColumn; ++column)
                    if (keys[((row & mask) << shift) | (column & mask)] < deeper)
                        return false;
        }
    }
    return true;
}

// Call this after the points are written: a minimum read between the mark and the writes would be
// kept as current although the keys have since grown, and later bricks could be drawn needlessly.
void CoverTest::drawn(const Brick& Candidate) {
    constexpr int shift = DepthGrid::kTileShift;
    for (int32_t tileRow = Candidate.Top >> shift; tileRow <= Candidate.Bottom >> shift; ++tileRow)
        std::fill_n(m_tileWritten.begin() +
                        std::ptrdiff_t(std::size_t(tileRow) * m_grid.TilesAcross +
                                       std::size_t(Candidate.Left >> shift)),
                    (Candidate.Right >> shift) - (Candidate.Left >> shift) + 1, uint8_t(1));
}
