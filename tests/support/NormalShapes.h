#pragma once

// Shapes whose outward normals are known, for the normal tests and the
// measurements in the normals benchmark. A cell (x, y, z) is the unit cube
// with its centre at (x + 0.5, y + 0.5, z + 0.5); a shape uses the cells
// whose centre lies inside it. Each shape lists its surface cells (used,
// with an empty or outside 6-neighbour) where the true normal is known,
// leaving out cells too close to an edge of the shape for that.

#include "NormalQuantizer.h"
#include "VoxelSection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <span>
#include <vector>

namespace normalshapes {

using Vec = std::array<double, 3>;

struct SurfaceCell {
    int x = 0, y = 0, z = 0;
    Vec normal{}; // unit, outward
};

inline Vec unit(Vec v) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / length, v[1] / length, v[2] / length};
}

inline double angleDegrees(const Vec& a, const NormalVector& b) {
    const Vec u = unit(a), t = unit({b.X, b.Y, b.Z});
    const double c = std::clamp(u[0] * t[0] + u[1] * t[1] + u[2] * t[2], -1.0, 1.0);
    return std::acos(c) * 180.0 / std::numbers::pi;
}

inline bool isSurface(const VoxelSection& section, int x, int y, int z) {
    if (!section.isUsed(x, y, z)) {
        return false;
    }
    const int offsets[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& o : offsets) {
        const int cx = x + o[0], cy = y + o[1], cz = z + o[2];
        if (cx < 0 || cy < 0 || cz < 0 || cx >= section.gridX() || cy >= section.gridY() ||
            cz >= section.gridZ() || !section.isUsed(cx, cy, cz)) {
            return true;
        }
    }
    return false;
}

// Fills the section (already sized) with the cells whose centre passes
// `inside`, colour 1, normal 0.
inline void fill(VoxelSection& section, const std::function<bool(const Vec&)>& inside) {
    section.clearCells();
    for (int x = 0; x < section.gridX(); ++x)
        for (int y = 0; y < section.gridY(); ++y)
            for (int z = 0; z < section.gridZ(); ++z)
                if (inside({x + 0.5, y + 0.5, z + 0.5}))
                    section.setVoxel(x, y, z, {1, 0, 0, 1});
}

// The surface cells for which `normalAt` knows the normal (it returns false
// where it does not).
inline std::vector<SurfaceCell>
surfaceCells(const VoxelSection& section, const std::function<bool(const Vec&, Vec&)>& normalAt) {
    std::vector<SurfaceCell> cells;
    for (int x = 0; x < section.gridX(); ++x)
        for (int y = 0; y < section.gridY(); ++y)
            for (int z = 0; z < section.gridZ(); ++z) {
                Vec n{};
                if (isSurface(section, x, y, z) && normalAt({x + 0.5, y + 0.5, z + 0.5}, n))
                    cells.push_back({x, y, z, unit(n)});
            }
    return cells;
}

// A ball of the given radius, centred in the section.
inline std::vector<SurfaceCell> sphere(VoxelSection& section, double radius) {
    const Vec c{section.gridX() / 2.0, section.gridY() / 2.0, section.gridZ() / 2.0};
    const auto rel = [c](const Vec& p) { return Vec{p[0] - c[0], p[1] - c[1], p[2] - c[2]}; };
    fill(section, [&](const Vec& p) {
        const Vec d = rel(p);
        return d[0] * d[0] + d[1] * d[1] + d[2] * d[2] <= radius * radius;
    });
    return surfaceCells(section, [&](const Vec& p, Vec& n) {
        n = rel(p);
        return true;
    });
}

// A cylinder along z, centred in the section, its caps `capMargin` cells
// inside the grid; only side cells at least `edgeMargin` from the caps.
inline std::vector<SurfaceCell> cylinder(VoxelSection& section, double radius, int capMargin,
                                         int edgeMargin) {
    const double cx = section.gridX() / 2.0, cy = section.gridY() / 2.0;
    const double z0 = capMargin, z1 = section.gridZ() - capMargin;
    fill(section, [&](const Vec& p) {
        const double dx = p[0] - cx, dy = p[1] - cy;
        return dx * dx + dy * dy <= radius * radius && p[2] > z0 && p[2] < z1;
    });
    return surfaceCells(section, [&](const Vec& p, Vec& n) {
        n = {p[0] - cx, p[1] - cy, 0.0};
        return p[2] > z0 + edgeMargin && p[2] < z1 - edgeMargin;
    });
}

// The cells below a plane through the section's centre with the given
// outward normal; only cells of the plane at least `edgeMargin` from the
// grid's sides.
inline std::vector<SurfaceCell> slope(VoxelSection& section, Vec normal, int edgeMargin) {
    const Vec c{section.gridX() / 2.0, section.gridY() / 2.0, section.gridZ() / 2.0};
    const Vec n = unit(normal);
    const auto height = [&](const Vec& p) {
        return (p[0] - c[0]) * n[0] + (p[1] - c[1]) * n[1] + (p[2] - c[2]) * n[2];
    };
    fill(section, [&](const Vec& p) { return height(p) <= 0.0; });
    const std::array<int, 3> size{section.gridX(), section.gridY(), section.gridZ()};
    return surfaceCells(section, [&](const Vec& p, Vec& out) {
        out = n;
        for (int axis = 0; axis < 3; ++axis)
            if (p[axis] < edgeMargin || p[axis] > size[axis] - edgeMargin)
                return false;
        return height(p) > -1.0; // next to the plane, not a side of the grid
    });
}

// Mean angle in degrees between the table entry stored in each surface
// cell and the true normal, and the same for the entry closest to the true
// normal (the best the table allows).
struct Accuracy {
    double stored = 0.0;
    double best = 0.0;
    std::size_t cells = 0;
};

inline Accuracy accuracy(const VoxelSection& section, std::span<const NormalVector> table,
                         const std::vector<SurfaceCell>& cells) {
    Accuracy a;
    for (const SurfaceCell& c : cells) {
        const uint8_t stored = section.getVoxel(c.x, c.y, c.z).Normal;
        const uint8_t best = nearestNormalIndex(table, c.normal[0], c.normal[1], c.normal[2]);
        a.stored += angleDegrees(c.normal, table[stored]);
        a.best += angleDegrees(c.normal, table[best]);
    }
    a.cells = cells.size();
    if (a.cells > 0) {
        a.stored /= static_cast<double>(a.cells);
        a.best /= static_cast<double>(a.cells);
    }
    return a;
}

} // namespace normalshapes
