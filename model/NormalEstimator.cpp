#include "NormalEstimator.h"

#include "NormalQuantizer.h"
#include "VoxelSection.h"

#include <algorithm>
#include <bit>
#include <exception>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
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

struct Prefix {
    int32_t count = 0; // used cells below
    int32_t zSum = 0;  // sum of their z
};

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

// Bit z + s moves to z.
ColumnMask shiftDown(const ColumnMask& m, int s) {
    ColumnMask out{};
    for (int i = 0; i < 4; ++i) {
        out[i] = m[i] >> s;
        if (i + 1 < 4) {
            out[i] |= m[i + 1] << (64 - s);
        }
    }
    return out;
}

// Bit z - s moves to z.
ColumnMask shiftUp(const ColumnMask& m, int s) {
    ColumnMask out{};
    for (int i = 3; i >= 0; --i) {
        out[i] = m[i] << s;
        if (i > 0) {
            out[i] |= m[i - 1] >> (64 - s);
        }
    }
    return out;
}

bool isZero(const ColumnMask& m) {
    return (m[0] | m[1] | m[2] | m[3]) == 0;
}

// What every thread reads and nobody writes.
struct Shared {
    int sizeX = 0, sizeY = 0, sizeZ = 0;
    int radius = 0;
    std::size_t prefixLength = 0; // z from -radius - 1 to sizeZ + radius
    const std::vector<ColumnMask>* masks = nullptr;
    ColumnMask fullMask{};
    std::vector<Prefix> fullPrefix;
    std::vector<Prefix> emptyPrefix;
    std::vector<DiscColumn> disc;
    int ballCells = 0;
    const NormalQuantizer* quantizer = nullptr;
    uint8_t upIndex = 0;
    uint32_t* cells = nullptr;
};

// Entry i of a column's prefix table covers the cells z < i - radius - 1.
void fillPrefix(Prefix* prefix, const ColumnMask& m, const Shared& s) {
    const int offset = s.radius + 1;
    int32_t count = 0, zSum = 0;
    for (std::size_t i = 0; i < s.prefixLength; ++i) {
        prefix[i] = {count, zSum};
        const int z = static_cast<int>(i) - offset; // the cell entry i + 1 adds
        if (z >= 0 && z < s.sizeZ && ((m[z >> 6] >> (z & 63)) & 1) != 0) {
            ++count;
            zSum += z;
        }
    }
}

class SlabWorker {
public:
    explicit SlabWorker(const Shared& shared)
        : s(shared), m_planes(static_cast<std::size_t>(2 * shared.radius + 1)) {
        const auto columns = static_cast<std::size_t>(s.sizeY + 2 * s.radius);
        for (Plane& plane : m_planes) {
            plane.own.resize(static_cast<std::size_t>(s.sizeY) * s.prefixLength);
            plane.columns.resize(columns);
            plane.eroded.resize(columns * static_cast<std::size_t>(s.radius + 1));
        }
        m_columns.resize(s.disc.size());
    }

    void run(int x0, int x1) {
        for (int x = x0 - s.radius; x < x0 + s.radius; ++x) {
            buildPlane(x);
        }
        for (int x = x0; x < x1; ++x) {
            buildPlane(x + s.radius);
            for (int y = 0; y < s.sizeY; ++y) {
                doColumn(x, y);
            }
        }
    }

private:
    struct Plane {
        std::vector<Prefix> own;            // prefix tables of this plane's mixed columns
        std::vector<const Prefix*> columns; // per y + radius: its prefix table
        std::vector<ColumnMask> eroded;     // per y + radius and w: cells whose z-run of w is used
    };

    Plane& planeOf(int x) {
        return m_planes[static_cast<std::size_t>(x + s.radius) % m_planes.size()];
    }

    void buildPlane(int x) {
        Plane& plane = planeOf(x);
        const auto erodedCount = static_cast<std::size_t>(s.radius + 1);
        std::fill(plane.columns.begin(), plane.columns.end(), s.emptyPrefix.data());
        std::fill(plane.eroded.begin(), plane.eroded.end(), ColumnMask{});
        if (x < 0 || x >= s.sizeX) {
            return;
        }
        for (int y = 0; y < s.sizeY; ++y) {
            const ColumnMask& m =
                (*s.masks)[static_cast<std::size_t>(x) * static_cast<std::size_t>(s.sizeY) +
                           static_cast<std::size_t>(y)];
            if (isZero(m)) {
                continue;
            }
            const auto slot = static_cast<std::size_t>(y + s.radius);
            if (m == s.fullMask) {
                plane.columns[slot] = s.fullPrefix.data();
            } else {
                Prefix* own = plane.own.data() + static_cast<std::size_t>(y) * s.prefixLength;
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
        const ColumnMask& used =
            (*s.masks)[static_cast<std::size_t>(x) * static_cast<std::size_t>(s.sizeY) +
                       static_cast<std::size_t>(y)];
        if (isZero(used)) {
            return;
        }
        // Cells whose whole ball is used.
        ColumnMask deep = used;
        const auto erodedCount = static_cast<std::size_t>(s.radius + 1);
        for (const DiscColumn& d : s.disc) {
            const ColumnMask& e =
                planeOf(x + d.dx)
                    .eroded[static_cast<std::size_t>(y + d.dy + s.radius) * erodedCount +
                            static_cast<std::size_t>(d.w)];
            for (int i = 0; i < 4; ++i) {
                deep[i] &= e[i];
            }
            if (isZero(deep)) {
                break;
            }
        }
        uint32_t* const column =
            s.cells + (static_cast<std::size_t>(x) * static_cast<std::size_t>(s.sizeY) +
                       static_cast<std::size_t>(y)) *
                          static_cast<std::size_t>(s.sizeZ);
        const uint32_t up = s.upIndex;
        bool anyLeft = false;
        for (int i = 0; i < 4; ++i) {
            uint64_t bits = deep[i];
            uint32_t* const word = column + 64 * i;
            if (bits == ~uint64_t{0}) {
                for (int k = 0; k < 64; ++k) {
                    word[k] = (word[k] & ~0xFFu) | up;
                }
            } else {
                for (; bits != 0; bits &= bits - 1) {
                    uint32_t& cell = word[std::countr_zero(bits)];
                    cell = (cell & ~0xFFu) | up;
                }
            }
            anyLeft = anyLeft || (used[i] & ~deep[i]) != 0;
        }
        if (!anyLeft) {
            return;
        }
        for (std::size_t k = 0; k < s.disc.size(); ++k) {
            const DiscColumn& d = s.disc[k];
            m_columns[k] = planeOf(x + d.dx).columns[static_cast<std::size_t>(y + d.dy + s.radius)];
        }
        for (int i = 0; i < 4; ++i) {
            for (uint64_t bits = used[i] & ~deep[i]; bits != 0; bits &= bits - 1) {
                const int z = 64 * i + std::countr_zero(bits);
                uint32_t& cell = column[z];
                cell = (cell & ~0xFFu) | estimate(z);
            }
        }
    }

    // The index for cell z of the current column, from its ball's used cells.
    uint8_t estimate(int z) const {
        int32_t count = 0, sumX = 0, sumY = 0, sumZ = 0;
        const int base = z + s.radius + 1; // entry base covers the cells below z
        for (std::size_t k = 0; k < s.disc.size(); ++k) {
            const DiscColumn& d = s.disc[k];
            const Prefix* p = m_columns[k];
            const Prefix& hi = p[base + d.w + 1];
            const Prefix& lo = p[base - d.w];
            const int32_t c = hi.count - lo.count;
            count += c;
            sumX += d.dx * c;
            sumY += d.dy * c;
            sumZ += hi.zSum - lo.zSum;
        }
        sumZ -= z * count;
        if (count == s.ballCells || (sumX == 0 && sumY == 0 && sumZ == 0)) {
            return static_cast<uint8_t>(s.upIndex);
        }
        return s.quantizer->nearest(-sumX, -sumY, -sumZ);
    }

    const Shared& s;
    std::vector<Plane> m_planes;
    std::vector<const Prefix*> m_columns; // per disc column: the prefix table it reads
};

} // namespace

int defaultNormalRadius(uint8_t /*normalsType*/) {
    return 3;
}

uint8_t upNormalIndex(std::span<const NormalVector> table) {
    return nearestNormalIndex(table, 0.0, 0.0, 1.0);
}

void computeNormals(TVoxelSection& section, std::span<const NormalVector> table, int radius,
                    int threads) {
    if (radius < kMinNormalRadius || radius > kMaxNormalRadius) {
        throw std::invalid_argument("The normal radius must be " +
                                    std::to_string(kMinNormalRadius) + " to " +
                                    std::to_string(kMaxNormalRadius));
    }
    std::unique_ptr<NormalQuantizer> ownQuantizer;
    const NormalQuantizer& quantizer = quantizerFor(table, ownQuantizer);
    if (section.gridX() == 0 || section.gridY() == 0 || section.gridZ() == 0) {
        return;
    }

    Shared s;
    s.sizeX = section.gridX();
    s.sizeY = section.gridY();
    s.sizeZ = section.gridZ();
    s.radius = radius;
    s.prefixLength = static_cast<std::size_t>(s.sizeZ + 2 * radius + 2);
    s.masks = &section.usedMasks(); // rebuilt here, before any thread reads it
    for (int z = 0; z < s.sizeZ; ++z) {
        s.fullMask[z >> 6] |= uint64_t{1} << (z & 63);
    }
    s.fullPrefix.resize(s.prefixLength);
    fillPrefix(s.fullPrefix.data(), s.fullMask, s);
    s.emptyPrefix.resize(s.prefixLength);
    s.disc = discOf(radius);
    for (const DiscColumn& d : s.disc) {
        s.ballCells += 2 * d.w + 1;
    }
    s.quantizer = &quantizer;
    s.upIndex = upNormalIndex(table);
    s.cells = section.Data.data();

    int count = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
    count = std::clamp(count, 1, s.sizeX);
    const auto slabStart = [&](int t) { return s.sizeX * t / count; };
    if (count == 1) {
        SlabWorker(s).run(0, s.sizeX);
        return;
    }
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(count));
    std::vector<std::thread> pool;
    for (int t = 0; t < count; ++t) {
        const auto work = [&, t] {
            try {
                SlabWorker(s).run(slabStart(t), slabStart(t + 1));
            } catch (...) {
                failures[static_cast<std::size_t>(t)] = std::current_exception();
            }
        };
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            work(); // no thread to be had: this slab runs here
        }
    }
    for (std::thread& thread : pool) {
        thread.join();
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}
