#pragma once

// The cells of a box-shaped volume sorted into layers, for covering them with
// boxes painted one after the other (SectionCover.h).
//
// Every cell belongs to one layer or to none. A layer is a colour, or the
// erase layer: empty cells a cover may paint over and clear again. Cells of no
// layer are empty cells no box may touch. The order gives each layer its
// place: a layer painted earlier is covered by later ones where they overlap.
// A box of layer k may therefore hold cells of k and of the layers painted
// after k, never cells of an earlier layer or of no layer.
//
// Internally each cell holds its layer's rank in the order (1 = painted
// first, 0 = no layer), so "may hold" is one comparison and "belongs to k" is
// equality with k's rank. Coordinates are local to the volume, 0..size-1.

#include "ColumnMask.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

inline constexpr uint16_t kNoLayer = 0xFFFF;

// A box of the volume: inclusive corners, Low <= High on every axis.
struct LocalBox {
    std::array<int16_t, 3> Low{};
    std::array<int16_t, 3> High{};
};

class LayeredVolume {
public:
    // labels[(x * sizeY + y) * sizeZ + z] is the cell's layer, 0..layers-1,
    // or kNoLayer. The order starts as 0, 1, .., layers-1.
    LayeredVolume(std::array<int, 3> sizes, std::span<const uint16_t> labels, int layers);

    int layers() const { return static_cast<int>(m_cells.size()); }
    const std::array<int, 3>& sizes() const { return m_sizes; }
    // The cells of a layer as volume indices, in index order.
    const std::vector<uint32_t>& cellsOf(int layer) const {
        return m_cells[static_cast<std::size_t>(layer)];
    }
    // order[p] is the layer painted at place p (a permutation of all layers).
    void setOrder(std::span<const uint16_t> order);
    const std::vector<uint16_t>& order() const { return m_order; }
    // The layers at places p and p + 1 change places.
    void swapPlaces(int p);

    // Boxes of layer that together hold every cell of it not in skip (volume
    // indices of the layer's cells that need no box), each box holding only
    // cells the layer may hold at its place. Greedy: from the first cell not
    // yet held, the largest box grown along the axes in the best of six
    // orders, then boxes whose cells others hold as well are dropped.
    // Nothing when more than budget boxes would be needed.
    // Count leaves the redundant boxes in (the count is then an upper bound).
    enum class CoverUse { Count, Emit };
    std::optional<std::vector<LocalBox>> cover(int layer, std::size_t budget,
                                               std::span<const uint32_t> skip = {},
                                               CoverUse use = CoverUse::Emit);

    std::size_t index(int x, int y, int z) const {
        return (static_cast<std::size_t>(x) * static_cast<std::size_t>(m_sizes[1]) +
                static_cast<std::size_t>(y)) *
                   static_cast<std::size_t>(m_sizes[2]) +
               static_cast<std::size_t>(z);
    }

private:
    LocalBox boundsOf(std::span<const uint32_t> cells) const;
    // The cover works inside the bounds of the layer's cells (a box reaching
    // further holds no more of them) on two masks per column of the bounds.
    void prepareMasks(int layer, std::span<const uint32_t> skip);
    ColumnMask& blocked(int x, int y) { return m_blocked[maskIndex(x, y)]; }
    ColumnMask& unheld(int x, int y) { return m_unheld[maskIndex(x, y)]; }
    std::size_t maskIndex(int x, int y) const {
        return static_cast<std::size_t>(x - m_area.Low[0]) * m_areaY +
               static_cast<std::size_t>(y - m_area.Low[1]);
    }
    bool faceAllowed(int axis, int at, const LocalBox& box);
    LocalBox grow(const std::array<int16_t, 3>& seed, const std::array<int, 3>& axes);
    void growAlongZ(LocalBox& box);
    std::size_t unheldCells(const LocalBox& box);
    void hold(const LocalBox& box);
    void dropRedundant(std::vector<LocalBox>& boxes, uint16_t rank, std::span<const uint32_t> skip);

    std::array<int, 3> m_sizes{};
    std::vector<uint16_t> m_rank;               // per cell: its layer's rank, 0 for none
    std::vector<std::vector<uint32_t>> m_cells; // per layer
    std::vector<LocalBox> m_bounds;             // per layer: the bounds of its cells
    std::vector<uint16_t> m_order;
    std::vector<uint16_t> m_rankOf; // per layer
    // During a cover: the layer's bounds, and per column of them the cells
    // the layer may not hold and the layer's cells no box holds yet.
    LocalBox m_area;
    std::size_t m_areaY = 0;
    std::vector<ColumnMask> m_blocked;
    std::vector<ColumnMask> m_unheld;
    std::vector<uint8_t> m_holders; // per cell, for dropRedundant
};
