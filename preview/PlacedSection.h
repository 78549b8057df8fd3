#pragma once

// Sections placed as the games place them, for the preview's "Show All
// Sections": where each cell of each section stands in the model, and how the
// preview frames them all.
//
// A cell (x, y, z) of a section stands at w, computed in double precision
// (the section's single-precision reals widened), in this order of operations:
//
//   u_a = MinBounds_a + (x, y, z)_a                                 a = 0, 1, 2
//   t_i = Matrix[i][3] * (Scale * (MaxBounds_i - MinBounds_i) / Size_i)
//   w_i = Scale * (((Matrix[i][0] * u_0 + Matrix[i][1] * u_1) + Matrix[i][2] * u_2) + t_i)
//
// Size is the section's grid size along the axis (its tailer's) and Matrix
// the section's transform in the frame shown: the motion file's first frame,
// or the tailer's transform when there is no motion file.
//
// A Scale that is not a number above 0 counts as the scale a new section gets
// (defaultSectionScale), and a Matrix whose turn (its first three columns) is
// all zero as the identity turn with its translation: the built-in template,
// and so the first section of every new project, holds a scale of 0 and an
// all-zero transform, which would put every cell on one point.
//
// The frame. Centre is the middle (Low / 2 + High / 2) of the smallest box
// holding the placed corner cells ((0 or Size - 1) on each axis) of every
// section, corners not finite left out; Radius is half that box's diagonal.
// Centre then moves, axis by axis, to the nearest whole number of screen
// steps (rounded half away from zero) from the cell (0, 0, 0) of the first
// section with the largest Scale, so that an axis-aligned view puts that
// section's cells on whole rows and columns rather than half-way between two
// (which rounding would pair up, leaving every other row empty). A model unit becomes 1
// / (the largest Scale of the sections, those not finite and above 0 left out; 1 when none is)
// screen steps, so the cells of that section lie one step apart as in the view of one section,
// unless the ball of Radius about Centre would then not fit the picture: with Fit = (min(Width,
// Height) div 2) / BlockSize - 1 steps (at least 1), the steps per unit are at most Fit / Radius. A
// point then lands at
//
//   d_i = w_i - Centre_i
//   v_j = (View[j][0] * d_0 + View[j][1] * d_1) + View[j][2] * d_2
//
// where View is the steps per unit times the turn of the three angles: the
// image of each unit vector e under the same three plane steps as the
// "Centre on Model" view, without rounding (sines and cosines SinDeg and
// CosDeg narrowed to double):
//
//   x1 = e0 sinZ + e1 cosZ      y1 = e0 cosZ - e1 sinZ
//   y2 = y1 sinX + e2 cosX      z2 = y1 cosX - e2 sinX
//   x3 = x1 sinY + z2 cosY      z3 = x1 cosY - z2 sinY     image (x3, y2, z3)
//
// v_0 is the screen column and v_1 the row from the centre (right and down),
// each rounded half to even; v_2, narrowed to single precision, is the depth
// (larger nearer). A point whose column or row is not within +-1e9, or whose
// depth is not finite, is left out.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class VoxelSection;

// One section and its place in the model.
struct PlacedSection {
    // The cells and their sizes (the tailer's); a section without a grid, or
    // whose sizes exceed its grid, shows nothing.
    const VoxelSection* Grid = nullptr;
    float Scale = 0;
    std::array<float, 3> MinBounds{};
    std::array<float, 3> MaxBounds{};
    // Three rows of four: rotation | translation.
    std::array<float, 12> Matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
};

// The section's place with its tailer's values and transform.
PlacedSection placedByTailer(const VoxelSection& Grid);

// The scale ResetTailer gives a new section.
float defaultSectionScale();

// Where one section's cells go: the per-section values of the formula.
struct SectionPlacement {
    std::array<std::array<double, 3>, 3> Rotation{}; // Matrix[i][0..2]
    std::array<double, 3> Min{};                     // MinBounds
    std::array<double, 3> Translation{};             // t
    double Scale = 0;
    std::array<int32_t, 3> Size{}; // 0 on every axis: nothing to draw

    // w of cell (X, Y, Z), by the formula's order of operations.
    std::array<double, 3> place(int32_t X, int32_t Y, int32_t Z) const;
};
SectionPlacement placementOf(const PlacedSection& Section);

// A 3 x 3 matrix, [row][column].
using ViewMatrix = std::array<std::array<double, 3>, 3>;

// The turn of the three angles (degrees) as a matrix: column e is the image of
// unit vector e.
ViewMatrix viewTurn(int32_t AngleX, int32_t AngleY, int32_t AngleZ);

// How the preview shows the placed sections.
struct SectionsFrame {
    std::array<double, 3> Centre{};
    double Radius = 0;
    double StepsPerUnit = 1;
    ViewMatrix View{}; // StepsPerUnit times viewTurn
};
SectionsFrame frameSections(std::span<const PlacedSection> Sections, int32_t Width, int32_t Height,
                            int64_t BlockSize, int32_t AngleX, int32_t AngleY, int32_t AngleZ);
