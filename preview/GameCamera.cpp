/*
 * Turns a facing and a section's placement into the numbers the renderer draws with: picture and
 * shadow maps, a section's light and the bounds of its cells' cubes. gameCamera and sectionLight
 * take the facing's turn from the same groundRows, so picture and shading turn together.
 * sectionCubes needs a finished GameCamera: it sends a section's three cell edges through the
 * camera's rows and lets projectedCube turn each set into bounds. Everything is computed from
 * arguments and constants, with no state between calls.
 */
#include "GameCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kDegree = std::numbers::pi / 180;

// Rows 0 and 1 of a map from w to the turned world point (x', y'): the y
// flip and the facing's turn.
std::array<std::array<double, 3>, 2> groundRows(int32_t Facing) {
    // The minus signs of the second column hold the y flip, so callers pass w unflipped. At facing
    // 0 (Cos 0, Sin 1), w = (1, 0, 0) goes to (0, -1), away from the viewer.
    const FacingTurn turn = facingTurn(Facing);
    // x' = cos a * w0 + sin a * (-w1);  y' = -sin a * w0 + cos a * (-w1)
    return {{{turn.Cos, -turn.Sin, 0.0}, {-turn.Sin, -turn.Cos, 0.0}}};
}

// A component of a normal as the normals palette stores it: the byte
// nearest 255 (c + 1) / 2, read back as 2 b / 255 - 1.
double storedComponent(float Component) {
    // Zero does not survive the trip: 0 gives 127.5 + 0.5, byte 128, which reads back as 1/255.
    const double byte = std::floor((double(Component) + 1) / 2 * 255 + 0.5);
    return 2 * std::clamp(byte, 0.0, 255.0) / 255 - 1;
}

} // namespace

int32_t wrappedFacing(int32_t Facing) {
    // The remainder keeps the sign of Facing: -1 leaves -1, which becomes 31, while -32 leaves 0
    // and stays.
    const int32_t rest = Facing % kGameFacings;
    return rest < 0 ? rest + kGameFacings : rest;
}

FacingTurn facingTurn(int32_t Facing) {
    const int32_t facing = wrappedFacing(Facing);
    // a = 90 + 11.25 f degrees; the quarter turns exactly.
    switch (facing) {
    // std::cos of a rounded quarter turn is a tiny number instead of 0, and projectedCube compares
    // edge components with exactly 0.
    case 0:
        return {0.0, 1.0};
    case 8:
        return {-1.0, 0.0};
    case 16:
        return {0.0, -1.0};
    case 24:
        return {1.0, 0.0};
    default:
        break;
    }
    const double a = (90.0 + 11.25 * facing) * kDegree;
    return {std::cos(a), std::sin(a)};
}

std::array<double, 3> gameLight() {
    const double length = std::hypot(kTowardsLight[0], kTowardsLight[1], kTowardsLight[2]);
    return {kTowardsLight[0] / length, kTowardsLight[1] / length, kTowardsLight[2] / length};
}

double cameraPitchSin() {
    return std::sin(2 * std::numbers::pi * kCameraPitchSteps / 1024.0);
}

double cameraPitchCos() {
    return std::cos(2 * std::numbers::pi * kCameraPitchSteps / 1024.0);
}

GameCamera gameCamera(int32_t Facing, double PixelsPerUnit) {
    const auto ground = groundRows(Facing);
    const double sinP = cameraPitchSin(), cosP = cameraPitchCos();
    const std::array<double, 3> light = gameLight();
    GameCamera camera;
    for (std::size_t k = 0; k < 3; ++k) {
        // Column k of each map is the image of the unit step along w_k; only the step along w_2
        // has height.
        const double x = ground[0][k], y = ground[1][k], z = k == 2 ? 1.0 : 0.0;
        camera.Unit[0][k] = PixelsPerUnit * x;
        camera.Unit[1][k] = PixelsPerUnit * (y * sinP - z * cosP);
        camera.Unit[2][k] = PixelsPerUnit * (y * cosP + z * sinP);
        // Sliding down the light by z / L_z brings the point to height 0, so the shadow's row has
        // no cosP term. L_z is positive, so the division holds.
        camera.Shadow[0][k] = PixelsPerUnit * (x - z * light[0] / light[2]);
        camera.Shadow[1][k] = PixelsPerUnit * ((y - z * light[1] / light[2]) * sinP);
    }
    return camera;
}

std::array<double, 3> sectionLight(const std::array<std::array<double, 3>, 3>& Rotation,
                                   int32_t Facing) {
    // M = (the facing's ground rows, then z) times Rotation takes the
    // section's axes to the world; l = M^-1 L, by the adjugate.
    const auto ground = groundRows(Facing);
    const std::array<std::array<double, 3>, 3> turn{ground[0], ground[1], {0.0, 0.0, 1.0}};
    std::array<std::array<double, 3>, 3> m{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            m[i][j] = turn[i][0] * Rotation[0][j] + turn[i][1] * Rotation[1][j] +
                      turn[i][2] * Rotation[2][j];
    const auto cofactor = [&m](std::size_t i, std::size_t j) {
        // Taking the indices cyclically builds the cofactor's sign in, so no alternating factor is
        // needed.
        const std::size_t i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
        return m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1];
    };
    const double determinant = m[0][0] * cofactor(0, 0) + m[0][1] * cofactor(0, 1) +
                               m[0][2] * cofactor(0, 2);
    const std::array<double, 3> light = gameLight();
    std::array<double, 3> l{};
    for (std::size_t i = 0; i < 3; ++i) // (M^-1)[i][j] = cofactor(j, i) / determinant
        l[i] = (cofactor(0, i) * light[0] + cofactor(1, i) * light[1] + cofactor(2, i) * light[2]) /
               determinant;
    const double length = std::hypot(l[0], l[1], l[2]);
    // Tested after the division: a determinant of 0 has by then put infinities or NaN into l,
    // which are dropped here. A NaN determinant passes the first test but fails isfinite.
    if (!(determinant != 0) || !std::isfinite(length) || !(length > 0))
        return {0.0, 0.0, 0.0};
    return {l[0] / length, l[1] / length, l[2] / length};
}

double gameBrightness(const std::array<double, 3>& SectionLight,
                      std::span<const NormalVector> Table, uint8_t Normal) {
    // The value for a byte past the table; with light (0, 0, 1) it is -2, cut to 0 below, giving
    // 0.6. A table normal under a zero light gives 1, so full brightness.
    double facing = -(SectionLight[0] + SectionLight[1] + SectionLight[2]) - 1;
    if (Normal < Table.size()) {
        const NormalVector& n = Table[Normal];
        facing = storedComponent(n.X) * SectionLight[0] + storedComponent(n.Y) * SectionLight[1] +
                 storedComponent(n.Z) * SectionLight[2] + 1;
    }
    return kGameAmbient + kGameDiffuse * std::max(facing, 0.0);
}

ProjectedCube projectedCube(const std::array<std::array<double, 2>, 3>& Edge) {
    ProjectedCube cube;
    for (std::size_t axis = 0; axis < 2; ++axis)
        for (const auto& edge : Edge) {
            // Corner v itself is a point of the cube, so Low is at most 0 and High at least 0.
            cube.Low[axis] += std::min(edge[axis], 0.0);
            cube.High[axis] += std::max(edge[axis], 0.0);
        }
    constexpr double kEndless = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < 3; ++k) {
        const std::array<double, 2> across{-Edge[k][1], Edge[k][0]};
        // Across stays (0, 0) for this edge, so covers gets 0 for it, which always lies between
        // the infinite bounds.
        if (across[0] == 0 && across[1] == 0) { // an edge of no length bounds nothing
            cube.Lowest[k] = -kEndless;
            cube.Highest[k] = kEndless;
            continue;
        }
        cube.Across[k] = across;
        for (std::size_t j = 0; j < 3; ++j) {
            if (j == k)
                continue;
            // Edge k is perpendicular to its own across and would add nothing, hence the skip
            // above.
            const double along = across[0] * Edge[j][0] + across[1] * Edge[j][1];
            cube.Lowest[k] += std::min(along, 0.0);
            cube.Highest[k] += std::max(along, 0.0);
        }
        // The low side's outward normal is -across, the high side's across.
        cube.LowestIn[k] = across[0] > 0 || (across[0] == 0 && across[1] > 0);
        // Exactly one of the two flags is true for an edge with length. Edge (12, 0) has across
        // (0, 12): the low side is the top one and counts, the bottom one does not. If all edges
        // are parallel, both bounds are 0 and the false flag rejects every centre.
        cube.HighestIn[k] = across[0] < 0 || (across[0] == 0 && across[1] < 0);
    }
    return cube;
}

SectionCubes sectionCubes(const SectionPlacement& Placement, const GameCamera& Camera) {
    // The image of one step along the section's axis k under a map row.
    const auto step = [&Placement](const std::array<double, 3>& Row, std::size_t k) {
        // Translation and the bounds' minimum shift all cells alike and drop out of a step, so one
        // cube shape serves the whole section.
        double along = 0;
        for (std::size_t i = 0; i < 3; ++i)
            along += Row[i] * (Placement.Scale * Placement.Rotation[i][k]);
        return along;
    };
    std::array<std::array<double, 2>, 3> unit{}, shadow{};
    SectionCubes cubes;
    for (std::size_t k = 0; k < 3; ++k) {
        unit[k] = {step(Camera.Unit[0], k), step(Camera.Unit[1], k)};
        shadow[k] = {step(Camera.Shadow[0], k), step(Camera.Shadow[1], k)};
        // The middle lies half of each edge away from v, so half of each step's depth is summed.
        cubes.CentreDepth += step(Camera.Unit[2], k) / 2;
    }
    cubes.Unit = projectedCube(unit);
    cubes.Shadow = projectedCube(shadow);
    return cubes;
}
