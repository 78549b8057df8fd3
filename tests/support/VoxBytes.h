#pragma once

// MagicaVoxel files built byte by byte for tests and seed corpora, without
// the program's writer: every chunk spelled out as the format lays it out.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace voxbytes {

using Bytes = std::vector<uint8_t>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

inline void append(Bytes& to, const Bytes& more) {
    to.insert(to.end(), more.begin(), more.end());
}

inline Bytes numbers(std::initializer_list<int32_t> values) {
    Bytes bytes;
    for (int32_t value : values)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(uint8_t(uint32_t(value) >> shift));
    return bytes;
}

inline Bytes text(const std::string& value) {
    Bytes bytes = numbers({int32_t(value.size())});
    bytes.insert(bytes.end(), value.begin(), value.end());
    return bytes;
}

inline Bytes dictionary(const Pairs& pairs) {
    Bytes bytes = numbers({int32_t(pairs.size())});
    for (const auto& [key, value] : pairs) {
        append(bytes, text(key));
        append(bytes, text(value));
    }
    return bytes;
}

inline Bytes chunk(const std::string& id, const Bytes& content, const Bytes& children = {}) {
    Bytes bytes(id.begin(), id.end());
    append(bytes, numbers({int32_t(content.size()), int32_t(children.size())}));
    append(bytes, content);
    append(bytes, children);
    return bytes;
}

// "VOX ", the version and MAIN holding the children.
inline Bytes file(int32_t version, const Bytes& children) {
    Bytes bytes{'V', 'O', 'X', ' '};
    append(bytes, numbers({version}));
    append(bytes, chunk("MAIN", {}, children));
    return bytes;
}

struct Voxel {
    uint8_t x, y, z, colour;
};

// SIZE and XYZI of one model.
inline Bytes model(int32_t x, int32_t y, int32_t z, const std::vector<Voxel>& voxels) {
    Bytes bytes = chunk("SIZE", numbers({x, y, z}));
    Bytes content = numbers({int32_t(voxels.size())});
    for (const Voxel& voxel : voxels)
        append(content, Bytes{voxel.x, voxel.y, voxel.z, voxel.colour});
    append(bytes, chunk("XYZI", content));
    return bytes;
}

// RGBA whose entry i (colour index i + 1) is colourOf(i + 1).
template <class ColourOf> Bytes palette(ColourOf colourOf) {
    Bytes content;
    for (int index = 1; index <= 256; ++index) {
        const auto [r, g, b] = colourOf(index);
        append(content, Bytes{uint8_t(r), uint8_t(g), uint8_t(b), 255});
    }
    return chunk("RGBA", content);
}

inline Bytes transform(int32_t node, const Pairs& attributes, int32_t child, int32_t layer,
                       const Pairs& frame) {
    Bytes content = numbers({node});
    append(content, dictionary(attributes));
    append(content, numbers({child, -1, layer, 1}));
    append(content, dictionary(frame));
    return chunk("nTRN", content);
}

inline Bytes group(int32_t node, const std::vector<int32_t>& children) {
    Bytes content = numbers({node});
    append(content, dictionary({}));
    append(content, numbers({int32_t(children.size())}));
    for (int32_t child : children)
        append(content, numbers({child}));
    return chunk("nGRP", content);
}

inline Bytes shape(int32_t node, int32_t model) {
    Bytes content = numbers({node});
    append(content, dictionary({}));
    append(content, numbers({1, model}));
    append(content, dictionary({}));
    return chunk("nSHP", content);
}

// A scene placing model "arm" (3 x 2 x 1, colour 5 at its first corner, 6
// at the far one) three times, the second turned a quarter about z (to
// (-y, x, z)) and moved 5 along y, the third moved (2, 1, 0) over a voxel of
// the first; and model "dot" (one voxel of colour 7) once, at (10, 0, 0).
inline Bytes armsScene() {
    Bytes children = model(3, 2, 1, {{0, 0, 0, 5}, {2, 1, 0, 6}});
    append(children, model(1, 1, 1, {{0, 0, 0, 7}}));
    append(children, transform(0, {}, 1, -1, {}));
    append(children, group(1, {2, 4, 6, 8}));
    append(children, transform(2, {{"_name", "arm"}}, 3, 0, {}));
    append(children, shape(3, 0));
    append(children, transform(4, {{"_name", "dot"}}, 5, 0, {{"_t", "10 0 0"}}));
    append(children, shape(5, 1));
    append(children, transform(6, {{"_name", "other name"}}, 7, 0, {{"_t", "0 5 0"}, {"_r", "17"}}));
    append(children, shape(7, 0));
    append(children, transform(8, {}, 9, 0, {{"_t", "2 1 0"}}));
    append(children, shape(9, 0));
    return file(200, children);
}

// One voxel of colour 9, model "post" (the name of the transform above its
// shape), placed count times step cells apart along x, each placement under
// a group of its own as MagicaVoxel nests them.
inline Bytes postsInARow(int count, int step) {
    Bytes children = model(1, 1, 1, {{0, 0, 0, 9}});
    append(children, transform(0, {}, 1, -1, {}));
    std::vector<int32_t> posts;
    for (int n = 0; n < count; ++n)
        posts.push_back(2 + 4 * n);
    append(children, group(1, posts));
    for (int n = 0; n < count; ++n) {
        const int32_t at = 2 + 4 * n;
        append(children,
               transform(at, {}, at + 1, 0, {{"_t", std::to_string(n * step) + " 0 0"}}));
        append(children, group(at + 1, {at + 2}));
        append(children, transform(at + 2, {{"_name", "post"}}, at + 3, 0, {}));
        append(children, shape(at + 3, 0));
    }
    return file(200, children);
}

} // namespace voxbytes
