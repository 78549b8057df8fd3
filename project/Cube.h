#pragma once

#include <cstdint>
#include <vector>

// One box of the model. Corners are inclusive cell coordinates and may be
// given in either order per axis. Cubes made by the editor hold the minimum
// corner in X1..Z1 and the maximum in X2..Z2. 28 bytes in a project file.
struct Cube {
    int32_t X1 = 0;
    int32_t Y1 = 0;
    int32_t Z1 = 0;
    int32_t X2 = 0;
    int32_t Y2 = 0;
    int32_t Z2 = 0;
    uint8_t Colour = 0;
    uint8_t Draw = 0;         // non-zero: fill with voxels; 0: erase
    uint8_t Reserved[2] = {}; // carried unchanged; 0 in cubes the editor makes
    friend bool operator==(const Cube&, const Cube&) = default;
};

// The cube list, in build order: where cubes overlap the later one decides
// the cell. Indexes are 0-based; the list shows cube i as "Cube i+1", and the
// project file stores the cubes in this order after their number.
struct CubeList {
    std::vector<Cube> Cubes;
    friend bool operator==(const CubeList&, const CubeList&) = default;
};
