#pragma once

#include "GameView.h"

#include <span>

// The reference picture of the game view, the plain way, the OpenRA chain
// written out on its own. Every cell of every section is read with
// GetVoxel in the order sections, x, y, z; it is drawn when it is used, its
// colour is not 0 and one of its six neighbours (read the same way, outside
// the sizes counting as free) is not used. The eight corners of its cube are
// placed with SectionPlacement::place, stood in the world (y flipped),
// turned by the facing (90 + 11.25 f degrees, counter-clockwise seen from
// above) and seen by a camera 85 of 1024 steps of a turn above the ground
// from the south, 12 x the magnification pixels a unit. The pixels whose
// centres lie in the convex hull of the corners (a centre on an edge counts
// when the edge's outward normal points left or straight up) take the
// cell's colour where the mean depth of its corners is at least what they
// hold. The colour: the palette entry times 0.6 + 0.4 max(n . l + w, 0),
// rounded, at most 255, with l the light (-0.555, -0.323, 0.766) made unit
// length, solved back into the section's axes and made unit length, and n
// the normal as the normals palette stores it (each component as a byte,
// w 1; past the table (-1, -1, -1), w -1). The shadow: the corners moved
// along the light onto the ground, seen by the same camera, the hull's
// pixels marked. A pixel is then the cell's colour, else black at alpha 140
// where marked, else transparent. The frame's size is gameFrame's. Slow by
// design; GameView is checked against it pixel for pixel.
PreviewImage referenceGameView(std::span<const GameSection> Sections, const ColourTable& Palette,
                               const GameLook& Look);
