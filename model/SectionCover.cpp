/*
 * Trims the grid to the bounds of its used cells, answers the empty and one-box cases at once, and
 * otherwise turns the cells into layer labels for a LayeredVolume. Up to three erase choices
 * compete: those whose lower bound passes the limit drop out, the rest are counted, and the
 * winner's volume is built again, its order searched and its boxes read out. Work inside the
 * bounds uses local coordinates, z fastest; the bounds' low corner is added back when a box is
 * written. Passing the limit is reported through TooMany, not by an exception.
 */
#include "SectionCover.h"

#include "CoverOrder.h"
#include "LayeredVolume.h"
#include "ThreadSplit.h"

#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

constexpr uint32_t kUsed = 0x10000;

// The cast drops the used bit that the shift leaves above the colour: 0x10500 >> 8 is 0x105, which
// becomes 0x05.
uint8_t colourOf(uint32_t cell) {
    return static_cast<uint8_t>(cell >> 8);
}

// The used cells' bounds and what lies inside them, one byte per cell:
// colour + 1, or 0 for an empty cell.
struct ModelBounds {
    std::array<int, 3> Low{};
    // Sizes[0] == 0 is what coverCells tests for a grid without used cells.
    std::array<int, 3> Sizes{}; // 0 when nothing is used
    std::vector<uint16_t> Values;
    std::array<std::size_t, 256> ColourCells{};
    std::size_t EmptyCells = 0;
    // Takes local coordinates, already reduced by Low. With Sizes {2, 3, 4} the last cell (1, 2,
    // 3) gives (1 * 3 + 2) * 4 + 3 = 23, the last of 24.
    std::size_t index(int x, int y, int z) const {
        return (static_cast<std::size_t>(x) * static_cast<std::size_t>(Sizes[1]) +
                static_cast<std::size_t>(y)) *
                   static_cast<std::size_t>(Sizes[2]) +
               static_cast<std::size_t>(z);
    }
};

// Two passes: the first finds the extent of the used cells in the whole grid, the second copies
// that extent and counts cells per colour.
ModelBounds boundsOf(std::span<const uint32_t> cells, int sx, int sy, int sz) {
    // Both start beyond the opposite end, so the first used cell sets low and high at once, and
    // high stays at -1 when nothing is used.
    std::array<int, 3> low = {sx, sy, sz}, high = {-1, -1, -1};
    for (int x = 0; x < sx; ++x)
        for (int y = 0; y < sy; ++y) {
            const uint32_t* column = cells.data() + (static_cast<std::size_t>(x) * sy + y) * sz;
            for (int z = 0; z < sz; ++z)
                if (column[z] & kUsed) {
                    const std::array<int, 3> at = {x, y, z};
                    for (std::size_t a = 0; a < 3; ++a) {
                        low[a] = std::min(low[a], at[a]);
                        high[a] = std::max(high[a], at[a]);
                    }
                }
        }
    ModelBounds bounds;
    if (high[0] < 0)
        return bounds;
    bounds.Low = low;
    for (std::size_t a = 0; a < 3; ++a)
        bounds.Sizes[a] = high[a] - low[a] + 1;
    bounds.Values.resize(static_cast<std::size_t>(bounds.Sizes[0]) * bounds.Sizes[1] *
                         bounds.Sizes[2]);
    for (int x = 0; x < bounds.Sizes[0]; ++x)
        for (int y = 0; y < bounds.Sizes[1]; ++y)
            for (int z = 0; z < bounds.Sizes[2]; ++z) {
                const uint32_t cell =
                    cells[(static_cast<std::size_t>(x + low[0]) * sy + (y + low[1])) * sz +
                          (z + low[2])];
                const bool used = cell & kUsed;
                // Adding 1 keeps colour 0 apart from empty; colour 255 becomes 256, which needs
                // the 16-bit element.
                bounds.Values[bounds.index(x, y, z)] =
                    used ? static_cast<uint16_t>(colourOf(cell) + 1) : 0;
                if (used)
                    ++bounds.ColourCells[colourOf(cell)];
                else
                    ++bounds.EmptyCells;
            }
    return bounds;
}

// One box of one colour when the used cells fill their bounds.
std::optional<CoverBox> singleBox(const ModelBounds& b) {
    if (b.EmptyCells > 0)
        return std::nullopt;
    // Needs at least one used cell, or the search would end at end() and be dereferenced below.
    // coverCells has returned by then for an empty grid.
    const auto colour = std::find_if(b.ColourCells.begin(), b.ColourCells.end(),
                                     [](std::size_t n) { return n > 0; });
    // The first colour present must account for every cell; a second colour leaves its count short
    // of the total.
    if (*colour != b.Values.size())
        return std::nullopt;
    CoverBox box;
    box.X1 = b.Low[0], box.Y1 = b.Low[1], box.Z1 = b.Low[2];
    // Corners are inclusive: Low 4 with size 3 covers 4..6.
    box.X2 = b.Low[0] + b.Sizes[0] - 1, box.Y2 = b.Low[1] + b.Sizes[1] - 1;
    box.Z2 = b.Low[2] + b.Sizes[2] - 1;
    box.Colour = static_cast<uint8_t>(colour - b.ColourCells.begin());
    return box;
}

// The empty cells inside the bounds that no path of empty cells (through
// faces) joins to the space around them.
std::vector<bool> enclosedEmpty(const ModelBounds& b) {
    std::vector<bool> outside(b.Values.size(), false);
    std::deque<std::array<int, 3>> open;
    // Marks a cell before queueing it, so a cell enters the queue at most once and the fill ends.
    // Used cells stop it, and so does the edge of the bounds.
    const auto reach = [&](int x, int y, int z) {
        if (x < 0 || y < 0 || z < 0 || x >= b.Sizes[0] || y >= b.Sizes[1] || z >= b.Sizes[2])
            return;
        const std::size_t i = b.index(x, y, z);
        if (b.Values[i] != 0 || outside[i])
            return;
        outside[i] = true;
        open.push_back({x, y, z});
    };
    // The fill starts from every empty cell on the six faces of the bounds, since those touch the
    // space around the model.
    for (int x = 0; x < b.Sizes[0]; ++x)
        for (int y = 0; y < b.Sizes[1]; ++y)
            for (int z = 0; z < b.Sizes[2]; ++z)
                if (x == 0 || y == 0 || z == 0 || x == b.Sizes[0] - 1 || y == b.Sizes[1] - 1 ||
                    z == b.Sizes[2] - 1)
                    reach(x, y, z);
    while (!open.empty()) {
        const auto [x, y, z] = open.front();
        open.pop_front();
        reach(x - 1, y, z), reach(x + 1, y, z);
        reach(x, y - 1, z), reach(x, y + 1, z);
        reach(x, y, z - 1), reach(x, y, z + 1);
    }
    std::vector<bool> enclosed(b.Values.size(), false);
    for (std::size_t i = 0; i < b.Values.size(); ++i)
        enclosed[i] = b.Values[i] == 0 && !outside[i];
    return enclosed;
}

// Which empty cells the erase layer holds.
enum class EraseChoice { None, Enclosed, All };

// Labels has one layer number per cell of the bounds, or kNoLayer. The erase layer, if there is
// one, has the highest number and no entry in ColourOfLayer; -1 means there is none.
struct Layering {
    std::vector<uint16_t> Labels;
    std::vector<uint8_t> ColourOfLayer; // per colour layer
    int Layers = 0;
    int EraseLayer = -1;
};

Layering layering(const ModelBounds& b, EraseChoice choice, const std::vector<bool>& enclosed) {
    Layering l;
    std::array<uint16_t, 256> layerOfColour{};
    for (int c = 0; c < 256; ++c)
        if (b.ColourCells[static_cast<std::size_t>(c)] > 0) {
            // Layers are numbered by rising colour, without gaps: with colours 3 and 7 in use, 3
            // gets layer 0, 7 gets layer 1, and an erase layer would be 2.
            layerOfColour[static_cast<std::size_t>(c)] = static_cast<uint16_t>(l.Layers++);
            l.ColourOfLayer.push_back(static_cast<uint8_t>(c));
        }
    bool anyErase = false;
    l.Labels.resize(b.Values.size());
    for (std::size_t i = 0; i < b.Values.size(); ++i) {
        if (b.Values[i] != 0) {
            l.Labels[i] = layerOfColour[b.Values[i] - 1u];
            continue;
        }
        const bool erasable =
            choice == EraseChoice::All || (choice == EraseChoice::Enclosed && enclosed[i]);
        // l.Layers is still the number of colour layers here, so this label is the one the erase
        // layer receives after the loop.
        l.Labels[i] = erasable ? static_cast<uint16_t>(l.Layers) : kNoLayer;
        anyErase = anyErase || erasable;
    }
    // Without an erasable cell no layer is added, so no layer is left without cells.
    if (anyErase)
        l.EraseLayer = l.Layers++;
    return l;
}

// The boxes of the layers in their order, the erase layer covering only the
// empty cells that earlier boxes painted.
std::optional<std::vector<CoverBox>> boxesInOrder(LayeredVolume& volume, const Layering& l,
                                                  const ModelBounds& b, std::size_t maxBoxes) {
    std::vector<CoverBox> boxes;
    // Tracks which cells earlier draw boxes ran over; needed just for the erase layer, so it stays
    // empty without one.
    std::vector<bool> painted(l.EraseLayer >= 0 ? b.Values.size() : 0, false);
    for (const uint16_t layer : volume.order()) {
        const bool erase = layer == l.EraseLayer;
        std::vector<uint32_t> unpainted;
        // Erase cells that no earlier box painted are still empty and need no clearing, so they
        // are handed to cover separately.
        if (erase)
            for (uint32_t i : volume.cellsOf(layer))
                if (!painted[i])
                    unpainted.push_back(i);
        // Each layer gets what is left of the limit, so the limit holds for the whole list and not
        // per layer.
        const auto cover = volume.cover(layer, maxBoxes - boxes.size(), unpainted);
        if (!cover)
            return std::nullopt;
        for (const LocalBox& box : *cover) {
            CoverBox out;
            out.X1 = box.Low[0] + b.Low[0], out.X2 = box.High[0] + b.Low[0];
            out.Y1 = box.Low[1] + b.Low[1], out.Y2 = box.High[1] + b.Low[1];
            out.Z1 = box.Low[2] + b.Low[2], out.Z2 = box.High[2] + b.Low[2];
            out.Draw = !erase;
            // The test on erase must come first, because the erase layer's number lies past the
            // end of ColourOfLayer.
            out.Colour = erase ? 0 : l.ColourOfLayer[layer];
            boxes.push_back(out);
            if (erase || painted.empty())
                continue;
            // Marks the whole box, not just the layer's own cells: the part running over cells of
            // later layers is what the erase layer may have to clear.
            for (int x = box.Low[0]; x <= box.High[0]; ++x)
                for (int y = box.Low[1]; y <= box.High[1]; ++y)
                    for (int z = box.Low[2]; z <= box.High[2]; ++z)
                        painted[volume.index(x, y, z)] = true;
        }
    }
    return boxes;
}

// The cells of the choice's layers: no cover of them needs more boxes.
std::size_t cellsToCover(const ModelBounds& b, EraseChoice choice,
                         const std::vector<bool>& enclosed) {
    // One box per cell is enough in the worst case, so a choice with no more cells than the limit
    // can skip the lower bound.
    std::size_t cells = b.Values.size() - b.EmptyCells;
    if (choice == EraseChoice::All)
        cells += b.EmptyCells;
    else if (choice == EraseChoice::Enclosed)
        cells += static_cast<std::size_t>(std::count(enclosed.begin(), enclosed.end(), true));
    return cells;
}

// Whether each choice's count is sure to pass the limit: a lower bound on it
// (startingBound) passes the limit. Bounded only where the choice's cells
// could need that many boxes, those choices side by side.
std::vector<char> passesTheLimit(const ModelBounds& b, const std::vector<EraseChoice>& choices,
                                 const std::vector<bool>& enclosed, std::size_t maxBoxes) {
    // One char per choice lets threads write different elements at the same time;
    // std::vector<bool> packs several into one word, and such writes would race.
    std::vector<char> passes(choices.size(), 0);
    std::vector<std::size_t> bounded;
    for (std::size_t c = 0; c < choices.size(); ++c)
        if (cellsToCover(b, choices[c], enclosed) > maxBoxes)
            bounded.push_back(c);
    const auto count = static_cast<int32_t>(bounded.size());
    splitAcrossThreads(count, std::min(count, hardwareThreads()),
                       [&](int32_t, int32_t begin, int32_t end) {
                           for (int32_t n = begin; n < end; ++n) {
                               const std::size_t c = bounded[static_cast<std::size_t>(n)];
                               const Layering l = layering(b, choices[c], enclosed);
                               LayeredVolume volume(b.Sizes, l.Labels, l.Layers);
                               passes[c] = startingBound(volume, l.EraseLayer, maxBoxes) > maxBoxes;
                           }
                       });
    return passes;
}

// The choice whose starting count is lowest and within the limit, and that
// count; nothing when every choice passes the limit.
std::optional<std::pair<EraseChoice, std::size_t>>
cheapestChoice(const ModelBounds& b, const std::vector<EraseChoice>& choices,
               const std::vector<bool>& enclosed, std::size_t maxBoxes) {
    const std::vector<char> passes = passesTheLimit(b, choices, enclosed, maxBoxes);
    std::optional<EraseChoice> chosen;
    // Serves as the limit at first, then as the count to beat.
    std::size_t cheapest = maxBoxes;
    for (std::size_t c = 0; c < choices.size(); ++c) {
        if (passes[c])
            continue; // its count would pass the limit too
        const Layering l = layering(b, choices[c], enclosed);
        LayeredVolume volume(b.Sizes, l.Labels, l.Layers);
        const std::size_t count = startingCount(volume, l.EraseLayer, cheapest);
        // The first choice may equal the limit, a later one must be strictly lower, so ties go to
        // the earlier choice. With a limit of 10 and counts 10, 10 and 8, the first is taken, the
        // second is not, and the third replaces it.
        if (count <= cheapest && (!chosen || count < cheapest)) {
            chosen = choices[c];
            cheapest = count;
        }
    }
    if (!chosen)
        return std::nullopt;
    return std::make_pair(*chosen, cheapest);
}

} // namespace

SectionCoverResult coverCells(std::span<const uint32_t> cells, int sizeX, int sizeY, int sizeZ,
                              std::size_t maxBoxes) {
    if (sizeX < 1 || sizeY < 1 || sizeZ < 1 || sizeX > 255 || sizeY > 255 || sizeZ > 255 ||
        cells.size() != static_cast<std::size_t>(sizeX) * sizeY * sizeZ)
        throw std::invalid_argument("The cells do not match the grid's size");
    const ModelBounds bounds = boundsOf(cells, sizeX, sizeY, sizeZ);
    SectionCoverResult result;
    // An empty grid gives an empty list with TooMany false, so callers can tell it from a refusal.
    if (bounds.Sizes[0] == 0)
        return result;
    if (const auto box = singleBox(bounds)) {
        result.Boxes.push_back(*box);
        return result;
    }
    // The erase layer that starts cheapest is searched further.
    const std::vector<bool> enclosed = enclosedEmpty(bounds);
    const bool anyEnclosed = std::find(enclosed.begin(), enclosed.end(), true) != enclosed.end();
    std::vector<EraseChoice> choices = {EraseChoice::None};
    // Without enclosed cells this choice would label the cells exactly as None does and be counted
    // twice for nothing.
    if (anyEnclosed)
        choices.push_back(EraseChoice::Enclosed);
    if (bounds.EmptyCells > 0)
        choices.push_back(EraseChoice::All);
    // Each choice counts up to the cheapest so far; none within the limit
    // refuses the section.
    const auto chosen = cheapestChoice(bounds, choices, enclosed, maxBoxes);
    if (!chosen) {
        result.TooMany = true;
        return result;
    }
    const auto [choice, cheapest] = *chosen;
    const Layering l = layering(bounds, choice, enclosed);
    LayeredVolume volume(bounds.Sizes, l.Labels, l.Layers);
    // Has to come before boxesInOrder, which paints in the order the volume holds at that moment.
    searchOrder(volume, l.EraseLayer, cheapest);
    auto boxes = boxesInOrder(volume, l, bounds, maxBoxes);
    if (!boxes) {
        result.TooMany = true;
        return result;
    }
    result.Boxes = std::move(*boxes);
    return result;
}
