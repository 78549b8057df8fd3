/*
 * Keeps grid changes in a ring of numbered entries and answers each reader from those after its
 * own mark. Touches widen one open entry until since closes it, so no later touch can slip into an
 * entry a reader has already seen. One shared counter numbers the grids.
 */
#include "CellChanges.h"

#include <algorithm>
#include <atomic>

void CellBox::unite(const CellBox& other) {
    if (other.empty())
        return;
    if (empty()) {
        *this = other;
        return;
    }
    X0 = std::min(X0, other.X0), X1 = std::max(X1, other.X1);
    Y0 = std::min(Y0, other.Y0), Y1 = std::max(Y1, other.Y1);
    Z0 = std::min(Z0, other.Z0), Z1 = std::max(Z1, other.Z1);
}

namespace {

uint64_t nextGridNumber() {
    static std::atomic<uint64_t> last{0};
    // Counting starts at 1, so the default mark's 0 matches no grid.
    return ++last;
}

} // namespace

CellChanges::CellChanges() : m_grid(nextGridNumber()) {
    touchAll();
}

void CellChanges::touch(const CellBox& box) {
    if (box.empty())
        return;
    if (!m_open) {
        ++m_last;
        newest() = Entry{box, false};
        m_open = true;
        return;
    }
    newest().Box.unite(box);
}

void CellChanges::touchAll() {
    if (!m_open) {
        ++m_last;
        newest() = Entry{};
        m_open = true;
    }
    newest().All = true;
}

std::optional<CellBox> CellChanges::since(CellChangeMark& mark) {
    // Later touches start a change of their own, which this reader has not seen.
    m_open = false;
    // With m_last at 40, a mark at 8 needs changes 9 to 40, which just fill the 32 slots; a mark
    // at 7 would need change 8, whose slot change 40 has taken.
    const bool known =
        mark.Grid == m_grid && mark.Change <= m_last && mark.Change + kEntries >= m_last;
    const uint64_t from = mark.Change;
    mark = CellChangeMark{m_grid, m_last};
    if (!known)
        return std::nullopt;
    CellBox changed;
    for (uint64_t n = from + 1; n <= m_last; ++n) {
        const Entry& entry = m_entries[n % kEntries];
        if (entry.All)
            return std::nullopt;
        changed.unite(entry.Box);
    }
    return changed;
}
