/*
 * Draws voxel sections as a shaded picture with ground shadows by brute force. Each visible cell
 * has its cube's corners placed, turned and projected, then the convex hull of the projected
 * corners is filled pixel by pixel, once for the shadow and once for the cell itself. Both passes
 * write into one array of pixel records, where a mean depth per cell decides between cells and the
 * shadow is only a mark. The records become colours at the end, so a shadow never covers a cell,
 * whatever the drawing order.
 */
#include "ReferenceGameView.h"

#include "VoxelSection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using Point = std::array<double, 2>;
using Vector = std::array<double, 3>;

// One record per picture pixel. Drawn tells whether Depth and Colour hold a cell yet, and Shadow
// is kept apart so that it needs no depth.
struct Pixel {
    bool Drawn = false;
    double Depth = 0;
    uint32_t Colour = 0;
    bool Shadow = false;
};

bool usedAt(const VoxelSection& Grid, const SectionPlacement& P, int32_t X, int32_t Y, int32_t Z) {
    // The bounds test comes first, so getVoxel is asked only for cells within the placed sizes.
    if (X < 0 || Y < 0 || Z < 0 || X >= P.Size[0] || Y >= P.Size[1] || Z >= P.Size[2])
        return false;
    return Grid.getVoxel(X, Y, Z).Used != 0;
}

bool seen(const VoxelSection& Grid, const SectionPlacement& P, int32_t X, int32_t Y, int32_t Z) {
    // Only use counts here, not colour: a used neighbour of colour 0 still hides the cell,
    // although it is not drawn itself.
    return !usedAt(Grid, P, X - 1, Y, Z) || !usedAt(Grid, P, X + 1, Y, Z) ||
           !usedAt(Grid, P, X, Y - 1, Z) || !usedAt(Grid, P, X, Y + 1, Z) ||
           !usedAt(Grid, P, X, Y, Z - 1) || !usedAt(Grid, P, X, Y, Z + 1);
}

Vector unitLength(const Vector& V) {
    // V must not have length zero. The callers pass a constant or test the length before.
    const double length = std::sqrt(V[0] * V[0] + V[1] * V[1] + V[2] * V[2]);
    return {V[0] / length, V[1] / length, V[2] / length};
}

// The world as the camera of one facing sees it.
struct Camera {
    double TurnCos = 0, TurnSin = 1;
    double PitchSin = 0, PitchCos = 1;
    double PixelsPerUnit = 12;

    // A place (or a step) stood in the world, y flipped, and turned.
    Vector turned(const Vector& W) const {
        // Flipping y comes before the turn. At facing 0 (cosine 0, sine 1) a step (1, 0, 0)
        // becomes (0, -1, 0), which picture() puts further up.
        const double x = W[0], y = -W[1], z = W[2];
        return {x * TurnCos + y * TurnSin, -x * TurnSin + y * TurnCos, z};
    }
    Point picture(const Vector& Q) const {
        // Rows grow downward, so height is subtracted: a higher place gets a smaller row.
        return {PixelsPerUnit * Q[0], PixelsPerUnit * (Q[1] * PitchSin - Q[2] * PitchCos)};
    }
    double depth(const Vector& Q) const {
        // Larger means nearer to the camera, which is why the depth test keeps the larger value.
        return PixelsPerUnit * (Q[1] * PitchCos + Q[2] * PitchSin);
    }
};

Camera cameraAt(int32_t Facing, int32_t Magnification) {
    Camera camera;
    // The remainder of a negative number is negative in C++, so 32 is added and the remainder
    // taken again: -1 becomes 31.
    const int32_t facing = ((Facing % 32) + 32) % 32;
    // Quarter turns use exact values, since std::cos of a rounded right angle is about 6e-17 and
    // not 0. Such a remainder could push a pixel centre off an edge that inHull compares exactly.
    if (facing % 8 == 0) { // 90, 180, 270 or 360 degrees
        const double cosines[] = {0, -1, 0, 1}, sines[] = {1, 0, -1, 0};
        camera.TurnCos = cosines[facing / 8];
        camera.TurnSin = sines[facing / 8];
    } else {
        const double turn = (90 + 11.25 * facing) * std::numbers::pi / 180;
        camera.TurnCos = std::cos(turn);
        camera.TurnSin = std::sin(turn);
    }
    // 85 of 1024 steps are about 29.9 degrees.
    const double pitch = 85.0 / 1024 * 2 * std::numbers::pi;
    camera.PitchSin = std::sin(pitch);
    camera.PitchCos = std::cos(pitch);
    camera.PixelsPerUnit = 12.0 * std::clamp(Magnification, 1, kMaxGameMagnification);
    return camera;
}

// M l = L for l, M the section's turn taken into the world and turned: by
// elimination with the largest pivot; (0, 0, 0) when M has no inverse.
Vector lightInSection(const SectionPlacement& P, const Camera& C, const Vector& Light) {
    // Column k holds the section's axis k after the turn, and the fourth column the light. With
    // the identity as rotation and facing 0 the first column is (0, -1, 0), so the first pivot has
    // to come from the second row; the result is (0.323, 0.555, 0.766) made unit length. Solving,
    // unlike multiplying by the transpose, also holds when the axes are not perpendicular or not
    // of unit length.
    std::array<std::array<double, 4>, 3> rows{};
    for (std::size_t k = 0; k < 3; ++k) {
        const Vector column = C.turned({P.Rotation[0][k], P.Rotation[1][k], P.Rotation[2][k]});
        for (std::size_t i = 0; i < 3; ++i)
            rows[i][k] = column[i];
    }
    for (std::size_t i = 0; i < 3; ++i)
        rows[i][3] = Light[i];
    for (std::size_t k = 0; k < 3; ++k) {
        std::size_t pivot = k;
        for (std::size_t i = k + 1; i < 3; ++i)
            if (std::fabs(rows[i][k]) > std::fabs(rows[pivot][k]))
                pivot = i;
        if (rows[pivot][k] == 0)
            return {0, 0, 0};
        std::swap(rows[k], rows[pivot]);
        // The other rows are cleared above and below the pivot, so only the diagonal is left and
        // each unknown is one division. Columns before k are already zero in the pivot row, so j
        // can start at k.
        for (std::size_t i = 0; i < 3; ++i) {
            if (i == k)
                continue;
            const double factor = rows[i][k] / rows[k][k];
            for (std::size_t j = k; j < 4; ++j)
                rows[i][j] -= factor * rows[k][j];
        }
    }
    const Vector l{rows[0][3] / rows[0][0], rows[1][3] / rows[1][1], rows[2][3] / rows[2][2]};
    const double length = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
    // A tiny pivot can push the result to infinity and a zero vector cannot be made unit length.
    // Both give the zero vector, with which brightnessOf returns 1 for a normal in the table.
    if (!std::isfinite(length) || length == 0)
        return {0, 0, 0};
    return unitLength(l);
}

// A component of a normal through a byte of the normals palette.
double throughByte(float Component) {
    // Rounds to the nearest of 256 steps, so 1 stays 1 but 0 turns into byte 128 and comes back as
    // 1/255.
    const double byte = std::floor((Component + 1.0) / 2 * 255 + 0.5);
    return byte / 255 * 2 - 1;
}

double brightnessOf(std::span<const NormalVector> Table, uint8_t Normal, const Vector& L) {
    Vector n{-1, -1, -1};
    double w = -1;
    if (Normal < Table.size()) {
        n = {throughByte(Table[Normal].X), throughByte(Table[Normal].Y),
             throughByte(Table[Normal].Z)};
        w = 1;
    }
    // For a normal in the table w = 1 lifts the product to about 0 to 2, hence a brightness of
    // about 0.6 to 1.4. Past the table w = -1 lowers it, and the maximum with 0 keeps 0.6 as the
    // floor.
    return 0.6 + 0.4 * std::max(n[0] * L[0] + n[1] * L[1] + n[2] * L[2] + w, 0.0);
}

uint32_t shaded(const Rgb& Colour, double Brightness) {
    const auto channel = [Brightness](uint8_t Value) {
        // Capped before the conversion, as a brightness above 1 can pass 255: 200 x 1.4 = 280
        // would spill into the next channel.
        return uint32_t(std::min(255.0, std::nearbyint(Value * Brightness)));
    };
    return 0xFF000000u | channel(Colour.R) << 16 | channel(Colour.G) << 8 | channel(Colour.B);
}

double cross(const Point& O, const Point& A, const Point& B) {
    // Positive when the path O, A, B turns counter-clockwise, zero when the three lie on one line.
    return (A[0] - O[0]) * (B[1] - O[1]) - (A[1] - O[1]) * (B[0] - O[0]);
}

// The convex hull, counter-clockwise, without points on its edges.
std::vector<Point> hullOf(std::vector<Point> Points) {
    // Builds the hull as two chains over the sorted points, one forward and one backward. Needs at
    // least one point, and no coordinate may be NaN, which would break the sort; the callers'
    // limit of 1e9 keeps NaN out as well.
    std::sort(Points.begin(), Points.end());
    std::vector<Point> hull;
    for (int pass = 0; pass < 2; ++pass) {
        // The second chain may not pop points of the first, so its size test counts from here.
        const std::size_t start = hull.size();
        for (const Point& point : Points) {
            while (hull.size() >= start + 2 &&
                   cross(hull[hull.size() - 2], hull[hull.size() - 1], point) <= 0)
                hull.pop_back();
            hull.push_back(point);
        }
        // The last point of a chain is the first of the other and would appear twice. Points all
        // on one line leave just two, which the callers of this result treat as no area.
        hull.pop_back();
        std::reverse(Points.begin(), Points.end());
    }
    return hull;
}

// Whether X lies in the hull: inside every edge, or on an edge whose outward
// normal points left or straight up.
bool inHull(const std::vector<Point>& Hull, const Point& X) {
    if (Hull.size() < 3)
        return false;
    for (std::size_t i = 0; i < Hull.size(); ++i) {
        const Point& p = Hull[i];
        const Point& q = Hull[(i + 1) % Hull.size()];
        // For a counter-clockwise hull this is the edge's direction turned outward, so a positive
        // side means X is beyond the edge.
        const Point outward{q[1] - p[1], p[0] - q[0]};
        const double side = outward[0] * (X[0] - p[0]) + outward[1] * (X[1] - p[1]);
        // With this rule a centre on an edge shared by two neighbouring hulls goes to one of them,
        // not to both or neither.
        const bool leftOrTop = outward[0] < 0 || (outward[0] == 0 && outward[1] < 0);
        if (side > 0 || (side == 0 && !leftOrTop))
            return false;
    }
    return true;
}

// Calls Mark(column, row) for each pixel whose centre lies in the hull.
template <class Mark>
void eachPixelIn(const std::vector<Point>& Hull, int32_t Width, int32_t Height, Mark mark) {
    if (Hull.size() < 3)
        return;
    double left = Hull[0][0], right = left, top = Hull[0][1], bottom = top;
    for (const Point& p : Hull) {
        left = std::min(left, p[0]);
        right = std::max(right, p[0]);
        top = std::min(top, p[1]);
        bottom = std::max(bottom, p[1]);
    }
    // The origin sits at column Width / 2, so for a width of 100 column 50 has its centre at 0.5.
    // The range is a pixel wider than the hull on either side; inHull makes the decision. Corners
    // must be small enough for int32_t, which the 1e9 limit in the caller ensures.
    const int32_t c0 = std::max(0, int32_t(std::floor(left)) + Width / 2 - 1);
    const int32_t c1 = std::min(Width, int32_t(std::ceil(right)) + Width / 2 + 1);
    const int32_t r0 = std::max(0, int32_t(std::floor(top)) + Height / 2 - 1);
    const int32_t r1 = std::min(Height, int32_t(std::ceil(bottom)) + Height / 2 + 1);
    for (int32_t r = r0; r < r1; ++r)
        for (int32_t c = c0; c < c1; ++c)
            if (inHull(Hull, {c - Width / 2 + 0.5, r - Height / 2 + 0.5}))
                mark(c, r);
}

} // namespace

PreviewImage referenceGameView(std::span<const GameSection> Sections, const ColourTable& Palette,
                               const GameLook& Look) {
    // Cut before gameFrame is asked, so that sections which are not drawn do not affect the frame
    // either.
    if (Sections.size() > kMaxShownSections)
        Sections = Sections.first(kMaxShownSections);
    const GameFrame frame = gameFrame(Sections, Look.Magnification);
    const Camera camera = cameraAt(Look.Facing, Look.Magnification);
    const Vector light = unitLength({-0.555, -0.323, 0.766});
    const int32_t width = frame.Width, height = frame.Height;
    std::vector<Pixel> pixels(std::size_t(width) * std::size_t(height));
    const auto at = [&](int32_t C, int32_t R) -> Pixel& {
        return pixels[std::size_t(R) * std::size_t(width) + std::size_t(C)];
    };
    const std::span<const NormalVector> table = normalTableFor(Look.NormalsType);

    for (const GameSection& section : Sections) {
        const SectionPlacement p = placementOf(section.Placed);
        // A section without size is passed over before its grid pointer is followed.
        if (p.Size[0] == 0)
            continue;
        const VoxelSection& grid = *section.Placed.Grid;
        const Vector l = lightInSection(p, camera, light);
        for (int32_t x = 0; x < p.Size[0]; ++x)
            for (int32_t y = 0; y < p.Size[1]; ++y)
                for (int32_t z = 0; z < p.Size[2]; ++z) {
                    const UnpackedCell voxel = grid.getVoxel(x, y, z);
                    if (voxel.Used == 0 || voxel.Colour == 0 || !seen(grid, p, x, y, z))
                        continue;
                    std::vector<Point> corners, shadow;
                    double depth = 0;
                    bool unitShown = true, shadowShown = true; // every corner within +-1e9
                    for (int corner = 0; corner < 8; ++corner) {
                        // The three bits of corner choose the near or far side on x, y and z:
                        // corner 5 is (x + 1, y, z + 1).
                        const Vector q = camera.turned(p.place(
                            x + (corner & 1), y + ((corner >> 1) & 1), z + ((corner >> 2) & 1)));
                        corners.push_back(camera.picture(q));
                        depth += camera.depth(q) / 8;
                        // The number of light vectors from the ground to the corner. Taking them
                        // away brings the height to 0, and a corner on the ground stays where it
                        // is.
                        const double down = q[2] / light[2];
                        shadow.push_back(camera.picture(
                            {q[0] - down * light[0], q[1] - down * light[1], 0.0}));
                        for (const double v : corners.back())
                            unitShown = unitShown && std::fabs(v) <= 1e9;
                        for (const double v : shadow.back())
                            shadowShown = shadowShown && std::fabs(v) <= 1e9;
                    }
                    // Shadow and cell are limited separately, so a cell whose own corners are out
                    // of range can still cast a shadow within it.
                    if (Look.Shadow && shadowShown)
                        eachPixelIn(hullOf(shadow), width, height,
                                    [&](int32_t C, int32_t R) { at(C, R).Shadow = true; });
                    if (!unitShown || !std::isfinite(depth))
                        continue;
                    // A section's own normals, when given, replace the ones stored in the cells
                    // and are indexed like the cells.
                    const uint8_t normal =
                        section.Normals ? section.Normals[grid.cellIndex(x, y, z)] : voxel.Normal;
                    const uint32_t colour =
                        shaded(Palette[voxel.Colour], brightnessOf(table, normal, l));
                    eachPixelIn(hullOf(corners), width, height, [&](int32_t C, int32_t R) {
                        Pixel& pixel = at(C, R);
                        // The whole cell has one depth, and equal depths go to the later cell, so
                        // the order of the loops is part of the result.
                        if (!pixel.Drawn || depth >= pixel.Depth) {
                            pixel.Drawn = true;
                            pixel.Depth = depth;
                            pixel.Colour = colour;
                        }
                    });
                }
    }
    PreviewImage picture;
    picture.Width = width;
    picture.Height = height;
    for (const Pixel& pixel : pixels)
        picture.Pixels.push_back(pixel.Drawn ? pixel.Colour : pixel.Shadow ? 0x8C000000u : 0);
    return picture;
}
