#pragma once

// The light of the 3-D preview. With lighting on, each drawn point is shaded
// by the normal the game's export writes for its cell (computed from the
// model's shape with that game's table and default radius), turned with the
// model as the point is, under a fixed light:
//
//   brightness = kAmbientLight + kDiffuseLight * max(0, n . L)
//   shown colour = each of red, green, blue of the palette colour times
//                  brightness, rounded half to even, at most 255
//
// n is the turned unit normal and L the unit vector towards the light, both
// in the preview's screen axes (x right, y down, z towards the viewer); the
// light comes from the viewer's upper left: L = (-1, -1, 1) / sqrt(3). A face
// turned straight at the light keeps its palette colour; a face turned away
// from it keeps kAmbientLight of it. Off draws the palette colours as they are.

#include "NormalTables.h"
#include "PaletteColours.h"

#include <cstdint>
#include <span>

enum class PreviewLighting : uint8_t { Off, TiberianSun, RedAlert2 };

inline constexpr double kAmbientLight = 0.4;
inline constexpr double kDiffuseLight = 0.6;

// The tailer normals type whose table and radius the lighting uses: 2 for
// Tiberian Sun, 4 for Red Alert 2, 0 for Off.
uint8_t lightingNormalsType(PreviewLighting lighting);
// The normal table of the lighting; empty for Off.
std::span<const NormalVector> lightingTable(PreviewLighting lighting);

// The brightness of a surface whose turned normal is n (need not be unit
// length; a zero vector gets the ambient light only).
double lightBrightness(double nx, double ny, double nz);
// The colour shaded by a brightness of 0 or more.
Rgb shadeColour(Rgb colour, double brightness);
