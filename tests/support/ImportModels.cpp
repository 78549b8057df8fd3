/*
 * Builds voxel models from geometric shapes and paint rules. Each model function describes its
 * parts as pairs of an inside test and a paint function, and hands them to build, which first
 * settles which part owns each cell and only then works out surfaces, facings, colours and
 * normals. The paint functions pick palette indexes from ramps, shifted by a dither or grain that
 * depends only on the cell's place, so a model comes out the same on each run. The order of the
 * parts matters where shapes overlap, because the first match owns the cell.
 */
#include "ImportModels.h"

#include "NormalQuantizer.h"
#include "NormalTables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace importmodels {

namespace {

using Vec = std::array<double, 3>;

Vec sub(const Vec& a, const Vec& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
double dot(const Vec& a, const Vec& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
double length(const Vec& a) {
    return std::sqrt(dot(a, a));
}

// Distance from p to the segment a..b.
double segmentDistance(const Vec& p, const Vec& a, const Vec& b) {
    const Vec ab = sub(b, a);
    const double t = std::clamp(dot(sub(p, a), ab) / dot(ab, ab), 0.0, 1.0);
    return length(sub(p, {a[0] + t * ab[0], a[1] + t * ab[1], a[2] + t * ab[2]}));
}

// What a cell shows: its material's paint at its place, given the direction
// its surface faces (zero inside).
struct Material {
    // Asked with the centre of a cell, so cell 3 is tested at 3.5.
    std::function<bool(const Vec&)> inside;
    // Gets whole cell indexes, not centres, and a facing of unit length; surface tells whether one
    // of the six direct neighbours is empty.
    std::function<uint8_t(int x, int y, int z, const Vec& facing, bool surface)> paint;
};

// A ramp of shades: the brightest at first, lit by a light from above-left.
uint8_t shade(uint8_t first, int shades, const Vec& facing, double dither = 0.0) {
    static const Vec light = {-0.45, -0.35, 0.82};
    const double lit = std::clamp((dot(facing, light) + 1.0) / 2.0, 0.0, 1.0);
    // Palette indexes rise as the light falls. With 16 shades, lit 1 gives floor(0.5) = 0, the
    // first index, and lit 0 gives floor(15.5) = 15, the last. The dither is added before rounding
    // down, so 1.0 moves a cell exactly one shade, and the clamp keeps it inside the ramp.
    const int level = std::clamp(
        static_cast<int>(std::floor((1.0 - lit) * (shades - 1) + 0.5 + dither)), 0, shades - 1);
    return static_cast<uint8_t>(first + level);
}

// A 2 x 2 x 2 ordered dither in -0.375..0.375.
double dither(int x, int y, int z) {
    // The eight offsets add up to zero, so a block keeps its mean shade unless the ramp's ends
    // clamp it.
    static const double pattern[8] = {-0.375, 0.125, 0.375, -0.125, 0.25, -0.25, -0.0625, 0.0625};
    return pattern[(x & 1) + 2 * (y & 1) + 4 * (z & 1)];
}

// Hand shading: one cell in five a shade lighter, one in five darker, fixed
// by the cell's place.
double grain(int x, int y, int z) {
    // Unsigned arithmetic wraps by definition, which keeps the hash, and with it the painted
    // model, repeatable.
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(z) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    const uint32_t pick = h % 10;
    // The result goes to shade as its dither: -1 lowers the index, which is lighter, and 1 raises
    // it.
    return pick < 2 ? -1.0 : pick < 4 ? 1.0 : 0.0;
}

Model build(const std::string& name, int sx, int sy, int sz,
            const std::vector<Material>& materials) {
    Model m{name, sx, sy, sz, {}};
    std::vector<int> material(std::size_t(sx) * sy * sz, -1);
    const auto at = [&](int x, int y, int z) { return (std::size_t(x) * sy + y) * sz + z; };
    // The owner of every cell is settled before any painting, because a cell's surface and facing
    // depend on neighbours later in the scan. The break gives a cell to the first material that
    // claims it.
    for (int x = 0; x < sx; ++x)
        for (int y = 0; y < sy; ++y)
            for (int z = 0; z < sz; ++z)
                for (std::size_t k = 0; k < materials.size(); ++k)
                    if (materials[k].inside({x + 0.5, y + 0.5, z + 0.5})) {
                        material[at(x, y, z)] = int(k);
                        break;
                    }
    const auto empty = [&](int x, int y, int z) {
        // Outside the grid counts as empty, so a part touching the grid's border still gets a
        // surface there. The range tests must come before the lookup.
        return x < 0 || y < 0 || z < 0 || x >= sx || y >= sy || z >= sz ||
               material[at(x, y, z)] < 0;
    };
    const NormalQuantizer quantizer(redAlert2Normals());
    m.cells.assign(material.size(), 0);
    for (int x = 0; x < sx; ++x)
        for (int y = 0; y < sy; ++y)
            for (int z = 0; z < sz; ++z) {
                const int k = material[at(x, y, z)];
                if (k < 0)
                    continue;
                const bool surface = empty(x - 1, y, z) || empty(x + 1, y, z) ||
                                     empty(x, y - 1, z) || empty(x, y + 1, z) ||
                                     empty(x, y, z - 1) || empty(x, y, z + 1);
                Vec facing = {0, 0, 0};
                // The facing is the sum of the offsets to empty cells nearby, which points away
                // from the solid. The limit of 6 keeps (2, 1, 1) and drops (2, 2, 0). Under a flat
                // top the sideways offsets cancel and leave (0, 0, 1).
                for (int dx = -2; dx <= 2; ++dx)
                    for (int dy = -2; dy <= 2; ++dy)
                        for (int dz = -2; dz <= 2; ++dz)
                            if (dx * dx + dy * dy + dz * dz <= 6 && empty(x + dx, y + dy, z + dz))
                                facing = {facing[0] + dx, facing[1] + dy, facing[2] + dz};
                const double size = length(facing);
                // The sum is zero deep inside, and also where empty cells balance, as in a flat
                // sheet one cell thick; straight up then stands in and avoids dividing by zero.
                facing = size > 0 ? Vec{facing[0] / size, facing[1] / size, facing[2] / size}
                                  : Vec{0, 0, 1};
                const uint8_t colour = materials[std::size_t(k)].paint(x, y, z, facing, surface);
                const uint8_t normal =
                    surface ? quantizer.nearest(facing[0], facing[1], facing[2]) : 0;
                // Colour 40 with normal 0 packs to 0x12800. The used bit sets a cell of colour 0
                // apart from an empty one.
                m.cells[at(x, y, z)] = 0x10000u | uint32_t(colour) << 8 | normal;
            }
    return m;
}

} // namespace

std::size_t Model::usedCells() const {
    return std::size_t(
        std::count_if(cells.begin(), cells.end(), [](uint32_t c) { return (c & 0x10000u) != 0; }));
}

Model shadedSphere(double radius) {
    // Leaves at least two empty cells around the ball: radius 20 gives a grid of 44 with its
    // centre at 22, and 29.3 gives 64.
    const int size = static_cast<int>(std::ceil(radius)) * 2 + 4;
    const Vec centre = {size / 2.0, size / 2.0, size / 2.0};
    return build("shaded sphere", size, size, size,
                 {{[=](const Vec& p) { return length(sub(p, centre)) <= radius; },
                   [](int x, int y, int z, const Vec& facing, bool surface) -> uint8_t {
                       return surface ? shade(16, 16, facing, dither(x, y, z)) : 23;
                   }}});
}

namespace {

// Digits "1" and "2", 3 wide and 5 high, row 0 at the top.
bool numberTwelve(int column, int row) {
    // Columns 0 to 2 hold the first digit, column 3 the gap and 4 to 6 the second digit.
    static const char* rows[5] = {".#..###", "##....#", ".#..###", ".#..#..", "###.###"};
    return row >= 0 && row < 5 && column >= 0 && column < 7 && rows[row][column] == '#';
}

// A five-pointed star of radius r around (u, v).
bool star(double u, double v, double r) {
    const double angle = std::atan2(v, u), distance = std::hypot(u, v);
    // Runs from 0 to 1 over each fifth of a turn. At 0 the reach is the full r, a tip; at 0.5 it
    // is 0.45 r, a notch. One tip lies along positive u.
    const double pointed = std::fmod(std::fabs(angle) * 5.0 / (2.0 * 3.14159265358979), 1.0);
    const double reach = r * (0.45 + 0.55 * std::fabs(1.0 - 2.0 * pointed));
    return distance <= reach;
}

} // namespace

// The four shapes do not overlap, since their limits meet without sharing a point, so here the
// order of the parts does not change the result.
Model paintedHull() {
    const auto hull = [](const Vec& p) {
        // The top stays at 12 up to x = 50 and falls to 4 at x = 60. The side limit below shrinks
        // from 11 to 9 over the last two units under it.
        const double top = 12.0 - std::max(0.0, p[0] - 50.0) * 0.8; // sloped front
        const double side = std::fabs(p[1] - 17.0);
        return p[0] >= 4 && p[0] <= 60 && p[2] >= 3 && p[2] <= top &&
               side <= 11.0 - std::max(0.0, p[2] - (top - 2.0)); // chamfered edges
    };
    const auto tracks = [](const Vec& p) {
        const double side = std::fabs(p[1] - 17.0);
        return p[0] >= 2 && p[0] <= 62 && p[2] >= 0 && p[2] <= 7 && side > 11.0 && side <= 16.0;
    };
    const auto turret = [](const Vec& p) {
        const double side = std::fabs(p[1] - 17.0);
        return p[0] >= 20 && p[0] <= 42 && p[2] > 12 && p[2] <= 18 &&
               side <= 8.0 - std::max(0.0, p[2] - 16.0);
    };
    const auto barrel = [](const Vec& p) {
        return p[0] > 42 && p[0] <= 63 && std::hypot(p[1] - 17.0, p[2] - 15.0) <= 1.6;
    };
    const auto hullPaint = [](int x, int y, int z, const Vec& facing, bool surface) -> uint8_t {
        if (!surface)
            return 40;
        const bool topFace = facing[2] > 0.7;
        if (topFace && (x % 12 == 0 || y == 17))
            return 58; // panel lines
        const bool leftSide = facing[1] < -0.7;
        // Row 0 is at z = 10 and row 4 at z = 6; the columns cover x 30 to 36.
        if (leftSide && numberTwelve(x - 30, 10 - z))
            return 32; // the number
        return shade(34, 12, facing, grain(x, y, z));
    };
    const auto trackPaint = [](int x, int, int z, const Vec& facing, bool surface) -> uint8_t {
        if (!surface)
            return 56;
        if (z == 0 || z == 7)
            return (x / 2) % 2 ? 50 : 54; // links
        return shade(48, 8, facing);
    };
    const auto turretPaint = [](int x, int y, int z, const Vec& facing, bool surface) -> uint8_t {
        if (!surface)
            return 40;
        if (std::fabs(facing[1]) > 0.7 && star(x - 31.0, z - 15.0, 3.2))
            return 180; // the star
        return shade(34, 12, facing, grain(x, y, z));
    };
    const auto barrelPaint = [](int, int, int, const Vec& facing, bool) -> uint8_t {
        return shade(44, 8, facing);
    };
    return build(
        "painted hull", 64, 34, 20,
        {{barrel, barrelPaint}, {turret, turretPaint}, {hull, hullPaint}, {tracks, trackPaint}});
}

Model walkerLeg() {
    const Vec hip = {30, 22, 66}, knee = {30, 30, 42}, ankle = {30, 20, 14};
    const auto joint = [](const Vec& centre, double r) {
        // Captured by value, because the returned test outlives this call's arguments.
        return [=](const Vec& p) { return length(sub(p, centre)) <= r; };
    };
    const auto limb = [](const Vec& a, const Vec& b, double ra, double rb) {
        return [=](const Vec& p) {
            const Vec ab = sub(b, a);
            const double t = std::clamp(dot(sub(p, a), ab) / dot(ab, ab), 0.0, 1.0);
            // The radius changes evenly along the limb: from 6.5 to 5.5 it is 6.0 halfway. Beyond
            // the ends t is clamped, which rounds them off.
            return segmentDistance(p, a, b) <= ra + (rb - ra) * t;
        };
    };
    const auto foot = [](const Vec& p) {
        // The second height limit takes over past y = 33.3 and brings the toes down to 3 at y =
        // 40.
        const bool sole = p[0] >= 16 && p[0] <= 44 && p[1] >= 4 && p[1] <= 40 && p[2] <= 7.0 &&
                          p[2] <= 9.0 - std::max(0.0, p[1] - 30.0) * 0.6;
        // The gaps take x 24 to 26 and 33 to 35, which leaves toes 8, 6 and 8 cells wide.
        const bool gap =
            p[1] > 26 && (std::fabs(p[0] - 25.5) < 1.5 || std::fabs(p[0] - 34.5) < 1.5);
        return sole && !gap;
    };
    const auto metal = [](int, int, int, const Vec& facing, bool surface) -> uint8_t {
        return surface ? shade(40, 14, facing) : 48;
    };
    const auto armour = [](int x, int y, int z, const Vec& facing, bool surface) -> uint8_t {
        if (!surface)
            return 72;
        if ((z % 9) == 0)
            return 78; // plate seams
        return shade(64, 12, facing, grain(x, y, z));
    };
    const auto footPaint = [armour](int x, int y, int z, const Vec& facing,
                                    bool surface) -> uint8_t {
        if (!surface)
            return 72;
        // Dividing x + y by 3 makes diagonal bands three cells wide; the next test paints the
        // bands between them. The facing limit also lets the sloping toes through.
        if (facing[2] > 0.6 && y > 28 && ((x + y) / 3) % 2 == 0)
            return 180; // hazard stripes
        if (facing[2] > 0.6 && y > 28)
            return 63;
        return armour(x, y, z, facing, surface);
    };
    const auto piston = [](const Vec& p) {
        return segmentDistance(p, {37, 34, 40}, {37, 24, 16}) <= 1.5;
    };
    // The joints come before the limbs that run into them, so metal shows where they overlap;
    // listed later, they would be hidden under the armour.
    return build("walker leg", 60, 48, 80,
                 {{joint(hip, 8), metal},
                  {joint(knee, 7), metal},
                  {joint(ankle, 5.5), metal},
                  {piston, [](int, int, int, const Vec& f, bool) { return shade(33, 6, f); }},
                  {limb(hip, knee, 6.5, 5.5), armour},
                  {limb(knee, ankle, 5.0, 4.0), armour},
                  {foot, footPaint}});
}

std::vector<Model> measuredModels() {
    return {shadedSphere(), paintedHull(), walkerLeg()};
}

} // namespace importmodels
