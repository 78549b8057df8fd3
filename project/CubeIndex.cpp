/*
 * Finds the cubes over a few columns without walking the whole list. A cube gets an entry number,
 * which is stored in the tiles it touches and, in list order, in m_order; its key repeats that
 * order as a number. Queries gather numbers from the tiles of every level, filter them by box,
 * then sort by key to recover list order. splice() updates tiles first, then m_order, then keys,
 * because keys are worked out from the neighbours in m_order.
 */
#include "CubeIndex.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The gap between neighbouring keys after a rebuild: 2^24 leaves room for 24
// insertions at one place before the keys are dealt out again, and for
// 2^40 cubes below the largest key.
constexpr uint64_t kKeyGap = uint64_t(1) << 24;

// Columns outside the grid count towards the border tiles: with 32 tiles of 8 columns, column 300
// gives 37 and is cut to 31. Cubes and queries are clamped alike, so an overlap between them still
// meets in a shared tile.
int32_t clampTile(int32_t column, int shift, int32_t tiles) {
    return std::clamp<int32_t>(column < 0 ? 0 : column >> shift, 0, tiles - 1);
}

bool overRect(const CubeRun& run, const ColumnRect& rect) {
    return run.minX <= rect.X1 && rect.X0 <= run.maxX && run.minY <= rect.Y1 &&
           rect.Y0 <= run.maxY;
}

} // namespace

// Takes the longer of width and depth; height plays no part. A box 8 wide stays on level 0, one 9
// wide needs level 1 (16), and one over 256 stops at the last level. The 64-bit arithmetic keeps
// the difference of two far apart corners from overflowing.
int CubeIndex::levelOf(const CubeRun& run) {
    const int64_t extent =
        std::max(int64_t(run.maxX) - run.minX + 1, int64_t(run.maxY) - run.minY + 1);
    int level = 0;
    while (level < kLevels - 1 && (int64_t(1) << (kFirstTileShift + level)) < extent)
        ++level;
    return level;
}

// Tiles lie row after row by tx. Level 1 has 16 a side, so tile (2, 3) is at 2 * 16 + 3 = 35.
CubeIndex::Tile& CubeIndex::tile(int level, int32_t tx, int32_t ty) {
    const int32_t tiles = kTilesASide >> level;
    return m_tiles[std::size_t(level)][std::size_t(tx * tiles + ty)];
}

const CubeIndex::Tile& CubeIndex::tile(int level, int32_t tx, int32_t ty) const {
    const int32_t tiles = kTilesASide >> level;
    return m_tiles[std::size_t(level)][std::size_t(tx * tiles + ty)];
}

// The tile vectors get their full size here and keep it; rebuild() only empties the tiles.
CubeIndex::CubeIndex() {
    for (int level = 0; level < kLevels; ++level) {
        const std::size_t tiles = std::size_t(kTilesASide >> level);
        m_tiles[std::size_t(level)].resize(tiles * tiles);
    }
}

// Passes f the two tile coordinates rather than the tile. Both ends are clamped, so even a
// rectangle beyond the grid visits a border tile, and callers must filter what they find there.
template <typename F> void CubeIndex::forTilesOver(int level, const ColumnRect& rect, F f) {
    const int shift = kFirstTileShift + level;
    const int32_t tiles = kTilesASide >> level;
    const int32_t tx1 = clampTile(rect.X1, shift, tiles);
    const int32_t ty0 = clampTile(rect.Y0, shift, tiles), ty1 = clampTile(rect.Y1, shift, tiles);
    for (int32_t tx = clampTile(rect.X0, shift, tiles); tx <= tx1; ++tx)
        for (int32_t ty = ty0; ty <= ty1; ++ty)
            f(tx, ty);
}

void CubeIndex::rebuild(const CubeList& list) {
    for (std::vector<Tile>& level : m_tiles)
        for (Tile& cubes : level)
            cubes.clear();
    m_entries.clear();
    m_free.clear();
    m_order.clear();
    m_entries.reserve(list.Cubes.size());
    m_order.reserve(list.Cubes.size());
    for (const Cube& cube : list.Cubes)
        m_order.push_back(add(cube));
    renumberKeys();
}

// The new entry's key is still 0 and its number is not yet in m_order; the caller must do both
// before the next query. A reused number has its whole entry overwritten.
uint32_t CubeIndex::add(const Cube& cube) {
    Entry entry;
    entry.Run = cubeRun(cube);
    entry.Level = uint8_t(levelOf(entry.Run));
    uint32_t number;
    if (!m_free.empty()) {
        number = m_free.back();
        m_free.pop_back();
        m_entries[number] = entry;
    } else {
        number = uint32_t(m_entries.size());
        m_entries.push_back(entry);
    }
    const CubeRun& run = entry.Run;
    forTilesOver(entry.Level, ColumnRect{run.minX, run.maxX, run.minY, run.maxY},
                 [&](int32_t tx, int32_t ty) { tile(entry.Level, tx, ty).push_back(number); });
    return number;
}

void CubeIndex::remove(uint32_t number) {
    const Entry& entry = m_entries[number];
    const CubeRun& run = entry.Run;
    forTilesOver(entry.Level, ColumnRect{run.minX, run.maxX, run.minY, run.maxY},
                 [&](int32_t tx, int32_t ty) {
                     // The order inside a tile carries no meaning, so the last number fills the
                     // hole instead of shifting the rest. The entry itself stays in m_entries
                     // until its number is reused.
                     Tile& cubes = tile(entry.Level, tx, ty);
                     const auto at = std::find(cubes.begin(), cubes.end(), number);
                     if (at != cubes.end()) {
                         *at = cubes.back();
                         cubes.pop_back();
                     }
                 });
    m_free.push_back(number);
}

// Keys start at one gap, not at 0, which leaves room to insert before the first cube.
void CubeIndex::renumberKeys() {
    uint64_t key = 0;
    for (uint32_t number : m_order)
        m_entries[number].Key = key += kKeyGap;
}

// Expects m_order to hold the new numbers already. One cube between keys 16777216 and 33554432
// gets the middle, 25165824; at the end of the list an imaginary neighbour makes the step a full
// gap.
void CubeIndex::assignKeys(std::size_t at, std::size_t count) {
    if (count == 0)
        return;
    const uint64_t low = at == 0 ? 0 : m_entries[m_order[at - 1]].Key;
    const std::size_t after = at + count;
    const uint64_t high = after < m_order.size() ? m_entries[m_order[after]].Key
                                                 : low + kKeyGap * (uint64_t(count) + 1);
    const uint64_t step = (high - low) / (uint64_t(count) + 1);
    // Fewer free values than cubes between the neighbours: equal keys would lose the order, so the
    // whole list is numbered afresh.
    if (step == 0) {
        renumberKeys();
        return;
    }
    for (std::size_t n = 0; n < count; ++n)
        m_entries[m_order[at + n]].Key = low + step * (uint64_t(n) + 1);
}

void CubeIndex::splice(std::size_t at, std::size_t removed, std::span<const Cube> inserted) {
    // The second test subtracts rather than adding at + removed, which could wrap; the first one
    // makes that subtraction valid.
    if (at > m_order.size() || removed > m_order.size() - at)
        throw std::out_of_range("The cubes to replace are not all in the list");
    // Removing first lets the added cubes take over the freed numbers.
    for (std::size_t n = at; n < at + removed; ++n)
        remove(m_order[n]);
    std::vector<uint32_t> numbers;
    numbers.reserve(inserted.size());
    for (const Cube& cube : inserted)
        numbers.push_back(add(cube));
    const auto from = m_order.begin() + std::ptrdiff_t(at);
    const auto to = from + std::ptrdiff_t(removed);
    // Overwrite what both share, then insert or erase the rest.
    const std::size_t shared = std::min(removed, numbers.size());
    // Replacing 3 cubes by 1 overwrites one place and erases two; replacing 1 by 3 overwrites one
    // and inserts two. Cubes after the range keep their numbers and usually their keys.
    std::copy_n(numbers.begin(), shared, from);
    if (numbers.size() > shared)
        m_order.insert(from + std::ptrdiff_t(shared), numbers.begin() + std::ptrdiff_t(shared),
                       numbers.end());
    else
        m_order.erase(from + std::ptrdiff_t(shared), to);
    assignKeys(at, numbers.size());
}

template <typename Keep>
std::vector<uint32_t> CubeIndex::entriesOver(const ColumnRect& rect, Keep keep) const {
    std::vector<uint32_t> found;
    // A cube's level depends on its own size, not on the rectangle's, so each level has to be
    // searched.
    for (int level = 0; level < kLevels; ++level)
        forTilesOver(level, rect, [&](int32_t tx, int32_t ty) {
            for (uint32_t number : tile(level, tx, ty))
                if (keep(m_entries[number].Run))
                    found.push_back(number);
        });
    // A cube over several tiles was found once in each.
    std::sort(found.begin(), found.end(), [this](uint32_t a, uint32_t b) {
        return m_entries[a].Key < m_entries[b].Key;
    });
    // Keys are unique to an entry, so after the sort the repeats of a number stand side by side,
    // as unique needs.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::vector<CubeRun> CubeIndex::runsOver(const ColumnRect& rect) const {
    std::vector<CubeRun> runs;
    // The overlap test alone would not reject an inverted rectangle: columns 5..4 pass against a
    // cube over 0..9.
    if (rect.empty())
        return runs;
    const std::vector<uint32_t> found =
        entriesOver(rect, [&rect](const CubeRun& run) { return overRect(run, rect); });
    runs.reserve(found.size());
    for (uint32_t number : found)
        runs.push_back(m_entries[number].Run);
    return runs;
}

// Erasing cubes count as well as drawing ones. The match with the largest key is the latest in the
// list, and since keys rise along m_order, a binary search turns that key back into a place.
int32_t CubeIndex::lastCubeAt(int32_t x, int32_t y, int32_t z) const {
    const std::vector<uint32_t> found =
        entriesOver(ColumnRect{x, x, y, y}, [&](const CubeRun& run) {
            return run.minX <= x && x <= run.maxX && run.minY <= y && y <= run.maxY &&
                   run.minZ <= z && z <= run.maxZ;
        });
    if (found.empty())
        return -1;
    const uint64_t key = m_entries[found.back()].Key;
    const auto place = std::lower_bound(
        m_order.begin(), m_order.end(), key,
        [this](uint32_t number, uint64_t k) { return m_entries[number].Key < k; });
    return int32_t(place - m_order.begin());
}

std::size_t CubeIndex::byteCount() const {
    std::size_t bytes = sizeof(*this) + m_entries.capacity() * sizeof(Entry) +
                        (m_free.capacity() + m_order.capacity()) * sizeof(uint32_t);
    for (const std::vector<Tile>& level : m_tiles)
        for (const Tile& cubes : level)
            bytes += sizeof(Tile) + cubes.capacity() * sizeof(uint32_t);
    return bytes;
}
