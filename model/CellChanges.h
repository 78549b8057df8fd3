#pragma once

// Which cells of a grid changed since a reader last looked, so that what is
// made from the cells (the slice views' images, the preview's points) can be
// made again for the changed part alone.
//
// The grid reports each change as a box of cells (touch) or as a change of
// everything (touchAll: a new size, a cleared grid, cells written without
// saying where). A reader keeps a CellChangeMark and asks since(mark): the
// one box holding every cell changed after the mark, an empty box when none
// changed, or nothing when that is not known (the mark is another grid's or
// too old, or everything changed); the mark then stands at the present.
// Several readers may look at different times: each gets what changed since
// its own mark.

#include <array>
#include <cstdint>
#include <optional>

// Cells X0..X1, Y0..Y1, Z0..Z1, inclusive; empty when any minimum exceeds
// its maximum.
struct CellBox {
    int32_t X0 = 0, X1 = -1, Y0 = 0, Y1 = -1, Z0 = 0, Z1 = -1;

    bool empty() const { return X0 > X1 || Y0 > Y1 || Z0 > Z1; }
    // The smallest box holding this one and other.
    void unite(const CellBox& other);
};

// Where a reader stands: the grid it read (every CellChanges has its own
// number) and the change it has seen last. The default mark is no grid's.
struct CellChangeMark {
    uint64_t Grid = 0;
    uint64_t Change = 0;
};

class CellChanges {
public:
    // A grid of its own: every reader's first look finds everything changed.
    CellChanges();
    CellChanges(const CellChanges&) = delete;
    CellChanges& operator=(const CellChanges&) = delete;

    void touch(const CellBox& box);
    void touchAll();
    // Whether a change of everything is open: no reader has looked since, so
    // a box reported now would tell nobody anything.
    bool allTouched() const { return m_open && m_entries[m_last % kEntries].All; }
    std::optional<CellBox> since(CellChangeMark& mark);

private:
    // The last kEntries changes, the newest at m_last; change n is in slot
    // n % kEntries. A change stays open (later touches widen it) until a
    // reader looks.
    static constexpr uint64_t kEntries = 32;
    struct Entry {
        CellBox Box;
        bool All = false;
    };
    Entry& newest() { return m_entries[m_last % kEntries]; }

    uint64_t m_grid = 0;
    uint64_t m_last = 0;
    bool m_open = false;
    std::array<Entry, kEntries> m_entries{};
};
