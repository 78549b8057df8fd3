#pragma once

#include "GameView.h"

#include <span>

// The reference picture of the game view, the plain way: every cell of every
// section read with GetVoxel in the order sections, x, y, z; drawn when it is
// used and one of its six neighbours (read the same way, outside the sizes
// counting as free) is not; placed with SectionPlacement::place, mapped by
// the camera of the facing and shaded by gameBrightness of its own normal,
// computed for each cell; its cube's box and, standing on or above the
// ground, its shadow's box written pixel
// by pixel into a depth buffer of one record per pixel (larger or equal depth
// replaces) and a shadow mask; then each pixel as the game view composes it.
// Slow by design; GameView is checked against it pixel for pixel.
PreviewImage referenceGameView(std::span<const GameSection> Sections, const ColourTable& Palette,
                               const GameLook& Look);
