#include "CoverOrder.h"

#include "LayeredVolume.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::size_t kUnbounded = std::numeric_limits<std::size_t>::max() / 4;
constexpr int kMaxPasses = 4;

// Box counts of layers at given places, remembered by the layer and the set
// of layers painted after it, the only things a count depends on. A set is
// known by the exclusive or of one fixed 64-bit key per layer.
class CoverCounts {
public:
    explicit CoverCounts(LayeredVolume& volume) : m_volume(volume) {
        uint64_t state = 0x9E3779B97F4A7C15u;
        for (int layer = 0; layer < volume.layers(); ++layer) {
            state ^= state << 13, state ^= state >> 7, state ^= state << 17;
            m_keys.push_back(state);
        }
    }

    // The count of the layer at place p in the volume's present order, or
    // kUnbounded when it needs more than budget boxes.
    std::size_t at(int p, std::size_t budget) {
        const auto& order = m_volume.order();
        uint64_t later = 0;
        for (std::size_t q = static_cast<std::size_t>(p) + 1; q < order.size(); ++q)
            later ^= m_keys[order[q]];
        const int layer = order[static_cast<std::size_t>(p)];
        const uint64_t key = later * 31u + static_cast<uint64_t>(layer);
        if (const auto known = m_known.find(key); known != m_known.end())
            return known->second <= budget ? known->second : kUnbounded;
        const auto boxes = m_volume.cover(layer, budget, {}, LayeredVolume::CoverUse::Count);
        if (!boxes)
            return kUnbounded; // not remembered: a larger budget may still do
        m_known.emplace(key, boxes->size());
        return boxes->size();
    }

    // The counts of every place of the present order.
    std::vector<std::size_t> all(std::size_t budget) {
        std::vector<std::size_t> counts;
        std::size_t total = 0;
        for (int p = 0; p < m_volume.layers(); ++p) {
            counts.push_back(at(p, total < budget ? budget - total : 0));
            total += counts.back();
        }
        return counts;
    }

private:
    LayeredVolume& m_volume;
    std::vector<uint64_t> m_keys;
    std::unordered_map<uint64_t, std::size_t> m_known;
};

std::size_t sum(const std::vector<std::size_t>& counts) {
    return std::accumulate(counts.begin(), counts.end(), std::size_t{0});
}

// Colour layers by the given key, largest first (ties keep layer order), the
// erase layer last.
template <typename Key>
std::vector<uint16_t> sortedOrder(const LayeredVolume& volume, int eraseLayer, Key key) {
    std::vector<uint16_t> order;
    for (int layer = 0; layer < volume.layers(); ++layer)
        if (layer != eraseLayer)
            order.push_back(static_cast<uint16_t>(layer));
    std::stable_sort(order.begin(), order.end(),
                     [&](uint16_t a, uint16_t b) { return key(a) > key(b); });
    if (eraseLayer >= 0)
        order.push_back(static_cast<uint16_t>(eraseLayer));
    return order;
}

// How many boxes each colour layer saves by being painted first rather than
// last: first under every other layer, last over them all.
std::vector<long> savingsWhenFirst(LayeredVolume& volume, int eraseLayer, std::size_t budget) {
    std::vector<long> savings(static_cast<std::size_t>(volume.layers()), 0);
    for (int layer = 0; layer < volume.layers(); ++layer) {
        if (layer == eraseLayer)
            continue;
        std::vector<uint16_t> order;
        for (int other = 0; other < volume.layers(); ++other)
            if (other != layer)
                order.push_back(static_cast<uint16_t>(other));
        order.insert(order.begin(), static_cast<uint16_t>(layer));
        volume.setOrder(order);
        const auto first = volume.cover(layer, budget, {}, LayeredVolume::CoverUse::Count);
        order.erase(order.begin());
        order.push_back(static_cast<uint16_t>(layer));
        volume.setOrder(order);
        const auto last = volume.cover(layer, budget, {}, LayeredVolume::CoverUse::Count);
        const long firstCount = first ? static_cast<long>(first->size()) : long(budget);
        const long lastCount = last ? static_cast<long>(last->size()) : long(budget);
        savings[static_cast<std::size_t>(layer)] = lastCount - firstCount;
    }
    return savings;
}

// Neighbours change places wherever that lowers the total.
void swapNeighbours(LayeredVolume& volume, CoverCounts& counts, std::vector<std::size_t>& at) {
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        bool better = false;
        for (int p = 0; p + 1 < volume.layers(); ++p) {
            const auto place = static_cast<std::size_t>(p);
            const std::size_t before = at[place] + at[place + 1];
            volume.swapPlaces(p);
            const std::size_t first = counts.at(p, before);
            const std::size_t second =
                first < before ? counts.at(p + 1, before - first) : kUnbounded;
            if (second < kUnbounded && first + second < before) {
                at[place] = first;
                at[place + 1] = second;
                better = true;
            } else {
                volume.swapPlaces(p);
            }
        }
        if (!better)
            break;
    }
}

} // namespace

std::size_t startingCount(LayeredVolume& volume, int eraseLayer, std::size_t budget) {
    volume.setOrder(sortedOrder(volume, eraseLayer,
                                [&](uint16_t layer) { return volume.cellsOf(layer).size(); }));
    CoverCounts counts(volume);
    return std::min(sum(counts.all(budget)), kUnbounded);
}

std::size_t startingBound(LayeredVolume& volume, int eraseLayer, std::size_t budget) {
    volume.setOrder(sortedOrder(volume, eraseLayer,
                                [&](uint16_t layer) { return volume.cellsOf(layer).size(); }));
    std::size_t total = 0;
    for (std::size_t p = volume.order().size(); p-- > 0 && total <= budget;)
        total += volume.fewestBoxes(volume.order()[p], budget - total);
    return total;
}

bool searchOrder(LayeredVolume& volume, int eraseLayer, std::size_t budget) {
    const std::vector<long> savings = savingsWhenFirst(volume, eraseLayer, budget);
    const std::vector<std::vector<uint16_t>> starts = {
        sortedOrder(volume, eraseLayer,
                    [&](uint16_t layer) { return volume.cellsOf(layer).size(); }),
        sortedOrder(volume, eraseLayer, [&](uint16_t layer) { return savings[layer]; })};
    CoverCounts counts(volume);
    std::vector<std::size_t> best;
    std::size_t bestStart = 0;
    for (std::size_t s = 0; s < starts.size(); ++s) {
        volume.setOrder(starts[s]);
        std::vector<std::size_t> these = counts.all(budget);
        if (best.empty() || sum(these) < sum(best)) {
            best = std::move(these);
            bestStart = s;
        }
    }
    volume.setOrder(starts[bestStart]);
    swapNeighbours(volume, counts, best);
    return sum(best) <= budget;
}
