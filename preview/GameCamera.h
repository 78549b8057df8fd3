#pragma once

// How OpenRA's voxel renderer, as its Tiberian Sun mod sets it up, looks at
// a voxel unit: the camera, the unit's 32 facings, the light fixed in the
// world, the shading of a normal and the picture of one cell's cube. The
// game view (GameView.h) and its reference draw with these maps.
//
// Axes. A cell's place w comes from the section's bounds, scale and
// transform as Show All Sections places it (PlacedSection.h). The engine's
// world axes run x east, y south, z up; its y runs the other way, so a
// place w stands in the world at (w_0, -w_1, w_2). The ground is z = 0.
//
// Size. kPixelsPerModelUnit pixels a unit of w at magnification 1: a cell
// of a section whose Scale is s spans 12 s pixels (1 for the 1/12 of the
// games' own files), so a wrong Scale shows as a wrong size.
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
// Light. Fixed in the world: L, the unit vector towards the light, is
// kTowardsLight made unit length, west-north-west and 50 degrees up. A cell
// is lit in its section's own axes: l = the world's L taken back through
// the facing's turn and the section's rotation, made unit length; its
// normal byte decodes as the engine's normals palette stores it, each
// component c of the table's vector as 2 b / 255 - 1 with b = the byte
// nearest 255 (c + 1) / 2 (halves up), with a fourth component 1; a byte
// past the table decodes as (-1, -1, -1) with a fourth component -1 (an
// empty palette entry). The brightness is
//
//   kGameAmbient + kGameDiffuse * max(n . l + w, 0)
//
// with n and w the decoded vector and fourth component, so a face side-on
// to the light shows its full colour and only faces turned away darken,
// down to 0.6; each channel is the palette colour times the brightness,
// rounded half to even, at most 255.
//
// Shadow. A turned point q falls along the light onto the ground at
// g = q - (q_z / L_z) L, which shows at column g_x, row g_y sin p; a point
// below the ground falls onto it the same way.

#include "NormalTables.h"
#include "PlacedSection.h"

#include <array>
#include <cstdint>
#include <span>

inline constexpr int32_t kGameFacings = 32;
inline constexpr int32_t kCameraPitchSteps = 85; // of 1024 steps of a turn
inline constexpr std::array<double, 3> kTowardsLight{-0.555, -0.323, 0.766};
inline constexpr double kGameAmbient = 0.6;
inline constexpr double kGameDiffuse = 0.4;
inline constexpr double kPixelsPerModelUnit = 12;

// Facing reduced into 0..31 (negative facings count back from 32).
int32_t wrappedFacing(int32_t Facing);

// cos a and sin a of the facing's turn; exact at the facings that are a
// multiple of 8.
struct FacingTurn {
    double Cos = 0;
    double Sin = 1;
};
FacingTurn facingTurn(int32_t Facing);

// L: the unit vector towards the light in the world's axes.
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

// l: the light in the axes of a section turned by Rotation (rows as
// SectionPlacement::Rotation) at the facing; (0, 0, 0) when the rotation
// cannot be undone (then every normal in the table shows its full colour).
std::array<double, 3> sectionLight(const std::array<std::array<double, 3>, 3>& Rotation,
                                   int32_t Facing);

// The brightness of normal byte Normal of Table under the section's light.
double gameBrightness(const std::array<double, 3>& SectionLight,
                      std::span<const NormalVector> Table, uint8_t Normal);

// What a cube covers on the picture. Edge[k] is the picture (column, row)
// of the cube's edge along its k-th axis; the cube's corner shows at v. The
// cube shows as the hexagon (or parallelogram) of the points v + sum of
// t_k Edge[k], t_k in [0, 1]. A pixel is covered when its centre p lies in
// it: for each edge k of some length, with a_k = Edge[k] turned a quarter,
// a_k . (p - v) lies within [Lowest_k, Highest_k], the sums of the other
// edges' negative and positive parts along a_k. A centre on the border
// counts when the side's outward normal points left, or straight up (the
// rasterisers' top-left rule): a centre on the line between two cubes side
// by side is covered by one of them, and a cube of no area covers nothing.
// Every covered centre lies in [v + Low, v + High) on both axes.
struct ProjectedCube {
    std::array<double, 2> Low{};
    std::array<double, 2> High{};
    std::array<std::array<double, 2>, 3> Across{};
    std::array<double, 3> Lowest{};
    std::array<double, 3> Highest{};
    std::array<bool, 3> LowestIn{};
    std::array<bool, 3> HighestIn{};

    // Whether the centre at (DX, DY) from v is covered.
    bool covers(double DX, double DY) const {
        for (std::size_t k = 0; k < 3; ++k) {
            const double along = Across[k][0] * DX + Across[k][1] * DY;
            if (along < Lowest[k] || (along == Lowest[k] && !LowestIn[k]) || along > Highest[k] ||
                (along == Highest[k] && !HighestIn[k]))
                return false;
        }
        return true;
    }
};
ProjectedCube projectedCube(const std::array<std::array<double, 2>, 3>& Edge);

// The cubes of one section's cells at the camera: Unit on the picture,
// Shadow on the ground; CentreDepth is the depth of a cube's middle from
// that of its corner v.
struct SectionCubes {
    ProjectedCube Unit;
    ProjectedCube Shadow;
    double CentreDepth = 0;
};
SectionCubes sectionCubes(const SectionPlacement& Placement, const GameCamera& Camera);
