#pragma once

// The cubes of one list by place, so that rebuilding the columns under a
// changed box visits only the cubes over those columns, in list order,
// instead of the whole list.
//
// The grid's columns are cut into square tiles on six levels, 8, 16, 32, 64,
// 128 and 256 columns a side. A cube is listed in the tiles of the smallest
// level whose side is at least the cube's width and depth, so it lies over at
// most 2 x 2 of them: every cube costs at most four entries, however large.
// The tiles hold stable numbers of the cubes, not their places in the list,
// so that inserting or removing a cube renumbers nothing; each cube carries
// an order key that grows along the list instead (keys are spread with gaps
// and dealt out again only when a gap runs out).
//
// Invariant: after rebuild(list) and each splice() that mirrors a change of
// that list, the index holds exactly the list's cubes in the list's order.

#include "BuildGrid.h"
#include "Cube.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// A rectangle of columns, inclusive on both axes.
struct ColumnRect {
    int32_t X0 = 0, X1 = -1, Y0 = 0, Y1 = -1;
    bool empty() const { return X0 > X1 || Y0 > Y1; }
};

class CubeIndex {
public:
    CubeIndex(); // empty
    // Forgets everything and lists the cubes of list.
    void rebuild(const CubeList& list);
    // The cubes at places at .. at + removed - 1 of the list were replaced by
    // inserted. Throws std::out_of_range when they are not all in the list.
    void splice(std::size_t at, std::size_t removed, std::span<const Cube> inserted);
    std::size_t size() const { return m_order.size(); }

    // The runs of the cubes whose boxes reach over a column of rect, in list
    // order.
    std::vector<CubeRun> runsOver(const ColumnRect& rect) const;
    // The place in the list of the last cube whose box holds cell (x, y, z);
    // -1 when none does.
    int32_t lastCubeAt(int32_t x, int32_t y, int32_t z) const;

    // The bytes the index holds (its tiles, cubes and order).
    std::size_t byteCount() const;

private:
    static constexpr int kLevels = 6;
    static constexpr int kFirstTileShift = 3; // 8 columns a side on the first level
    static constexpr int kTilesASide = 256 >> kFirstTileShift;

    struct Entry {
        CubeRun Run;
        uint64_t Key = 0; // grows along the list
        uint8_t Level = 0;
    };
    using Tile = std::vector<uint32_t>; // numbers of entries

    static int levelOf(const CubeRun& run);
    Tile& tile(int level, int32_t tx, int32_t ty);
    const Tile& tile(int level, int32_t tx, int32_t ty) const;
    // Calls f(tile) for every tile of the level over rect.
    template <typename F> static void forTilesOver(int level, const ColumnRect& rect, F f);
    uint32_t add(const Cube& cube);
    void remove(uint32_t number);
    // Order keys for count cubes placed from place at on, between their
    // neighbours; all keys dealt out again when the gap is too small.
    void assignKeys(std::size_t at, std::size_t count);
    void renumberKeys();
    // The numbers of the entries over rect that pass keep, in list order.
    template <typename Keep> std::vector<uint32_t> entriesOver(const ColumnRect& rect, Keep keep) const;

    std::array<std::vector<Tile>, kLevels> m_tiles;
    std::vector<Entry> m_entries;
    std::vector<uint32_t> m_free;  // numbers of removed entries, for reuse
    std::vector<uint32_t> m_order; // the entries in list order
};
