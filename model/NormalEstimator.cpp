#include "NormalEstimator.h"

#include "HugePages.h"
#include "NormalQuantizer.h"
#include "ThreadSplit.h"
#include "VoxelSection.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>
#include <string>
#include <vector>

// How it is fast. The sum over the ball is taken as minus the sum of the
// offsets to the used cells in it (the offsets of the whole ball add up to
// zero, and cells outside the grid are simply not used). The ball is a stack
// of z-runs, one per column offset (dx, dy) of a disc, with half-length w;
// per column of the grid a prefix table of used counts and of used z turns
// the count and the z-sum of any run into two lookups. Cells whose whole
// ball is used are found a column at a time from the used masks, eroded by
// w along z and AND-ed over the disc, and only get the fixed index. The
// closest table entry comes from a NormalQuantizer.
//
// Each thread owns a slab of x. It keeps the prefix tables and eroded masks
// of the 2r + 1 planes of x around the one it works on, builds them from the
// section's used masks (which nobody changes meanwhile) and writes only the
// cells of its slab.

namespace {

// A column's prefix table: 2 * prefixLength values, first the counts of
// used cells below each entry's z, then the sums of their z. Both fit
// 16 bits: at most 255 cells, z-sum at most 0 + 1 + ... + 254 = 32385.
using PrefixValue = int16_t;

// One column offset of the ball: the ball holds cells (dx, dy, -w..w).
struct DiscColumn {
    int dx = 0;
    int dy = 0;
    int w = 0;
};

std::vector<DiscColumn> discOf(int radius) {
    std::vector<DiscColumn> disc;
    const int r2 = radius * radius - 1; // |d| < radius
    for (int dx = -radius; dx <= radius; ++dx) {
        for (int dy = -radius; dy <= radius; ++dy) {
            const int left = r2 - dx * dx - dy * dy;
            if (left < 0) {
                continue;
            }
            int w = 0;
            while ((w + 1) * (w + 1) <= left) {
                ++w;
            }
            disc.push_back({dx, dy, w});
        }
    }
    return disc;
}

// What every thread reads and nobody writes.
struct Shared {
    int sizeX = 0, sizeY = 0, sizeZ = 0;
    int radius = 0;
    std::size_t prefixLength = 0;      // entries of a prefix table, see fillPrefix
    const ColumnMask* masks = nullptr; // [x][y], y fastest
    ColumnMask fullMask{};
    std::vector<PrefixValue> fullPrefix;
    std::vector<PrefixValue> emptyPrefix;
    std::vector<DiscColumn> disc;
    int ballCells = 0;
    const NormalQuantizer* quantizer = nullptr;
    uint8_t upIndex = 0;
    const ColumnNormalsSink* sink = nullptr;
};

// Entry i of a column's prefix table covers the cells z < i - radius - 1.
// Filled a run of equal bits at a time.
void fillPrefix(PrefixValue* prefix, const ColumnMask& m, const Shared& s) {
    const auto offset = static_cast<std::size_t>(s.radius + 1);
    PrefixValue* const zSums = prefix + s.prefixLength;
    std::fill_n(prefix, offset + 1, PrefixValue{0});
    std::fill_n(zSums, offset + 1, PrefixValue{0});
    int32_t count = 0, zSum = 0;
    int z = 0;
    const ColumnMask empty = invert(m);
    while (z < s.sizeZ) {
        const int runEnd = std::min(nextSet(empty, z), s.sizeZ);
        for (; z < runEnd; ++z) { // used cells: entry offset + z + 1 adds z
            ++count;
            zSum += z;
            prefix[offset + static_cast<std::size_t>(z) + 1] = static_cast<PrefixValue>(count);
            zSums[offset + static_cast<std::size_t>(z) + 1] = static_cast<PrefixValue>(zSum);
        }
        const int gapEnd = std::min(nextSet(m, z), s.sizeZ);
        const auto first = offset + static_cast<std::size_t>(z) + 1;
        std::fill_n(prefix + first, gapEnd - z, static_cast<PrefixValue>(count));
        std::fill_n(zSums + first, gapEnd - z, static_cast<PrefixValue>(zSum));
        z = gapEnd;
    }
    const std::size_t done = offset + static_cast<std::size_t>(s.sizeZ) + 1;
    std::fill(prefix + done, prefix + s.prefixLength, static_cast<PrefixValue>(count));
    std::fill(zSums + done, zSums + s.prefixLength, static_cast<PrefixValue>(zSum));
}

class SlabWorker {
public:
    explicit SlabWorker(const Shared& shared)
        : m_shared(shared), m_planes(static_cast<std::size_t>(2 * shared.radius + 1)) {
        const Shared& s = m_shared;
        const auto columns = static_cast<std::size_t>(s.sizeY + 2 * s.radius);
        const std::size_t ownLength = static_cast<std::size_t>(s.sizeY) * 2 * s.prefixLength;
        m_own = allocateHugePageArray<PrefixValue>(m_planes.size() * ownLength);
        for (std::size_t p = 0; p < m_planes.size(); ++p) {
            Plane& plane = m_planes[p];
            plane.own = m_own.get() + p * ownLength;
            plane.columns.resize(columns);
            plane.eroded.resize(columns * static_cast<std::size_t>(s.radius + 1));
        }
        m_columns.resize(s.disc.size());
        m_erodedAt.resize(s.disc.size());
        m_columnsAt.resize(s.disc.size());
    }

    void run(int x0, int x1) {
        const Shared& s = m_shared;
        for (int x = x0 - s.radius; x < x0 + s.radius; ++x) {
            buildPlane(x);
        }
        for (int x = x0; x < x1; ++x) {
            buildPlane(x + s.radius);
            // Where each disc column's tables start for column y = 0.
            const auto erodedCount = static_cast<std::size_t>(s.radius + 1);
            for (std::size_t k = 0; k < s.disc.size(); ++k) {
                const DiscColumn& d = s.disc[k];
                Plane& plane = planeOf(x + d.dx);
                const auto slot = static_cast<std::size_t>(d.dy + s.radius);
                m_erodedAt[k] =
                    plane.eroded.data() + slot * erodedCount + static_cast<std::size_t>(d.w);
                m_columnsAt[k] = plane.columns.data() + slot;
            }
            for (int y = 0; y < s.sizeY; ++y) {
                doColumn(x, y);
            }
        }
    }

private:
    struct Plane {
        PrefixValue* own = nullptr; // prefix tables of this plane's mixed columns, in m_own
        std::vector<const PrefixValue*> columns; // per y + radius: its prefix table
        std::vector<ColumnMask> eroded; // per y + radius and w: cells whose z-run of w is used
    };

    Plane& planeOf(int x) {
        const Shared& s = m_shared;
        return m_planes[static_cast<std::size_t>(x + s.radius) % m_planes.size()];
    }

    void buildPlane(int x) {
        const Shared& s = m_shared;
        Plane& plane = planeOf(x);
        const auto erodedCount = static_cast<std::size_t>(s.radius + 1);
        std::fill(plane.columns.begin(), plane.columns.end(), s.emptyPrefix.data());
        std::fill(plane.eroded.begin(), plane.eroded.end(), ColumnMask{});
        if (x < 0 || x >= s.sizeX) {
            return;
        }
        for (int y = 0; y < s.sizeY; ++y) {
            const ColumnMask& m =
                s.masks[static_cast<std::size_t>(x) * static_cast<std::size_t>(s.sizeY) +
                        static_cast<std::size_t>(y)];
            if (isZero(m)) {
                continue;
            }
            const auto slot = static_cast<std::size_t>(y + s.radius);
            if (m == s.fullMask) {
                plane.columns[slot] = s.fullPrefix.data();
            } else {
                PrefixValue* own = plane.own + static_cast<std::size_t>(y) * 2 * s.prefixLength;
                fillPrefix(own, m, s);
                plane.columns[slot] = own;
            }
            ColumnMask* eroded = plane.eroded.data() + slot * erodedCount;
            eroded[0] = m;
            for (int w = 1; w <= s.radius; ++w) {
                const ColumnMask down = shiftDown(m, w), up = shiftUp(m, w);
                for (int i = 0; i < 4; ++i) {
                    eroded[w][i] = eroded[w - 1][i] & down[i] & up[i];
                }
            }
        }
    }

    void doColumn(int x, int y) {
        const Shared& s = m_shared;
        const ColumnMask& used =
            s.masks[static_cast<std::size_t>(x) * static_cast<std::size_t>(s.sizeY) +
                    static_cast<std::size_t>(y)];
        if (isZero(used)) {
            return;
        }
        // Cells whose whole ball is used.
        ColumnMask deep = used;
        const auto erodedCount = static_cast<std::size_t>(s.radius + 1);
        for (const ColumnMask* erodedAt : m_erodedAt) {
            const ColumnMask& e = erodedAt[static_cast<std::size_t>(y) * erodedCount];
            for (int i = 0; i < 4; ++i) {
                deep[i] &= e[i];
            }
            if (isZero(deep)) {
                break;
            }
        }
        bool anyLeft = false;
        for (int i = 0; i < 4; ++i) {
            anyLeft = anyLeft || (used[i] & ~deep[i]) != 0;
        }
        for (int z = nextSet(deep, 0); z < s.sizeZ; z = nextSet(deep, z)) {
            const int end = std::min(nextSet(invert(deep), z), s.sizeZ);
            std::fill(m_normals.begin() + z, m_normals.begin() + end, s.upIndex);
            z = end;
        }
        if (!anyLeft) {
            (*s.sink)(x, y, m_normals.data());
            return;
        }
        for (std::size_t k = 0; k < s.disc.size(); ++k) {
            m_columns[k] = m_columnsAt[k][y];
        }
        ColumnMask todo{};
        for (int i = 0; i < 4; ++i) {
            todo[i] = used[i] & ~deep[i];
        }
        for (int z = nextSet(todo, 0); z < s.sizeZ; z = nextSet(todo, z)) {
            const int end = std::min(nextSet(invert(todo), z), s.sizeZ);
            estimateRun(z, end);
            z = end;
        }
        (*s.sink)(x, y, m_normals.data());
    }

    // Estimates cells z0..z1 - 1 of the current column (all used, none deep)
    // and keeps their indices in m_normals. The ball sums of all of them are gathered
    // one disc column at a time, which reads each prefix table in order.
    void estimateRun(int z0, int z1) {
        const Shared& s = m_shared;
        const int n = z1 - z0;
        std::fill_n(m_count.begin(), n, 0);
        std::fill_n(m_sumX.begin(), n, 0);
        std::fill_n(m_sumY.begin(), n, 0);
        std::fill_n(m_sumZ.begin(), n, 0);
        // Entry z + radius + 1 of a prefix table covers the cells below z.
        const int base = z0 + s.radius + 1;
        const std::size_t length = s.prefixLength;
        for (std::size_t k = 0; k < s.disc.size(); ++k) {
            const DiscColumn& d = s.disc[k];
            const PrefixValue* const hiCount = m_columns[k] + base + d.w + 1;
            const PrefixValue* const loCount = m_columns[k] + base - d.w;
            const PrefixValue* const hiSum = hiCount + length;
            const PrefixValue* const loSum = loCount + length;
            const int32_t dx = d.dx, dy = d.dy;
            for (int i = 0; i < n; ++i) {
                const int32_t c = hiCount[i] - loCount[i];
                m_count[i] += c;
                m_sumX[i] += dx * c;
                m_sumY[i] += dy * c;
                m_sumZ[i] += hiSum[i] - loSum[i];
            }
        }
        for (int i = 0; i < n; ++i) {
            const int z = z0 + i;
            const int32_t count = m_count[i], sumX = m_sumX[i], sumY = m_sumY[i];
            const int32_t sumZ = m_sumZ[i] - z * count;
            uint8_t index = s.upIndex;
            if (count != s.ballCells && (sumX != 0 || sumY != 0 || sumZ != 0)) {
                index = nearest(sumX, sumY, sumZ);
            }
            m_normals[static_cast<std::size_t>(z)] = index;
        }
    }

    // The quantizer's answer for minus the sums, remembered for the sums
    // seen last in each slot: flat faces give the same sums again and again.
    uint8_t nearest(int32_t sumX, int32_t sumY, int32_t sumZ) {
        const Shared& s = m_shared;
        const uint32_t hash = static_cast<uint32_t>(sumX) * 73856093u ^
                              static_cast<uint32_t>(sumY) * 19349663u ^
                              static_cast<uint32_t>(sumZ) * 83492791u;
        Remembered& slot = m_remembered[(hash >> 7) % m_remembered.size()];
        if (!slot.valid || slot.sumX != sumX || slot.sumY != sumY || slot.sumZ != sumZ) {
            slot = {sumX, sumY, sumZ, s.quantizer->nearest(-sumX, -sumY, -sumZ), true};
        }
        return slot.index;
    }

    struct Remembered {
        int32_t sumX = 0, sumY = 0, sumZ = 0;
        uint8_t index = 0;
        bool valid = false;
    };

    const Shared& m_shared;
    // The planes' prefix tables, written before they are read: one block,
    // untouched where no column needs a table of its own.
    HugePageArray<PrefixValue> m_own;
    std::vector<Plane> m_planes;
    std::array<Remembered, 1024> m_remembered{};
    std::vector<const PrefixValue*> m_columns; // per disc column: the prefix table it reads
    std::vector<const ColumnMask*> m_erodedAt; // per disc column, at y = 0
    std::vector<const PrefixValue* const*> m_columnsAt; // per disc column, at y = 0
    // Per cell of the current run: the used count of its ball and the sums
    // of the offsets to the used cells.
    std::array<int32_t, 256> m_count{}, m_sumX{}, m_sumY{}, m_sumZ{};
    // The current column's indices, handed to the sink when it is done.
    std::array<uint8_t, 256> m_normals{};
};

} // namespace

int defaultNormalRadius(uint8_t /*normalsType*/) {
    return 3;
}

uint8_t upNormalIndex(std::span<const NormalVector> table) {
    return nearestNormalIndex(table, 0.0, 0.0, 1.0);
}

void estimateNormals(std::span<const ColumnMask> masks, int sizeX, int sizeY, int sizeZ,
                     std::span<const NormalVector> table, int radius, const ColumnNormalsSink& sink,
                     int threads) {
    if (radius < kMinNormalRadius || radius > kMaxNormalRadius) {
        throw std::invalid_argument("The normal radius must be " +
                                    std::to_string(kMinNormalRadius) + " to " +
                                    std::to_string(kMaxNormalRadius));
    }
    const auto sizeOk = [](int size) { return size >= 0 && size <= 255; };
    if (!sizeOk(sizeX) || !sizeOk(sizeY) || !sizeOk(sizeZ) ||
        masks.size() != static_cast<std::size_t>(sizeX) * static_cast<std::size_t>(sizeY)) {
        throw std::invalid_argument("The used masks do not match the grid's size");
    }
    std::unique_ptr<NormalQuantizer> ownQuantizer;
    const NormalQuantizer& quantizer = quantizerFor(table, ownQuantizer);
    if (sizeX == 0 || sizeY == 0 || sizeZ == 0) {
        return;
    }

    Shared s;
    s.sizeX = sizeX;
    s.sizeY = sizeY;
    s.sizeZ = sizeZ;
    s.radius = radius;
    s.prefixLength = static_cast<std::size_t>(s.sizeZ + 2 * radius + 2);
    s.masks = masks.data();
    s.fullMask = lowBits(s.sizeZ);
    s.fullPrefix.resize(2 * s.prefixLength);
    fillPrefix(s.fullPrefix.data(), s.fullMask, s);
    s.emptyPrefix.resize(2 * s.prefixLength);
    s.disc = discOf(radius);
    for (const DiscColumn& d : s.disc) {
        s.ballCells += 2 * d.w + 1;
    }
    s.quantizer = &quantizer;
    s.upIndex = upNormalIndex(table);
    s.sink = &sink;

    // Each thread keeps about 2 MB of tables at 255 cells (see kMaxThreads).
    const int count = std::clamp(threads > 0 ? threads : hardwareThreads(), 1, s.sizeX);
    splitAcrossThreads(s.sizeX, count, [&s](int32_t, int32_t firstX, int32_t endX) {
        SlabWorker(s).run(firstX, endX);
    });
}

void computeNormals(VoxelSection& section, std::span<const NormalVector> table, int radius,
                    int threads) {
    // The masks are rebuilt here, if stale, before any thread reads them;
    // nobody changes them while the threads write the normal bytes.
    const std::vector<ColumnMask>& masks = section.usedMasks();
    uint32_t* const cells = section.Data.data();
    const auto sizeY = static_cast<std::size_t>(section.gridY());
    const auto sizeZ = static_cast<std::size_t>(section.gridZ());
    const ColumnNormalsSink store = [&](int x, int y, const uint8_t* normals) {
        const std::size_t column =
            static_cast<std::size_t>(x) * sizeY + static_cast<std::size_t>(y);
        const ColumnMask& used = masks[column];
        uint32_t* const cell = cells + column * sizeZ;
        for (int z = nextSet(used, 0); z < 256; z = nextSet(used, z)) {
            const int end = nextSet(invert(used), z);
            for (; z < end; ++z) {
                cell[z] = (cell[z] & ~0xFFu) | normals[z];
            }
        }
    };
    estimateNormals(masks, section.gridX(), section.gridY(), section.gridZ(), table, radius, store,
                    threads);
}
