/*
 * Holds the cells of one voxel section and keeps the data derived from them in step. A write goes
 * to Data, is reported to m_changes, and updates the used mask of its column unless the masks are
 * stale, in which case the next usedMasks call rebuilds them all. Resizing builds a new grid and
 * new masks beside the old ones and swaps them in at the end. The tailer's sizes must be stored
 * before the tailer reset, the cursor and the views, which are worked out from them.
 */
#include "VoxelSection.h"

#include "Errors.h"
#include "HugePages.h"
#include "SliceView.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h> // 16-byte stores: -O2 leaves plain fills scalar
#endif

namespace {

// The default scale: the single-precision value with these bits (0.83333),
// not 5/6.
constexpr uint32_t kDefaultScaleBits = 0x3F55551D;
constexpr int32_t kDefaultZoom = 15;

// The tailer stores each size in one byte, hence the limit: 300 becomes 255 and -5 becomes 0,
// which gives a grid without cells.
int32_t clampSize(int32_t size) {
    return std::clamp(size, 0, 255);
}

// The bits of word w (z 64w..64w+63) that lie in z0..z1.
uint64_t bitsInRange(int w, int32_t z0, int32_t z1) {
    // For z 60..70, word 0 gets low 60 and high 63, word 1 gets low 0 and high 6, and word 2 gets
    // high -58, so it has no bits. A range ending at -1 is empty in every word.
    const int32_t low = std::max(z0 - 64 * w, 0);
    const int32_t high = std::min(z1 - 64 * w, 63);
    if (low > high) {
        return 0;
    }
    // Shifting a 64-bit value by 64 is undefined, so a range that reaches bit 63 takes the full
    // mask instead.
    const uint64_t upTo = high == 63 ? ~uint64_t{0} : (uint64_t{1} << (high + 1)) - 1;
    return upTo & ~((uint64_t{1} << low) - 1);
}

// A zeroed block of cells, on huge pages where the system has them (a 255^3
// grid then takes a few dozen page faults instead of sixteen thousand).
std::vector<uint32_t> zeroedCells(std::size_t count) {
    std::vector<uint32_t> cells;
    // Reserving first gives the block its final address, so the advice comes before resize touches
    // the pages. The resize stays within the capacity and does not move the block.
    cells.reserve(count);
    adviseHugePages(cells.data(), count * sizeof(uint32_t));
    cells.resize(count, 0u);
    return cells;
}

ColumnMask maskOfColumn(const uint32_t* cells, int32_t count) {
    ColumnMask mask{};
    for (int w = 0; w < 4; ++w) {
        const int32_t first = 64 * w;
        // Goes negative for words above the top, where the loop then does nothing: a column of 100
        // cells gives 64, 36, -28 and -92.
        const int32_t n = std::min(count - first, 64);
        uint64_t bits = 0;
        for (int32_t b = 0; b < n; ++b) {
            bits |= static_cast<uint64_t>((cells[first + b] >> 16) & 1u) << b;
        }
        mask[static_cast<std::size_t>(w)] = bits;
    }
    return mask;
}

} // namespace

// Defined here, where SliceView.h is included, because destroying the unique_ptrs in Views needs
// the complete type that the header only declares.
VoxelSection::VoxelSection() = default;
VoxelSection::~VoxelSection() = default;

// The cells go first, because createViews takes the cursor and the views from the new sizes.
void VoxelSection::resizeGrid(int32_t X, int32_t Y, int32_t Z) {
    resizeCells(X, Y, Z);
    createViews();
}

void VoxelSection::resizeCells(int32_t X, int32_t Y, int32_t Z) {
    X = clampSize(X);
    Y = clampSize(Y);
    Z = clampSize(Z);
    // Built beside the old grid, which is still needed as the source. The m_grid extents therefore
    // stay at their old values until both copies are done.
    std::vector<uint32_t> grid = zeroedCells(
        static_cast<std::size_t>(X) * static_cast<std::size_t>(Y) * static_cast<std::size_t>(Z));
    const int32_t keepX = std::min(X, m_gridX);
    const int32_t keepY = std::min(Y, m_gridY);
    const int32_t keepZ = std::min(Z, m_gridZ);
    // The kept columns keep their masks, cut to the kept z.
    const std::vector<ColumnMask>& oldMasks = usedMasks();
    std::vector<ColumnMask> masks(static_cast<std::size_t>(X) * static_cast<std::size_t>(Y),
                                  ColumnMask{});
    for (int32_t x = 0; x < keepX; ++x) {
        for (int32_t y = 0; y < keepY; ++y) {
            const ColumnMask& old =
                oldMasks[static_cast<std::size_t>(x) * static_cast<std::size_t>(m_gridY) +
                         static_cast<std::size_t>(y)];
            ColumnMask& kept = masks[static_cast<std::size_t>(x) * static_cast<std::size_t>(Y) +
                                     static_cast<std::size_t>(y)];
            for (int w = 0; w < 4; ++w) {
                // Going from 100 to 70 cells in z, word 0 stays whole and word 1 keeps bits 0..5,
                // which are z 64..69. Bits left above the new top would mark cells that do not
                // exist.
                kept[static_cast<std::size_t>(w)] =
                    old[static_cast<std::size_t>(w)] & bitsInRange(w, 0, keepZ - 1);
            }
        }
    }
    for (int32_t x = 0; x < keepX; ++x) {
        for (int32_t y = 0; y < keepY; ++y) {
            // cellIndex still works with the old extents here, while the target index below is
            // written out with the new ones.
            const auto from = Data.begin() + static_cast<std::ptrdiff_t>(cellIndex(x, y, 0));
            const auto to = (static_cast<std::size_t>(x) * static_cast<std::size_t>(Y) +
                             static_cast<std::size_t>(y)) *
                            static_cast<std::size_t>(Z);
            std::copy(from, from + keepZ, grid.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
    Data = std::move(grid);
    m_changes.touchAll();
    m_usedMasks = std::move(masks);
    m_masksStale = false;
    m_gridX = X;
    m_gridY = Y;
    m_gridZ = Z;
    Tailer.XSize = static_cast<uint8_t>(X);
    Tailer.YSize = static_cast<uint8_t>(Y);
    Tailer.ZSize = static_cast<uint8_t>(Z);
    // Needs the sizes stored just above, from which it derives the bounds.
    resetTailerRecord();
    for (auto& view : Views) {
        view.reset();
    }
}

void VoxelSection::sizeWithoutCells(int32_t X, int32_t Y, int32_t Z) {
    // Leaves the allocated extent at 0 while the tailer gets the requested sizes, so setVoxel and
    // getVoxel throw for every position afterwards.
    releaseGrid();
    Tailer.XSize = static_cast<uint8_t>(clampSize(X));
    Tailer.YSize = static_cast<uint8_t>(clampSize(Y));
    Tailer.ZSize = static_cast<uint8_t>(clampSize(Z));
    resetTailerRecord();
    for (auto& view : Views) {
        view.reset();
    }
}

void VoxelSection::clearCells() {
    std::fill(Data.begin(), Data.end(), 0u);
    m_changes.touchAll();
    // All-zero masks are exact for an empty grid, so the stale mark can be dropped without a
    // rebuild.
    m_usedMasks.assign(static_cast<std::size_t>(m_gridX) * static_cast<std::size_t>(m_gridY),
                       ColumnMask{});
    m_masksStale = false;
}

void VoxelSection::fillColumn(int32_t X, int32_t Y, int32_t Z0, int32_t Z1, uint32_t Packed) {
    if (Z1 < Z0) {
        return;
    }
    std::fill_n(Data.begin() + static_cast<std::ptrdiff_t>(cellIndex(X, Y, Z0)), Z1 - Z0 + 1,
                Packed);
    m_changes.touch(CellBox{X, X, Y, Y, Z0, Z1});
    // Stale masks are rebuilt from Data later, which picks up this run too. After allocateGrid the
    // mask vector is empty, so maskOf must not be reached.
    if (m_masksStale) {
        return;
    }
    ColumnMask& mask = maskOf(X, Y);
    const bool used = (Packed & kUsedBit) != 0;
    for (int w = 0; w < 4; ++w) {
        const uint64_t bits = bitsInRange(w, Z0, Z1);
        uint64_t& word = mask[static_cast<std::size_t>(w)];
        // A run of unused cells has to clear its bits, since the column may have held used cells
        // there before.
        word = used ? word | bits : word & ~bits;
    }
}

namespace {

void fillCells(uint32_t* to, std::size_t count, uint32_t value) {
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(value));
    // Unaligned stores, so the run may start at any cell. A run of 255 takes 63 stores and leaves
    // 3 cells to the plain fill below, which does all the work where SSE2 is absent.
    for (; count >= 4; count -= 4, to += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), four);
    }
#endif
    std::fill_n(to, count, value);
}

// Copies count cells from from to to, four at a time.
void copyCells(uint32_t* to, const uint32_t* from, std::size_t count) {
#if defined(__SSE2__)
    for (; count >= 4; count -= 4, to += 4, from += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    }
#endif
    std::copy_n(from, count, to);
}

} // namespace

// Works in three steps: the mask is built from all the runs, the column is filled from the last
// run that hides the earlier ones, and then the cells that differ are copied into the grid and
// reported. With no runs the column becomes empty.
void VoxelSection::storeColumnRuns(int32_t X, int32_t Y, const ColumnRun* Runs, std::size_t Count) {
    const std::size_t sizeZ = static_cast<std::size_t>(m_gridZ);
    uint32_t* to = Data.data() + cellIndex(X, Y, 0);
    ColumnMask used{};
    for (std::size_t k = 0; k < Count; ++k) {
        const bool isUsed = (Runs[k].Packed & kUsedBit) != 0;
        for (int w = 0; w < 4; ++w) {
            const uint64_t bits = bitsInRange(w, Runs[k].Z0, Runs[k].Z1);
            uint64_t& word = used[static_cast<std::size_t>(w)];
            // Taken in run order like the cells, so a later unused run takes back the bits that an
            // earlier used run set.
            word = isUsed ? word | bits : word & ~bits;
        }
    }
    // The last run that covers the whole column hides everything before it.
    std::size_t first = Count;
    // Ends one past the covering run, or at 0 when there is none. With 5 runs of which run 2
    // covers the column, first is 3.
    while (first > 0 && !(Runs[first - 1].Z0 <= 0 && Runs[first - 1].Z1 >= m_gridZ - 1)) {
        --first;
    }
    // While everything is reported changed anyway, the column is written
    // straight; otherwise it is composed in the buffer first, so that only
    // the cells that differ are reported and copied.
    const bool straight = m_changes.allTouched();
    m_columnBuffer.resize(sizeZ);
    uint32_t* column = straight ? to : m_columnBuffer.data();
    if (Count == 0) {
        fillCells(column, sizeZ, 0u);
    } else if (first > 0 && first == Count) {
        // The last run covers the whole column, so a single fill is enough.
        fillCells(column, sizeZ, Runs[Count - 1].Packed);
    } else {
        if (first == 0) {
            fillCells(column, sizeZ, 0u);
        } else {
            // Steps back from one past the covering run onto the run itself, which makes clearing
            // the column first unnecessary.
            --first;
        }
        for (std::size_t k = first; k < Count; ++k) {
            fillCells(column + Runs[k].Z0, static_cast<std::size_t>(Runs[k].Z1 - Runs[k].Z0 + 1),
                      Runs[k].Packed);
        }
    }
    if (!straight) {
        std::size_t low = 0, high = sizeZ;
        // Trims equal cells at both ends only. If just z 5 and 9 differ, low is 5 and high is 10,
        // and the box 5..9 includes the equal cells between them. An unchanged column ends with
        // low equal to high and reports nothing.
        while (low < high && to[low] == column[low]) {
            ++low;
        }
        while (high > low && to[high - 1] == column[high - 1]) {
            --high;
        }
        if (low < high) {
            copyCells(to + low, column + low, high - low);
            m_changes.touch(
                CellBox{X, X, Y, Y, static_cast<int32_t>(low), static_cast<int32_t>(high) - 1});
        }
    }
    if (!m_masksStale) {
        maskOf(X, Y) = used;
    }
}

// Although const, this may rewrite the mutable masks, so the first read after allocateGrid or
// cellsChanged costs a pass over the whole grid.
const std::vector<ColumnMask>& VoxelSection::usedMasks() const {
    if (m_masksStale || m_usedMasks.size() !=
                            static_cast<std::size_t>(m_gridX) * static_cast<std::size_t>(m_gridY)) {
        rebuildUsedMasks();
    }
    return m_usedMasks;
}

void VoxelSection::rebuildUsedMasks() const {
    m_usedMasks.assign(static_cast<std::size_t>(m_gridX) * static_cast<std::size_t>(m_gridY),
                       ColumnMask{});
    for (int32_t x = 0; x < m_gridX; ++x) {
        for (int32_t y = 0; y < m_gridY; ++y) {
            m_usedMasks[static_cast<std::size_t>(x) * static_cast<std::size_t>(m_gridY) +
                        static_cast<std::size_t>(y)] =
                maskOfColumn(Data.data() + cellIndex(x, y, 0), m_gridZ);
        }
    }
    m_masksStale = false;
}

// Compares without calling usedMasks, whose rebuild could hide a difference.
bool VoxelSection::usedMasksMatchCells() const {
    if (m_masksStale) {
        return true; // the next read rebuilds them from the cells
    }
    // Checked before the loops, which index one mask for each column of the grid.
    if (m_usedMasks.size() !=
        static_cast<std::size_t>(m_gridX) * static_cast<std::size_t>(m_gridY)) {
        return false;
    }
    for (int32_t x = 0; x < m_gridX; ++x) {
        for (int32_t y = 0; y < m_gridY; ++y) {
            if (m_usedMasks[static_cast<std::size_t>(x) * static_cast<std::size_t>(m_gridY) +
                            static_cast<std::size_t>(y)] !=
                maskOfColumn(Data.data() + cellIndex(x, y, 0), m_gridZ)) {
                return false;
            }
        }
    }
    return true;
}

void VoxelSection::setVoxel(int32_t X, int32_t Y, int32_t Z, const UnpackedCell& Value) {
    if (X < 0 || X >= m_gridX || Y < 0 || Y >= m_gridY || Z < 0 || Z >= m_gridZ) {
        throw RangeError();
    }
    Data[cellIndex(X, Y, Z)] = packVoxel(Value);
    m_changes.touch(CellBox{X, X, Y, Y, Z, Z});
    if (!m_masksStale) {
        // For Z 130 this is word 2, and the bit below is 130 % 64 = 2.
        uint64_t& word = maskOf(X, Y)[static_cast<std::size_t>(Z) / 64];
        const uint64_t bit = uint64_t{1} << (Z % 64);
        word = Value.Used != 0 ? word | bit : word & ~bit;
    }
}

UnpackedCell VoxelSection::getVoxel(int32_t X, int32_t Y, int32_t Z) const {
    if (X < 0 || X >= m_gridX || Y < 0 || Y >= m_gridY || Z < 0 || Z >= m_gridZ) {
        throw RangeError();
    }
    return unpackVoxel(Data[cellIndex(X, Y, Z)]);
}

// Normal 5, colour 0x20, extra 1 and any non-zero Used give 0x01012005. Bits 17..23 stay zero, and
// unpackVoxel ignores them.
uint32_t VoxelSection::packVoxel(const UnpackedCell& Value) {
    return static_cast<uint32_t>(Value.Extra) << 24 | (Value.Used != 0 ? kUsedBit : 0u) |
           static_cast<uint32_t>(Value.Colour) << 8 | Value.Normal;
}

UnpackedCell VoxelSection::unpackVoxel(uint32_t Cell) {
    UnpackedCell voxel;
    voxel.Colour = static_cast<uint8_t>(Cell >> 8);
    voxel.Normal = static_cast<uint8_t>(Cell);
    voxel.Extra = static_cast<uint8_t>(Cell >> 24);
    voxel.Used = (Cell & kUsedBit) != 0 ? 1 : 0;
    return voxel;
}

// Limited by the tailer's size, not the allocated grid. With size 10, 12 becomes 9; with size 0
// the upper limit is -1, and taking the maximum last brings the cursor back to 0.
void VoxelSection::setX(int32_t X) {
    CursorX = std::max(std::min(X, Tailer.XSize - 1), 0);
}
void VoxelSection::setY(int32_t Y) {
    CursorY = std::max(std::min(Y, Tailer.YSize - 1), 0);
}
void VoxelSection::setZ(int32_t Z) {
    CursorZ = std::max(std::min(Z, Tailer.ZSize - 1), 0);
}

void VoxelSection::resetTailerRecord() {
    Tailer.Scale = std::bit_cast<float>(kDefaultScaleBits);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Only the 3 x 3 part becomes the identity; the fourth column keeps its values, as do
            // the span offsets and NormalsType.
            Tailer.Transform[row][column] = row == column ? 1.0f : 0.0f;
        }
    }
    const uint8_t sizes[3] = {Tailer.XSize, Tailer.YSize, Tailer.ZSize};
    for (int axis = 0; axis < 3; ++axis) {
        // Half the size times the scale set above, so the box is centred on the origin: a size of
        // 30 gives bounds of about -12.5 and 12.5.
        const double bound =
            static_cast<double>(sizes[axis]) / 2.0 * static_cast<double>(Tailer.Scale);
        Tailer.MaxBounds[axis] = static_cast<float>(bound);
        // Subtracting from zero gives +0 for a size of 0, where a plain negation would store -0
        // and so different bytes in the file.
        Tailer.MinBounds[axis] = 0.0f - Tailer.MaxBounds[axis];
    }
}

void VoxelSection::createViews() {
    for (auto& view : Views) {
        view.reset();
    }
    // Integer halves: size 9 gives slice 4, and sizes 1 and 0 both give 0.
    CursorX = Tailer.XSize / 2;
    CursorY = Tailer.YSize / 2;
    CursorZ = Tailer.ZSize / 2;
    for (uint8_t orient = 0; orient < 3; ++orient) {
        Views[orient] = std::make_unique<SliceView>(*this, orient, 0);
    }
    for (auto& viewport : Viewport) {
        viewport = SliceViewport{0, 0, kDefaultZoom};
    }
}

// Unlike resizeCells, this keeps none of the old cells.
void VoxelSection::allocateGrid(int32_t X, int32_t Y, int32_t Z) {
    X = clampSize(X);
    Y = clampSize(Y);
    Z = clampSize(Z);
    Data = zeroedCells(static_cast<std::size_t>(X) * static_cast<std::size_t>(Y) *
                       static_cast<std::size_t>(Z));
    m_gridX = X;
    m_gridY = Y;
    m_gridZ = Z;
    m_changes.touchAll();
    // The decoder writes the cells directly next; the masks follow at their
    // next read.
    m_usedMasks.clear();
    m_masksStale = true;
}

void VoxelSection::releaseGrid() {
    Data.clear();
    // clear alone keeps the capacity; this asks for the memory to be given back.
    Data.shrink_to_fit();
    m_changes.touchAll();
    m_usedMasks.clear();
    m_usedMasks.shrink_to_fit();
    // Not stale: for a grid of extent 0 the empty mask vector already has the right size.
    m_masksStale = false;
    m_gridX = 0;
    m_gridY = 0;
    m_gridZ = 0;
}
