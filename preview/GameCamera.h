#pragma once

// How the games look at a voxel unit: the camera, the unit's 32 facings, the
// light fixed in the world and the ground the shadow falls on. The game view
// (GameView.h) and its reference draw with these maps.
//
// Axes. A cell's place w comes from the section's bounds, scale and
// transform as Show All Sections places it (PlacedSection.h). The engine's
// world axes run x east, y south, z up; its y runs the other way, so a
// place w stands in the world at (w_0, -w_1, w_2). The ground is z = 0.
//
// Facings. Facing f (0..31) turns the unit about the vertical axis through
// x = y = 0 by a = 90 + 11.25 f degrees, counter-clockwise seen from above:
//
//   x' = x cos a + y sin a        y' = -x sin a + y cos a        z' = z
//
// so the model's +x (a unit's front) points north at facing 0, west at 8,
// south (towards the viewer) at 16 and east at 24; facings f and 32 - f show
// a unit that is symmetric left to right as mirror images.
//
// Camera. Orthographic from the south, kCameraPitchSteps of 1024 steps of a
// turn (about 30 degrees) above the ground: with p that angle, a turned point
// shows at
//
//   column = x'            row = y' sin p - z' cos p (down)
//   depth  = y' cos p + z' sin p (larger nearer)
//
// so a flat square on the ground shows twice as wide as high.
//
// Light. Fixed in the world, kLightPitch degrees above the ground towards
// yaw kLightYaw (counted as facings are: 0 north, 90 west, 180 south); a
// cell whose turned unit normal is n shows each channel of its palette
// colour times 0.6 + 0.4 * max(n . L, 0), rounded half to even, at most 255.
//
// Shadow. A turned point q falls along the light onto the ground at
// g = q - (q_z / L_z) L, which shows at column g_x, row g_y sin p.

#include "PlacedSection.h"

#include <array>
#include <cstdint>

inline constexpr int32_t kGameFacings = 32;
inline constexpr int32_t kCameraPitchSteps = 85; // of 1024 steps of a turn
inline constexpr double kLightPitch = 50;        // degrees above the ground
inline constexpr double kLightYaw = 240;         // degrees, counted as facings
inline constexpr double kGameAmbient = 0.6;
inline constexpr double kGameDiffuse = 0.4;

// Facing reduced into 0..31 (negative facings count back from 32).
int32_t wrappedFacing(int32_t Facing);

// cos a and sin a of the facing's turn; exact at the facings that are a
// multiple of 8.
struct FacingTurn {
    double Cos = 0;
    double Sin = 1;
};
FacingTurn facingTurn(int32_t Facing);

// The unit vector towards the light in the world's axes.
std::array<double, 3> gameLight();

// The sine and cosine of the camera's pitch.
double cameraPitchSin();
double cameraPitchCos();

// The maps from a place w to the picture at one facing, PixelsPerUnit
// pixels to a unit of w: rows 0, 1, 2 of Unit give column, row and depth,
// rows 0, 1 of Shadow the column and row of the shadow on the ground.
struct GameCamera {
    ViewMatrix Unit{};
    std::array<std::array<double, 3>, 2> Shadow{};
};
GameCamera gameCamera(int32_t Facing, double PixelsPerUnit);

// Applies the map to w: (M[0] * w_0 + M[1] * w_1) + M[2] * w_2.
inline double mapRow(const std::array<double, 3>& M, const std::array<double, 3>& W) {
    return (M[0] * W[0] + M[1] * W[1]) + M[2] * W[2];
}

// The brightness of a cell whose normal in the section's axes is N, turned
// with the section's Rotation (rows as SectionPlacement::Rotation) into the
// world at the facing: 0.6 + 0.4 * max(n . L, 0) with n the turned vector made
// unit length (a zero vector gets 0.6).
double gameBrightness(const std::array<std::array<double, 3>, 3>& Rotation, int32_t Facing,
                      double NX, double NY, double NZ);

// What one cell covers: the box of its cube (u to u + 1 on each of the
// section's axes) on the picture is v + Low to v + High, v the map of the
// cell's place; a pixel is covered when its centre lies in [Low, High) on
// both axes. Each bound sums the map's negative (Low) or positive (High)
// parts of Scale times the section's turn, in the order of the axes.
struct CellCover {
    std::array<double, 2> Low{};
    std::array<double, 2> High{};
};
struct CellCovers {
    CellCover Unit;
    CellCover Shadow;
};
CellCovers cellCovers(const SectionPlacement& Placement, const GameCamera& Camera);
