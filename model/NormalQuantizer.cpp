#include "NormalQuantizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace {

// Cells per cube-map face edge. At 64 a cell spans at most about 1.3 degrees
// from its centre; the games' tables then leave a few candidates per cell.
constexpr int kFaceCells = 64;
constexpr std::size_t kCellCount = 6 * kFaceCells * kFaceCells;

double dot(const NormalVector& entry, double x, double y, double z) {
    return x * static_cast<double>(entry.X) + y * static_cast<double>(entry.Y) +
           z * static_cast<double>(entry.Z);
}

// The cube-map cell of a non-zero direction. The face is the axis of the
// largest magnitude (x before y before z on ties) and its sign; the cell is
// found from the other two components divided by that magnitude.
std::size_t cellOf(double x, double y, double z) {
    const double ax = std::abs(x), ay = std::abs(y), az = std::abs(z);
    int axis;
    double major, u, v;
    if (ax >= ay && ax >= az) {
        axis = 0, major = x, u = y, v = z;
    } else if (ay >= az) {
        axis = 1, major = y, u = x, v = z;
    } else {
        axis = 2, major = z, u = x, v = y;
    }
    const double scale = 1.0 / std::abs(major);
    const auto index = [scale](double c) {
        const int i = static_cast<int>((c * scale + 1.0) * 0.5 * kFaceCells);
        return std::clamp(i, 0, kFaceCells - 1);
    };
    const int face = 2 * axis + (major < 0 ? 1 : 0);
    return (static_cast<std::size_t>(face) * kFaceCells + static_cast<std::size_t>(index(u))) *
               kFaceCells +
           static_cast<std::size_t>(index(v));
}

// The unit direction of a point (u, v) on a face.
std::array<double, 3> faceDirection(int face, double u, double v) {
    const double sign = face % 2 == 0 ? 1.0 : -1.0;
    std::array<double, 3> d{};
    switch (face / 2) {
    case 0:
        d = {sign, u, v};
        break;
    case 1:
        d = {u, sign, v};
        break;
    default:
        d = {u, v, sign};
        break;
    }
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    return {d[0] / length, d[1] / length, d[2] / length};
}

} // namespace

uint8_t nearestNormalIndex(std::span<const NormalVector> table, double x, double y, double z) {
    std::size_t best = 0;
    double bestDot = dot(table[0], x, y, z);
    for (std::size_t i = 1; i < table.size(); ++i) {
        const double d = dot(table[i], x, y, z);
        if (d > bestDot) {
            bestDot = d;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

NormalQuantizer::NormalQuantizer(std::span<const NormalVector> table) : m_table(table) {
    if (table.empty() || table.size() > 256) {
        throw std::invalid_argument("A normal table holds 1 to 256 entries");
    }
    double longest = 0.0;
    for (const NormalVector& entry : table) {
        longest = std::max(longest, std::sqrt(dot(entry, entry.X, entry.Y, entry.Z)));
    }
    m_first.reserve(kCellCount + 1);
    std::vector<double> dots(table.size());
    for (int face = 0; face < 6; ++face) {
        for (int i = 0; i < kFaceCells; ++i) {
            for (int j = 0; j < kFaceCells; ++j) {
                const auto edge = [](int k) { return -1.0 + 2.0 * k / kFaceCells; };
                const auto centre = faceDirection(face, 0.5 * (edge(i) + edge(i + 1)),
                                                  0.5 * (edge(j) + edge(j + 1)));
                // Over a cell (convex on the face) the angle from the centre
                // is largest at a corner; chord is the longest distance
                // between the centre and a unit direction in the cell.
                double chord = 0.0;
                for (int corner = 0; corner < 4; ++corner) {
                    const auto c = faceDirection(face, edge(i + corner % 2), edge(j + corner / 2));
                    chord = std::max(
                        chord, std::hypot(c[0] - centre[0], c[1] - centre[1], c[2] - centre[2]));
                }
                // For a unit u in the cell, |u.t - centre.t| <= chord * |t|;
                // the entry closest to u is therefore within twice that of
                // the best dot product at the centre.
                double best = -1e300;
                for (std::size_t k = 0; k < table.size(); ++k) {
                    dots[k] = dot(table[k], centre[0], centre[1], centre[2]);
                    best = std::max(best, dots[k]);
                }
                const double margin = 2.0 * chord * longest + 1e-9;
                m_first.push_back(static_cast<uint32_t>(m_candidates.size()));
                for (std::size_t k = 0; k < table.size(); ++k) {
                    if (dots[k] >= best - margin) {
                        m_candidates.push_back(static_cast<uint8_t>(k));
                    }
                }
            }
        }
    }
    m_first.push_back(static_cast<uint32_t>(m_candidates.size()));
}

uint8_t NormalQuantizer::nearest(double x, double y, double z) const {
    if (x == 0.0 && y == 0.0 && z == 0.0) {
        return 0;
    }
    const std::size_t cell = cellOf(x, y, z);
    const uint8_t* candidate = m_candidates.data() + m_first[cell];
    const uint8_t* const end = m_candidates.data() + m_first[cell + 1];
    uint8_t best = *candidate;
    double bestDot = dot(m_table[best], x, y, z);
    for (++candidate; candidate != end; ++candidate) {
        const double d = dot(m_table[*candidate], x, y, z);
        if (d > bestDot) {
            bestDot = d;
            best = *candidate;
        }
    }
    return best;
}

double NormalQuantizer::meanCandidates() const {
    return static_cast<double>(m_candidates.size()) / static_cast<double>(kCellCount);
}

const NormalQuantizer& quantizerFor(std::span<const NormalVector> table,
                                    std::unique_ptr<NormalQuantizer>& storage) {
    const auto same = [&table](std::span<const NormalVector> known) {
        return table.data() == known.data() && table.size() == known.size();
    };
    if (same(tiberianSunNormals())) {
        static const NormalQuantizer tiberianSun(tiberianSunNormals());
        return tiberianSun;
    }
    if (same(redAlert2Normals())) {
        static const NormalQuantizer redAlert2(redAlert2Normals());
        return redAlert2;
    }
    storage = std::make_unique<NormalQuantizer>(table);
    return *storage;
}
