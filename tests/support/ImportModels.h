#pragma once

// Models shaped and painted the way modders' units are, for measuring and
// testing the import: surfaces shaded cell by cell from a light, interiors
// filled with a base colour, panel lines, decals and stripes. Each cell
// carries the normal index its surface points to (0 inside).

#include <cstdint>
#include <string>
#include <vector>

namespace importmodels {

struct Model {
    std::string name;
    int sizeX = 1, sizeY = 1, sizeZ = 1;
    // [x][y][z], z fastest: bit 16 used, colour in bits 8..15, normal in 0..7.
    std::vector<uint32_t> cells;
    std::size_t usedCells() const;
};

// A solid ball (radius 20 holds 33,552 cells, 29.3 about 105,000), its
// surface shaded in 16 reds from a light above and to the left, dithered
// where one shade meets the next; a mid red inside.
Model shadedSphere(double radius = 20.0);
// A tank: a hull with a sloped front, tracks of alternating links, a turret
// and a barrel, in a shaded grey ramp, with panel lines, a star and a number
// painted on.
Model paintedHull();
// A mech's leg: hip, knee and ankle joints, an armoured thigh and shin, a
// piston beside the shin and a three-toed foot with hazard stripes.
Model walkerLeg();

// The three above, in that order.
std::vector<Model> measuredModels();

} // namespace importmodels
