/*
 * Covers one layer's cells with boxes, given the order in which layers are painted. The
 * constructor sorts the cells by layer. A cover then brings the per-column mask of forbidden cells
 * up to date with the order, marks the layer's cells as not held, and grows boxes from the cells
 * still marked until none is left. The masks, the area and the holder counts are members shared
 * between calls, so one object serves one cover at a time, and a cover leaves the not-held mask
 * and the counts cleared for the next.
 */
#include "LayeredVolume.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace {

// The six orders in which a box grows along the axes.
constexpr std::array<std::array<int, 3>, 6> kAxisOrders = {
    {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};

// Counts stop at 253, below the free mark of 254, so no cell can be counted up into looking free.
constexpr uint8_t kManyHolders = 0xFD; // a count that no longer goes down
constexpr uint8_t kFree = 0xFE;        // a cell that needs no box

} // namespace

// No cells give an inverted box (Low 32767, High -1) that contains nothing; cover returns before
// using such bounds as its area.
LocalBox LayeredVolume::boundsOf(std::span<const uint32_t> cells) const {
    LocalBox bounds;
    bounds.Low = {INT16_MAX, INT16_MAX, INT16_MAX};
    bounds.High = {-1, -1, -1};
    for (uint32_t i : cells) {
        const std::array<int16_t, 3> at = cellAt(i);
        for (std::size_t a = 0; a < 3; ++a) {
            bounds.Low[a] = std::min(bounds.Low[a], at[a]);
            bounds.High[a] = std::max(bounds.High[a], at[a]);
        }
    }
    return bounds;
}

LayeredVolume::LayeredVolume(std::array<int, 3> sizes, std::span<const uint16_t> labels, int layers)
    : m_sizes(sizes) {
    const std::size_t volume = static_cast<std::size_t>(sizes[0]) *
                               static_cast<std::size_t>(sizes[1]) *
                               static_cast<std::size_t>(sizes[2]);
    // Keeping layers below kNoLayer means that no real layer number can be mistaken for the mark
    // of a cell without a layer, and that every layer and place fits in uint16_t.
    if (labels.size() != volume || layers < 0 || layers >= kNoLayer)
        throw std::invalid_argument("The layers do not match the volume");
    m_cells.resize(static_cast<std::size_t>(layers));
    m_label.assign(labels.begin(), labels.end());
    m_blocked.assign(static_cast<std::size_t>(sizes[0]) * static_cast<std::size_t>(sizes[1]),
                     ColumnMask{});
    m_unheld.assign(m_blocked.size(), ColumnMask{});
    const auto columnSize = static_cast<std::size_t>(sizes[2]);
    for (std::size_t i = 0; i < volume; ++i) {
        if (labels[i] == kNoLayer) {
            // With columns of 100 cells, index 370 is column 3, z 70, which is bit 6 of word 1.
            // These bits belong to no layer's cell list, so setBlocked, which walks those lists,
            // never clears them.
            const std::size_t z = i % columnSize;
            m_blocked[i / columnSize][z / 64] |= uint64_t{1} << (z % 64);
            continue;
        }
        if (labels[i] >= layers)
            throw std::invalid_argument("A cell names a layer that does not exist");
        // Indices are added in rising order, so each list is sorted; cover takes its seeds in that
        // order.
        m_cells[labels[i]].push_back(static_cast<uint32_t>(i));
    }
    m_holders.assign(volume, 0);
    m_bounds.resize(m_cells.size());
    for (std::size_t layer = 0; layer < m_cells.size(); ++layer)
        m_bounds[layer] = boundsOf(m_cells[layer]);
    m_layerBlocked.assign(m_cells.size(), false);
    m_order.resize(m_cells.size());
    std::iota(m_order.begin(), m_order.end(), uint16_t{0});
    m_rankOf = m_order;
}

// The whole order is checked before anything is stored, so a refused order leaves the old one in
// force. The masks are not touched here: the next blockLayersBefore compares the new ranks with
// what is blocked.
void LayeredVolume::setOrder(std::span<const uint16_t> order) {
    std::vector<bool> named(m_cells.size(), false);
    for (const uint16_t layer : order) {
        if (layer >= m_cells.size() || named[layer])
            throw std::invalid_argument("The order does not name every layer once");
        named[layer] = true;
    }
    if (order.size() != m_cells.size())
        throw std::invalid_argument("The order does not name every layer once");
    m_order.assign(order.begin(), order.end());
    for (std::size_t p = 0; p < m_order.size(); ++p)
        m_rankOf[m_order[p]] = static_cast<uint16_t>(p);
}

// Both p and p + 1 must be valid places; nothing checks this. The order and the ranks are inverse
// tables and must change together.
void LayeredVolume::swapPlaces(int p) {
    const auto place = static_cast<std::size_t>(p);
    std::swap(m_order[place], m_order[place + 1]);
    m_rankOf[m_order[place]] = static_cast<uint16_t>(place);
    m_rankOf[m_order[place + 1]] = static_cast<uint16_t>(place + 1);
}

// The inverse of index(). For sizes 10, 20, 30, cell 1925 lies in column 64 at z 5, and column 64
// is x 3, y 4.
std::array<int16_t, 3> LayeredVolume::cellAt(uint32_t i) const {
    const auto columnSize = static_cast<uint32_t>(m_sizes[2]);
    const uint32_t column = i / columnSize;
    return {static_cast<int16_t>(column / static_cast<uint32_t>(m_sizes[1])),
            static_cast<int16_t>(column % static_cast<uint32_t>(m_sizes[1])),
            static_cast<int16_t>(i % columnSize)};
}

void LayeredVolume::setBlocked(int layer, bool blocked) {
    const auto l = static_cast<std::size_t>(layer);
    // A layer already in the wanted state costs nothing, so after a swap of neighbouring places
    // few cells need rewriting.
    if (m_layerBlocked[l] == blocked)
        return;
    m_layerBlocked[l] = blocked;
    const auto columnSize = static_cast<uint32_t>(m_sizes[2]);
    for (uint32_t i : m_cells[l]) {
        const uint32_t z = i % columnSize;
        uint64_t& word = m_blocked[i / columnSize][z / 64];
        const uint64_t bit = uint64_t{1} << (z % 64);
        word = blocked ? word | bit : word & ~bit;
    }
}

// For the order 2, 0, 1 and layer 0, layer 2 becomes blocked while 0 and 1 are cleared: the
// layer's own rank is not below itself, so its own cells stay open.
void LayeredVolume::blockLayersBefore(int layer) {
    const uint16_t rank = m_rankOf[static_cast<std::size_t>(layer)];
    for (std::size_t other = 0; other < m_cells.size(); ++other)
        setBlocked(static_cast<int>(other), m_rankOf[other] < rank);
}

void LayeredVolume::markUnheld(std::span<const uint32_t> cells, bool unheld) {
    const auto columnSize = static_cast<uint32_t>(m_sizes[2]);
    for (uint32_t i : cells) {
        const uint32_t z = i % columnSize;
        uint64_t& word = m_unheld[i / columnSize][z / 64];
        const uint64_t bit = uint64_t{1} << (z % 64);
        word = unheld ? word | bit : word & ~bit;
    }
}

namespace {

// The bits of z0..z1, and the words they lie in.
struct ZRange {
    ColumnMask Bits{};
    std::size_t First = 0, Last = 0;
};

// Needs 0 <= z0 <= z1. For 60..70 it gives words 0 and 1, with bits 60..63 in the first and bits
// 0..6 in the second.
ZRange zRange(int z0, int z1) {
    ZRange range;
    range.First = static_cast<std::size_t>(z0 >> 6);
    range.Last = static_cast<std::size_t>(z1 >> 6);
    for (std::size_t w = range.First; w <= range.Last; ++w) {
        const int low = std::max(z0 - 64 * static_cast<int>(w), 0);
        const int high = std::min(z1 - 64 * static_cast<int>(w), 63);
        // A full upper end is treated apart because shifting a 64-bit value by 64 is undefined.
        const uint64_t upTo = high == 63 ? ~uint64_t{0} : (uint64_t{1} << (high + 1)) - 1;
        range.Bits[w] = upTo & (~uint64_t{0} << low);
    }
    return range;
}

bool meets(const ColumnMask& a, const ZRange& r) {
    for (std::size_t w = r.First; w <= r.Last; ++w)
        if (a[w] & r.Bits[w])
            return true;
    return false;
}

// Set bits of a word; written out, as the plain build has no popcount
// instruction to call.
int bitCount(uint64_t x) {
    // Sums bits in pairs, then in fours, then in bytes; the multiplication adds all bytes into the
    // top one. For 0xFF the steps give 0xAA, 0x44 and 0x08, so 8.
    x -= (x >> 1) & 0x5555555555555555u;
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((x * 0x0101010101010101u) >> 56);
}

std::size_t countIn(const ColumnMask& a, const ZRange& r) {
    int count = 0;
    for (std::size_t w = r.First; w <= r.Last; ++w)
        count += bitCount(a[w] & r.Bits[w]);
    return static_cast<std::size_t>(count);
}

void clearIn(ColumnMask& a, const ZRange& r) {
    for (std::size_t w = r.First; w <= r.Last; ++w)
        a[w] &= ~r.Bits[w];
}

} // namespace

// Only the new slab is tested, since the box itself is already known to be allowed. The axis must
// be 0 or 1, as 1 - axis picks the other horizontal one; z is handled by growAlongZ.
bool LayeredVolume::faceAllowed(int axis, int at, const LocalBox& box) {
    const ZRange range = zRange(box.Low[2], box.High[2]);
    const int other = 1 - axis;
    for (int v = box.Low[static_cast<std::size_t>(other)];
         v <= box.High[static_cast<std::size_t>(other)]; ++v)
        if (meets(axis == 0 ? blocked(at, v) : blocked(v, at), range))
            return false;
    return true;
}

// Each axis is stretched as far as it goes before the next one starts, so an early axis can narrow
// what later ones reach. That is why cover tries several orders. The seed itself must be a cell
// the layer may hold.
LocalBox LayeredVolume::grow(const std::array<int16_t, 3>& seed, const std::array<int, 3>& axes) {
    LocalBox box{seed, seed};
    for (int axis : axes) {
        const auto a = static_cast<std::size_t>(axis);
        if (axis == 2) {
            growAlongZ(box);
            continue;
        }
        // The area limit is tested first, which keeps the mask lookup inside the volume. Growing
        // past the area would gain nothing, as the layer has no cells there.
        while (box.Low[a] > m_area.Low[a] && faceAllowed(axis, box.Low[a] - 1, box))
            --box.Low[a];
        while (box.High[a] < m_area.High[a] && faceAllowed(axis, box.High[a] + 1, box))
            ++box.High[a];
    }
    return box;
}

// Along z the cells the box's columns may not hold are gathered into one
// mask, and the box reaches to the nearest of them below and above.
void LayeredVolume::growAlongZ(LocalBox& box) {
    ColumnMask any{};
    for (int x = box.Low[0]; x <= box.High[0]; ++x)
        for (int y = box.Low[1]; y <= box.High[1]; ++y) {
            const ColumnMask& b = blocked(x, y);
            for (std::size_t w = 0; w < 4; ++w)
                any[w] |= b[w];
        }
    int low = box.Low[2];
    while (low > m_area.Low[2] && !hasBit(any, low - 1))
        --low;
    // With the box at z 5, blocked cells at 2 and 9 and an area of 0..20, the box becomes 3..8.
    // The area's end takes over when the next blocked cell lies beyond it.
    const int high = std::min<int>(nextSet(any, box.High[2] + 1) - 1, m_area.High[2]);
    box.Low[2] = static_cast<int16_t>(low);
    box.High[2] = static_cast<int16_t>(high);
}

// Whether a box at the seed can take in any neighbour of it.
bool LayeredVolume::canGrow(const std::array<int16_t, 3>& seed) {
    const int x = seed[0], y = seed[1], z = seed[2];
    const auto open = [&](int cx, int cy, int cz) {
        return inArea(cx, cy, cz) && !hasBit(blocked(cx, cy), cz);
    };
    return open(x - 1, y, z) || open(x + 1, y, z) || open(x, y - 1, z) || open(x, y + 1, z) ||
           open(x, y, z - 1) || open(x, y, z + 1);
}

// The score of a candidate box: cells already held, skipped cells and cells of later layers inside
// it add nothing.
std::size_t LayeredVolume::unheldCells(const LocalBox& box) {
    const ZRange range = zRange(box.Low[2], box.High[2]);
    std::size_t count = 0;
    for (int x = box.Low[0]; x <= box.High[0]; ++x)
        for (int y = box.Low[1]; y <= box.High[1]; ++y)
            count += countIn(unheld(x, y), range);
    return count;
}

void LayeredVolume::hold(const LocalBox& box) {
    const ZRange range = zRange(box.Low[2], box.High[2]);
    for (int x = box.Low[0]; x <= box.High[0]; ++x)
        for (int y = box.Low[1]; y <= box.High[1]; ++y)
            clearIn(unheld(x, y), range);
}

std::optional<std::vector<LocalBox>>
LayeredVolume::cover(int layer, std::size_t budget, std::span<const uint32_t> skip, CoverUse use) {
    const std::vector<uint32_t>& cells = cellsOf(layer);
    if (cells.empty())
        return std::vector<LocalBox>{};
    blockLayersBefore(layer);
    m_area = m_bounds[static_cast<std::size_t>(layer)];
    markUnheld(cells, true);
    // Must follow the marking of all cells, or the skipped ones would be marked again. Skipped
    // cells never become seeds, though boxes may still take them in.
    markUnheld(skip, false);
    std::vector<LocalBox> boxes;
    for (uint32_t i : cells) {
        const std::array<int16_t, 3> seed = cellAt(i);
        if (!hasBit(unheld(seed[0], seed[1]), seed[2]))
            continue;
        // The seed alone is the fallback when no neighbour can be taken in. Otherwise the first
        // grown box replaces it, as it counts at least the seed.
        LocalBox best{seed, seed};
        std::size_t bestCount = 0;
        for (const auto& axes : kAxisOrders) {
            if (!canGrow(seed))
                break;
            const LocalBox box = grow(seed, axes);
            const std::size_t count = unheldCells(box);
            // The strict comparison lets the earlier axis order win a tie, so the result is
            // repeatable.
            if (count > bestCount) {
                best = box;
                bestCount = count;
            }
        }
        hold(best);
        boxes.push_back(best);
        if (boxes.size() > budget) {
            // Giving up leaves cells marked that no box holds yet; they would count as unheld in
            // the next cover. A finished cover has cleared them all through hold.
            markUnheld(cells, false);
            return std::nullopt;
        }
    }
    if (use == CoverUse::Emit)
        dropRedundant(boxes, layer, skip);
    return boxes;
}

// A box is dropped when every cell of the layer in it that needs a box is
// held by another box as well. A cell held by many boxes keeps them all: its
// count no longer tells how many are left.
void LayeredVolume::dropRedundant(std::vector<LocalBox>& boxes, int layer,
                                  std::span<const uint32_t> skip) {
    const auto label = static_cast<uint16_t>(layer);
    for (uint32_t i : skip)
        m_holders[i] = kFree;
    // Visits the layer's cells in the box that need one and stops at the first for which visit
    // returns false; the result tells whether all agreed.
    const auto forCells = [&](const LocalBox& box, auto&& visit) {
        for (int x = box.Low[0]; x <= box.High[0]; ++x)
            for (int y = box.Low[1]; y <= box.High[1]; ++y) {
                const std::size_t row = index(x, y, 0);
                for (int z = box.Low[2]; z <= box.High[2]; ++z)
                    if (m_label[row + z] == label && m_holders[row + z] != kFree &&
                        !visit(m_holders[row + z]))
                        return false;
            }
        return true;
    };
    for (const LocalBox& box : boxes)
        forCells(box, [](uint8_t& n) {
            n = n + 1 >= kManyHolders ? kManyHolders : static_cast<uint8_t>(n + 1);
            return true;
        });
    std::vector<bool> keep(boxes.size(), true);
    // Boxes are tried from last to first. Lowering the counts after each drop makes the next test
    // see only the boxes still there: a cell held by two boxes falls to 1 when one goes, and the
    // other must then stay. No cell thus loses its last box.
    for (std::size_t b = boxes.size(); b-- > 0;) {
        if (!forCells(boxes[b], [](uint8_t& n) { return n >= 2 && n != kManyHolders; }))
            continue;
        keep[b] = false;
        forCells(boxes[b], [](uint8_t& n) {
            --n;
            return true;
        });
    }
    std::size_t kept = 0;
    for (std::size_t b = 0; b < boxes.size(); ++b)
        if (keep[b])
            boxes[kept++] = boxes[b];
    boxes.resize(kept);
    // Walking the kept boxes is enough to reset the counts, because every counted cell is still in
    // at least one of them. The free marks are passed over here and cleared separately below.
    for (const LocalBox& box : boxes)
        forCells(box, [](uint8_t& n) {
            n = 0;
            return true;
        });
    for (uint32_t i : skip)
        m_holders[i] = 0;
}
