#pragma once

// Malformed and foreign project files, with what opening each must give:
// the project it holds (cubes and grid size), or a refusal. Shared by the
// editor's table and the command line's.

#include <TemplateVxl.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace badproject {

struct Cube {
    int32_t x1, y1, z1, x2, y2, z2;
    uint8_t colour, draw, reserved0, reserved1;
};

struct Project {
    std::vector<Cube> cubes;
    uint8_t x = 0, y = 0, z = 0;
};

inline void put32(std::vector<uint8_t>& bytes, int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

// The file layout written out field by field: count, cubes, three sizes.
inline std::vector<uint8_t> bytesOf(const Project& project, int32_t count) {
    std::vector<uint8_t> bytes;
    put32(bytes, count);
    for (const Cube& c : project.cubes) {
        for (int32_t v : {c.x1, c.y1, c.z1, c.x2, c.y2, c.z2})
            put32(bytes, v);
        bytes.insert(bytes.end(), {c.colour, c.draw, c.reserved0, c.reserved1});
    }
    bytes.insert(bytes.end(), {project.x, project.y, project.z});
    return bytes;
}
inline std::vector<uint8_t> bytesOf(const Project& project) {
    return bytesOf(project, static_cast<int32_t>(project.cubes.size()));
}

// Three cubes in a 7 x 5 x 12 grid: corners in either order, an erase cube
// with reserved bytes, a single cell.
inline Project threeCubes() {
    return Project{{{0, 0, 0, 6, 4, 11, 20, 1, 0, 0},
                    {6, 4, 11, 2, 1, 3, 9, 0, 5, 6},
                    {1, 1, 1, 1, 1, 1, 77, 1, 0, 0}},
                   7,
                   5,
                   12};
}

struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
    std::optional<Project> opens; // nothing: the file must be refused
};

inline std::vector<Case> cases() {
    std::vector<Case> table;
    const Project good = threeCubes();
    const std::vector<uint8_t> goodBytes = bytesOf(good);

    for (std::size_t length = 0; length < goodBytes.size(); ++length)
        table.push_back({"cut to " + std::to_string(length) + " bytes",
                         std::vector<uint8_t>(goodBytes.begin(), goodBytes.begin() + length),
                         std::nullopt});
    table.push_back({"whole", goodBytes, good});
    std::vector<uint8_t> trailing = goodBytes;
    trailing.insert(trailing.end(), 300, 0xEE);
    table.push_back({"trailing bytes", trailing, good});

    // Count 0 reads the sizes from the first cube's X1 (0, 0, 0); count 2
    // from the third cube's X1 (1, 0, 0): both grids have a size of 0.
    for (int32_t count : {-1, -28, INT32_MIN, 0, 2, 4, 5, 1000, 0x7FFFFFFF})
        table.push_back({"count " + std::to_string(count), bytesOf(good, count), std::nullopt});
    Project empty{{}, 1, 1, 1};
    table.push_back({"no cubes in one cell", bytesOf(empty), empty});

    for (int axis = 0; axis < 3; ++axis) {
        Project zero = good;
        (axis == 0 ? zero.x : axis == 1 ? zero.y : zero.z) = 0;
        table.push_back({"size 0 on axis " + std::to_string(axis), bytesOf(zero), std::nullopt});
    }
    Project allZero{{}, 0, 0, 0};
    table.push_back({"no cubes and sizes 0", bytesOf(allZero), std::nullopt});

    // A cube one cell past each face, and one touching it (which is fine).
    for (int axis = 0; axis < 3; ++axis) {
        Project past = good, below = good, touching = good;
        const int32_t size = axis == 0 ? good.x : axis == 1 ? good.y : good.z;
        Cube& p = past.cubes[2];
        Cube& b = below.cubes[2];
        Cube& t = touching.cubes[2];
        (axis == 0 ? p.x2 : axis == 1 ? p.y2 : p.z2) = size;
        (axis == 0 ? b.x1 : axis == 1 ? b.y1 : b.z1) = -1;
        (axis == 0 ? t.x2 : axis == 1 ? t.y2 : t.z2) = size - 1;
        const std::string a = std::to_string(axis);
        table.push_back({"cube past the grid on axis " + a, bytesOf(past), std::nullopt});
        table.push_back({"cube below 0 on axis " + a, bytesOf(below), std::nullopt});
        table.push_back({"cube touching the far face on axis " + a, bytesOf(touching), touching});
    }
    Project farAway = good;
    farAway.cubes[0].x2 = INT32_MAX;
    farAway.cubes[0].y1 = INT32_MIN;
    table.push_back({"cube at the ends of the integers", bytesOf(farAway), std::nullopt});

    const auto vxl = templateVxl();
    table.push_back({"a VXL file", std::vector<uint8_t>(vxl.begin(), vxl.end()), std::nullopt});
    // The palette file: key length 18, then "MORKA PALETTE v1.0" and colours.
    std::vector<uint8_t> palette(1903, 0x40);
    palette[0] = 18;
    const std::string key = "MORKA PALETTE v1.0";
    std::copy(key.begin(), key.end(), palette.begin() + 1);
    table.push_back({"the palette file", palette, std::nullopt});
    return table;
}

} // namespace badproject
