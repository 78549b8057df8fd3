#pragma once

#include <cstdint>
#include <vector>

// One box of the model. Corners are inclusive cell coordinates and may be
// given in either order per axis. Cubes made by the editor hold the minimum
// corner in X1..Z1 and the maximum in X2..Z2. 28 bytes in a project file.
struct TCube {
    int32_t X1 = 0;
    int32_t Y1 = 0;
    int32_t Z1 = 0;
    int32_t X2 = 0;
    int32_t Y2 = 0;
    int32_t Z2 = 0;
    uint8_t Colour = 0;
    uint8_t Draw = 0;         // non-zero: fill with voxels; 0: erase
    uint8_t Reserved[2] = {}; // carried unchanged; 0 in cubes the editor makes
    friend bool operator==(const TCube&, const TCube&) = default;
};

// The cube list. Cubes are in slots 1..Count; slot 0 exists whenever the array
// is not empty and is never built or saved. After New the array is empty;
// every other operation keeps it Count + 1 slots long. Where cubes overlap the
// later one decides the cell.
struct TSVXL {
    int32_t Count = 0;
    std::vector<TCube> Cubes;
};
