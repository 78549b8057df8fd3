#include "GameCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDegree = std::numbers::pi / 180;

// Rows 0 and 1 of a map from w to the turned world point (x', y'): the y
// flip and the facing's turn.
std::array<std::array<double, 3>, 2> groundRows(int32_t Facing) {
    const FacingTurn turn = facingTurn(Facing);
    // x' = cos a * w0 + sin a * (-w1);  y' = -sin a * w0 + cos a * (-w1)
    return {{{turn.Cos, -turn.Sin, 0.0}, {-turn.Sin, -turn.Cos, 0.0}}};
}

} // namespace

int32_t wrappedFacing(int32_t Facing) {
    const int32_t rest = Facing % kGameFacings;
    return rest < 0 ? rest + kGameFacings : rest;
}

FacingTurn facingTurn(int32_t Facing) {
    const int32_t facing = wrappedFacing(Facing);
    // a = 90 + 11.25 f degrees; the quarter turns exactly.
    switch (facing) {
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
    const double pitch = kLightPitch * kDegree, yaw = kLightYaw * kDegree;
    // Yaw 0 points north (-y), 90 west (-x).
    return {-std::sin(yaw) * std::cos(pitch), -std::cos(yaw) * std::cos(pitch), std::sin(pitch)};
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
        const double x = ground[0][k], y = ground[1][k], z = k == 2 ? 1.0 : 0.0;
        camera.Unit[0][k] = PixelsPerUnit * x;
        camera.Unit[1][k] = PixelsPerUnit * (y * sinP - z * cosP);
        camera.Unit[2][k] = PixelsPerUnit * (y * cosP + z * sinP);
        camera.Shadow[0][k] = PixelsPerUnit * (x - z * light[0] / light[2]);
        camera.Shadow[1][k] = PixelsPerUnit * ((y - z * light[1] / light[2]) * sinP);
    }
    return camera;
}

double gameBrightness(const std::array<std::array<double, 3>, 3>& Rotation, int32_t Facing,
                      double NX, double NY, double NZ) {
    std::array<double, 3> m{};
    for (std::size_t i = 0; i < 3; ++i)
        m[i] = Rotation[i][0] * NX + Rotation[i][1] * NY + Rotation[i][2] * NZ;
    const auto ground = groundRows(Facing);
    const double x = ground[0][0] * m[0] + ground[0][1] * m[1];
    const double y = ground[1][0] * m[0] + ground[1][1] * m[1];
    const double z = m[2];
    const double length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0) || !std::isfinite(length))
        return kGameAmbient;
    const std::array<double, 3> light = gameLight();
    const double towards = (x * light[0] + y * light[1] + z * light[2]) / length;
    return kGameAmbient + kGameDiffuse * std::max(0.0, towards);
}

namespace {

CellCover coverOf(const std::array<double, 3>& Row0, const std::array<double, 3>& Row1,
                  const SectionPlacement& Placement) {
    CellCover cover;
    const std::array<const std::array<double, 3>*, 2> rows{&Row0, &Row1};
    for (std::size_t j = 0; j < 2; ++j) {
        double low = 0, high = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            double along = 0; // the map's image of one step along the section's axis k
            for (std::size_t i = 0; i < 3; ++i)
                along += (*rows[j])[i] * (Placement.Scale * Placement.Rotation[i][k]);
            low += std::min(along, 0.0);
            high += std::max(along, 0.0);
        }
        cover.Low[j] = low;
        cover.High[j] = high;
    }
    return cover;
}

} // namespace

CellCovers cellCovers(const SectionPlacement& Placement, const GameCamera& Camera) {
    return {coverOf(Camera.Unit[0], Camera.Unit[1], Placement),
            coverOf(Camera.Shadow[0], Camera.Shadow[1], Placement)};
}
