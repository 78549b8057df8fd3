#pragma once

#include "PaletteColours.h"
#include "PlacedSection.h"
#include "PreviewImage.h"

#include <cstdint>
#include <span>

// The reference picture of every section placed as the games place them, the
// plain way: each used cell read with GetVoxel (sections in order, then Z, Y,
// X), placed by its section's bounds, scale and transform with the formula
// written out, framed and turned, and tested in order against a depth buffer
// of one record per cell (larger or equal depth replaces; "Hole fix" writes
// the cell to the left right after); then one block per used cell, the
// current section in its palette colours and the others halfway toward the
// background. Without lighting. Slow by design; the production renderer is
// checked against it pixel for pixel.
PreviewImage referenceAllSections(std::span<const PlacedSection> Sections, int32_t Current,
                                  int32_t Width, int32_t Height, int32_t AngleX, int32_t AngleY,
                                  int32_t AngleZ, const ColourTable& Palette, double Magnification,
                                  bool HoleFix);
