#pragma once

// Sections of a VXL file built from cells, encoded in the games' own span
// layout (per column: skip, count, count colour/normal pairs, count; a last
// skip with count 0 when the top cells are empty; -1 for an empty column),
// with the file position of every used cell's normal byte. Independent of
// the model's own writer.

#include "VxlTestFile.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace vxltest {

// A grid of cells [x][y][z] (z fastest): 0 is empty, otherwise
// colour << 8 | normal with bit 16 set.
struct CellGrid {
    int sizeX = 1, sizeY = 1, sizeZ = 1;
    std::vector<uint32_t> cells;
    uint32_t& at(int x, int y, int z) {
        return cells[(static_cast<std::size_t>(x) * sizeY + y) * sizeZ + z];
    }
    uint32_t at(int x, int y, int z) const {
        return cells[(static_cast<std::size_t>(x) * sizeY + y) * sizeZ + z];
    }
};

struct NormalByte {
    int x = 0, y = 0, z = 0;
    std::size_t position = 0; // in the span data, then (filePositions) in the file
};

inline RawSection encodeSection(const CellGrid& grid, const std::string& name, uint8_t normalsType,
                                std::vector<NormalByte>& normals) {
    RawSection s;
    s.name = name;
    s.sizeX = static_cast<uint8_t>(grid.sizeX);
    s.sizeY = static_cast<uint8_t>(grid.sizeY);
    s.sizeZ = static_cast<uint8_t>(grid.sizeZ);
    s.normalsType = normalsType;
    for (int y = 0; y < grid.sizeY; ++y) {
        for (int x = 0; x < grid.sizeX; ++x) {
            const std::size_t start = s.spans.size();
            int z = 0, skip = 0;
            while (z < grid.sizeZ) {
                if (grid.at(x, y, z) == 0) {
                    ++skip, ++z;
                    continue;
                }
                int end = z;
                while (end < grid.sizeZ && grid.at(x, y, end) != 0)
                    ++end;
                const auto count = static_cast<uint8_t>(end - z);
                s.spans.push_back(static_cast<uint8_t>(skip));
                s.spans.push_back(count);
                for (; z < end; ++z) {
                    s.spans.push_back(static_cast<uint8_t>(grid.at(x, y, z) >> 8));
                    normals.push_back({x, y, z, s.spans.size()});
                    s.spans.push_back(static_cast<uint8_t>(grid.at(x, y, z)));
                }
                s.spans.push_back(count);
                skip = 0;
            }
            if (s.spans.size() == start) {
                s.starts.push_back(-1);
                s.ends.push_back(-1);
                continue;
            }
            if (skip > 0) {
                s.spans.push_back(static_cast<uint8_t>(skip));
                s.spans.push_back(0);
                s.spans.push_back(0);
            }
            s.starts.push_back(static_cast<int32_t>(start));
            s.ends.push_back(static_cast<int32_t>(s.spans.size() - 1));
        }
    }
    return s;
}

// A random lumpy shape: a few boxes, some of them carving, over a random
// fill; colours and normals random.
inline CellGrid randomGrid(int sizeX, int sizeY, int sizeZ, uint32_t seed) {
    std::mt19937 random(seed);
    CellGrid grid{sizeX, sizeY, sizeZ,
                  std::vector<uint32_t>(static_cast<std::size_t>(sizeX) * sizeY * sizeZ, 0)};
    const auto cell = [&random] { return 0x10000u | (random() & 0xFFFFu); };
    for (int n = 0; n < 6; ++n) {
        const int x0 = random() % sizeX, y0 = random() % sizeY, z0 = random() % sizeZ;
        const int x1 = std::min(sizeX - 1, x0 + static_cast<int>(random() % 9));
        const int y1 = std::min(sizeY - 1, y0 + static_cast<int>(random() % 9));
        const int z1 = std::min(sizeZ - 1, z0 + static_cast<int>(random() % 9));
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                for (int z = z0; z <= z1; ++z)
                    grid.at(x, y, z) = n % 3 == 2 ? 0u : cell();
    }
    for (int n = 0; n < 10; ++n)
        grid.cells[random() % grid.cells.size()] = cell();
    return grid;
}

struct SectionSpec {
    CellGrid grid;
    std::string name;
    uint8_t normalsType = 4;
};

// The whole file (buildVxl's layout: header, section headers, bodies in
// order, tailers) and the file position of every section's normal bytes.
inline std::vector<uint8_t> buildCanonicalVxl(const std::vector<SectionSpec>& specs,
                                              std::vector<std::vector<NormalByte>>& normals) {
    std::vector<RawSection> sections;
    normals.assign(specs.size(), {});
    std::size_t body = 802 + 28 * specs.size();
    for (std::size_t i = 0; i < specs.size(); ++i) {
        sections.push_back(
            encodeSection(specs[i].grid, specs[i].name, specs[i].normalsType, normals[i]));
        const std::size_t columns = sections[i].starts.size();
        const std::size_t data = body + 8 * columns;
        for (NormalByte& n : normals[i])
            n.position += data;
        body = data + sections[i].spans.size();
    }
    return buildVxl(sections);
}

} // namespace vxltest
