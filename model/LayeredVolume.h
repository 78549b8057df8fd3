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
// The cover works on two masks per (x, y) column: the cells the layer may
// not hold (no layer, or a layer painted before it), kept from one cover to
// the next and changed by the cells of the layers that moved past it, and
// the layer's cells no box holds yet. A cover therefore costs in proportion
// to the cells that changed and the boxes it grows, not to the volume.
// Coordinates are local to the volume, 0..size-1.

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

    // A lower bound on the boxes of every cover of all of the layer's cells
    // at its present place, whatever way the boxes are chosen: a cell of the
    // layer that no box the layer may hold shares with another cell of the
    // layer needs a box of its own, and the other cells at least one more.
    // Counting stops as soon as the bound passes enough.
    std::size_t fewestBoxes(int layer, std::size_t enough);

    std::size_t index(int x, int y, int z) const {
        return (static_cast<std::size_t>(x) * static_cast<std::size_t>(m_sizes[1]) +
                static_cast<std::size_t>(y)) *
                   static_cast<std::size_t>(m_sizes[2]) +
               static_cast<std::size_t>(z);
    }

private:
    LocalBox boundsOf(std::span<const uint32_t> cells) const;
    // Makes m_blocked hold the cells of no layer and of the layers painted
    // before layer.
    void blockLayersBefore(int layer);
    void setBlocked(int layer, bool blocked);
    void markUnheld(std::span<const uint32_t> cells, bool unheld);
    ColumnMask& blocked(int x, int y) { return m_blocked[column(x, y)]; }
    ColumnMask& unheld(int x, int y) { return m_unheld[column(x, y)]; }
    std::size_t column(int x, int y) const {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(m_sizes[1]) +
               static_cast<std::size_t>(y);
    }
    std::array<int16_t, 3> cellAt(uint32_t i) const;
    // Whether (x, y, z) lies within m_area.
    bool inArea(int x, int y, int z) const {
        return x >= m_area.Low[0] && x <= m_area.High[0] && y >= m_area.Low[1] &&
               y <= m_area.High[1] && z >= m_area.Low[2] && z <= m_area.High[2];
    }
    // Whether the layer may hold every cell of the box moved to x (axis 0)
    // or y (axis 1) = at.
    bool faceAllowed(int axis, int at, const LocalBox& box);
    LocalBox grow(const std::array<int16_t, 3>& seed, const std::array<int, 3>& axes);
    void growAlongZ(LocalBox& box);
    bool canGrow(const std::array<int16_t, 3>& seed);
    std::size_t unheldCells(const LocalBox& box);
    void hold(const LocalBox& box);
    // Whether some box the layer may hold takes in the cell and another cell
    // of the layer; true as well when the search gives up (too far to look).
    // The layer's cells are marked in m_unheld meanwhile.
    bool sharesABox(const std::array<int16_t, 3>& cell);
    bool sharesTowards(const std::array<int16_t, 3>& cell, const std::array<int, 3>& step);
    // How many cells from z on, stepping by step, the layer may hold in the
    // column (at most limit), and whether a cell of the layer is among them
    // (the first one not looked at in the cell's own column).
    struct FreeRun {
        int Length = 0;
        bool MeetsLayer = false;
    };
    FreeRun freeRun(int x, int y, int z, int step, int limit, bool ownColumn);
    void dropRedundant(std::vector<LocalBox>& boxes, int layer, std::span<const uint32_t> skip);

    std::array<int, 3> m_sizes{};
    std::vector<uint16_t> m_label;              // per cell: its layer, or kNoLayer
    std::vector<std::vector<uint32_t>> m_cells; // per layer
    std::vector<LocalBox> m_bounds;             // per layer: the bounds of its cells
    std::vector<uint16_t> m_order;
    std::vector<uint16_t> m_rankOf;    // per layer: its place in the order
    std::vector<bool> m_layerBlocked;  // per layer: whether m_blocked holds its cells
    std::vector<ColumnMask> m_blocked; // per column
    std::vector<ColumnMask> m_unheld;  // per column; empty between covers
    LocalBox m_area;                   // during a cover: the bounds of the layer's cells
    std::vector<uint8_t> m_holders;    // per cell, for dropRedundant
};
