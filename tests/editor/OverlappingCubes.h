#pragma once

#include "Cube.h"

// Two drawn cubes that overlap in a 3 x 3 x 3 box, and a one-cell erasing
// cube inside that box.
inline const Cube kRed{0, 0, 0, 5, 5, 5, 40, 1, {}};
inline const Cube kBlue{3, 3, 3, 8, 8, 8, 50, 1, {}};
inline const Cube kHole{4, 4, 4, 4, 4, 4, 0, 0, {}};
