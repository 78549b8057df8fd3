#include "SliceView.h"

#include "VoxelSection.h"

#include <algorithm>
#include <bit>

namespace {

// Flips by view number 0..5: FlipX, FlipY, FlipZ. The flag of the axis
// looked along is set as well; it has no effect.
constexpr bool kFlips[6][3] = {
    {false, false, true}, {false, true, true},  {false, true, true},
    {true, true, true},   {false, true, false}, {true, true, false},
};

} // namespace

SliceView::SliceView(VoxelSection& section, uint8_t orient, uint8_t dir)
    : Orient(orient > 2 ? 2 : orient), Dir(dir == 1 ? 1 : 0), Section(&section) {
    // Image columns show the first of the two other axes, rows the second.
    Width = section.axisSize(Orient == 0 ? 1 : 0);
    Height = section.axisSize(Orient == 2 ? 1 : 2);
    Canvas.assign(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height), ViewPixel{});
    calcFlips();
    refreshImage();
}

void SliceView::refreshImage() {
    const VoxelSection& section = *Section;
    switch (Orient) {
    case 0:
        Depth = section.CursorX;
        break;
    case 1:
        Depth = section.CursorY;
        break;
    default:
        Depth = section.CursorZ;
        break;
    }
    const std::optional<CellBox> changed = section.changesSince(m_changeMark);
    if (!masksApply()) {
        refreshCellByCell();
        m_lastCast.reset();
        return;
    }
    const CastState now{Depth, Orient, Dir,    FlipX,         FlipY,
                        FlipZ, Width,  Height, Canvas.data(), Canvas.size()};
    const bool onlyChanged = changed && m_lastCast && *m_lastCast == now;
    refreshThroughMasks(onlyChanged ? &*changed : nullptr);
    m_lastCast = now;
}

bool SliceView::masksApply() const {
    const VoxelSection& section = *Section;
    const int32_t sizes[3] = {section.gridX(), section.gridY(), section.gridZ()};
    if (sizes[0] != section.Tailer.XSize || sizes[1] != section.Tailer.YSize ||
        sizes[2] != section.Tailer.ZSize) {
        return false;
    }
    const int32_t columns = sizes[Orient == 0 ? 1 : 0];
    const int32_t rows = sizes[Orient == 2 ? 1 : 2];
    return Width == columns && Height == rows &&
           Canvas.size() == static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) &&
           Depth >= 0 && Depth < sizes[Orient];
}

namespace {

// First set bit at or above from, or -1.
int32_t firstUsedFrom(const ColumnMask& mask, int32_t from) {
    for (int32_t w = from / 64; w < 4; ++w) {
        uint64_t bits = mask[static_cast<std::size_t>(w)];
        if (w == from / 64) {
            bits &= ~uint64_t{0} << (from % 64);
        }
        if (bits != 0) {
            return 64 * w + std::countr_zero(bits);
        }
    }
    return -1;
}

// Last set bit at or below from, or -1.
int32_t lastUsedFrom(const ColumnMask& mask, int32_t from) {
    for (int32_t w = from / 64; w >= 0; --w) {
        uint64_t bits = mask[static_cast<std::size_t>(w)];
        if (w == from / 64 && from % 64 != 63) {
            bits &= (uint64_t{1} << (from % 64 + 1)) - 1;
        }
        if (bits != 0) {
            return 64 * w + 63 - std::countl_zero(bits);
        }
    }
    return -1;
}

// What the ways of casting rays through the masks share: the section's
// masks and cells, and where a ray's result lands in the view's image.
struct MaskRays {
    SliceView& view;
    const VoxelSection& section;
    const std::vector<ColumnMask>& masks;
    bool flipColumns;
    bool flipRows;
    uint8_t missDepth; // where a ray without a hit stops: one step past the last cell

    void put(int32_t i, int32_t j, int16_t value, int32_t d) const {
        ViewPixel& target =
            view.pixel(flipColumns ? view.Width - 1 - i : i, flipRows ? view.Height - 1 - j : j);
        target.Depth = static_cast<uint8_t>(d);
        target.Value = value;
    }
    int16_t colourAt(int32_t x, int32_t y, int32_t z) const {
        return static_cast<int16_t>((section.cell(x, y, z) >> 8) & 0xFF);
    }
    const ColumnMask& maskAt(int32_t x, int32_t y) const {
        return masks[static_cast<std::size_t>(x) * static_cast<std::size_t>(section.gridY()) +
                     static_cast<std::size_t>(y)];
    }
};

// Along Z: every ray is one column's mask; the rays of columns x0..x1 by
// y0..y1.
void castAlongZ(const MaskRays& rays, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    const SliceView& view = rays.view;
    for (int32_t x = x0; x <= x1; ++x) {
        for (int32_t y = y0; y <= y1; ++y) {
            const ColumnMask& mask = rays.maskAt(x, y);
            const int32_t z =
                view.Dir == 0 ? firstUsedFrom(mask, view.Depth) : lastUsedFrom(mask, view.Depth);
            if (z >= 0) {
                rays.put(x, y, rays.colourAt(x, y, z), z);
            } else {
                rays.put(x, y, kNoHit, rays.missDepth);
            }
        }
    }
}

// Along X or Y: the rays of one image column (the z of rows) advance
// together, one grid column per step; the z still without a hit are kept in a
// mask. The image columns i0..i1.
void castAcrossColumns(const MaskRays& rays, int32_t depthSize, int32_t i0, int32_t i1,
                       const ColumnMask& rows) {
    const SliceView& view = rays.view;
    const int32_t step = view.Dir == 0 ? 1 : -1;
    for (int32_t i = i0; i <= i1; ++i) {
        ColumnMask open = rows;
        for (int32_t d = view.Depth; d >= 0 && d < depthSize && !isZero(open); d += step) {
            const int32_t x = view.Orient == 0 ? d : i;
            const int32_t y = view.Orient == 0 ? i : d;
            const ColumnMask& mask = rays.maskAt(x, y);
            for (std::size_t w = 0; w < 4; ++w) {
                uint64_t hits = mask[w] & open[w];
                open[w] &= ~hits;
                while (hits != 0) {
                    const int32_t z = static_cast<int32_t>(64 * w) + std::countr_zero(hits);
                    hits &= hits - 1;
                    rays.put(i, z, rays.colourAt(x, y, z), d);
                }
            }
        }
        for (std::size_t w = 0; w < 4; ++w) {
            uint64_t misses = open[w];
            while (misses != 0) {
                const int32_t z = static_cast<int32_t>(64 * w) + std::countr_zero(misses);
                misses &= misses - 1;
                rays.put(i, z, kNoHit, rays.missDepth);
            }
        }
    }
}

} // namespace

// The same pixels as refreshCellByCell: each ray's first used cell from
// Depth in the view's direction is the first set bit of the masks along it.
// With a box, only the rays through it are cast again.
void SliceView::refreshThroughMasks(const CellBox* changed) {
    const VoxelSection& section = *Section;
    const int32_t depthSize = Orient == 0   ? section.gridX()
                              : Orient == 1 ? section.gridY()
                                            : section.gridZ();
    const MaskRays rays{*this,
                        section,
                        section.usedMasks(),
                        Orient == 0 ? FlipY : FlipX,
                        Orient == 2 ? FlipY : FlipZ,
                        static_cast<uint8_t>(Dir == 0 ? depthSize : -1)};
    // The rays of image columns i0..i1 and rows j0..j1 (unflipped).
    int32_t i0 = 0, i1 = Width - 1, j0 = 0, j1 = Height - 1;
    if (changed != nullptr) {
        const CellBox& box = *changed;
        i0 = std::max(Orient == 0 ? box.Y0 : box.X0, 0);
        i1 = std::min(Orient == 0 ? box.Y1 : box.X1, Width - 1);
        j0 = std::max(Orient == 2 ? box.Y0 : box.Z0, 0);
        j1 = std::min(Orient == 2 ? box.Y1 : box.Z1, Height - 1);
        if (i0 > i1 || j0 > j1)
            return;
    }
    if (Orient == 2) {
        castAlongZ(rays, i0, i1, j0, j1);
    } else {
        ColumnMask rows = lowBits(j1 + 1);
        const ColumnMask below = lowBits(j0);
        for (std::size_t w = 0; w < 4; ++w)
            rows[w] &= ~below[w];
        castAcrossColumns(rays, depthSize, i0, i1, rows);
    }
}

// One ray per image cell, one cell at a time.
void SliceView::refreshCellByCell() {
    const VoxelSection& section = *Section;
    const int32_t depthSize = section.axisSize(Orient);
    const bool flipColumns = Orient == 0 ? FlipY : FlipX;
    const bool flipRows = Orient == 2 ? FlipY : FlipZ;
    const int32_t step = Dir == 0 ? 1 : -1;
    const int32_t gridX = section.gridX();
    const int32_t gridY = section.gridY();
    const int32_t gridZ = section.gridZ();

    for (int32_t i = 0; i < Width; ++i) {
        for (int32_t j = 0; j < Height; ++j) {
            int32_t d = Depth;
            int16_t value = kNoHit;
            for (;;) {
                int32_t x = d, y = i, z = j;
                if (Orient == 1) {
                    x = i;
                    y = d;
                } else if (Orient == 2) {
                    x = i;
                    y = j;
                    z = d;
                }
                // Cells outside the allocated grid read as empty.
                if (x >= 0 && x < gridX && y >= 0 && y < gridY && z >= 0 && z < gridZ) {
                    const uint32_t cell = section.cell(x, y, z);
                    if ((cell & kUsedBit) != 0) {
                        value = static_cast<int16_t>((cell >> 8) & 0xFF);
                        break;
                    }
                }
                d += step;
                if (d < 0 || d >= depthSize) {
                    break;
                }
            }
            const int32_t column = flipColumns ? Width - 1 - i : i;
            const int32_t row = flipRows ? Height - 1 - j : j;
            ViewPixel& target = pixel(column, row);
            target.Depth = static_cast<uint8_t>(d);
            target.Value = value;
        }
    }
}

void SliceView::setDir(uint8_t dir) {
    Dir = dir == 1 ? 1 : 0;
    calcFlips();
    refreshImage();
}

void SliceView::calcFlips() {
    const uint8_t number = directionNumber();
    FlipX = kFlips[number][0];
    FlipY = kFlips[number][1];
    FlipZ = kFlips[number][2];
}

void SliceView::translateWithDepth(int32_t I, int32_t J, int32_t& X, int32_t& Y, int32_t& Z) const {
    const bool flipColumns = Orient == 0 ? FlipY : FlipX;
    const bool flipRows = Orient == 2 ? FlipY : FlipZ;
    const int32_t column = flipColumns ? Width - 1 - I : I;
    const int32_t row = flipRows ? Height - 1 - J : J;
    switch (Orient) {
    case 0:
        X = Depth;
        Y = column;
        Z = row;
        break;
    case 1:
        X = column;
        Y = Depth;
        Z = row;
        break;
    default:
        X = column;
        Y = row;
        Z = Depth;
        break;
    }
}

void SliceView::translateNoDepth(int32_t I, int32_t J, int32_t& X, int32_t& Y, int32_t& Z) const {
    translateWithDepth(I, J, X, Y, Z);
    switch (Orient) {
    case 0:
        X = -1;
        break;
    case 1:
        Y = -1;
        break;
    default:
        Z = -1;
        break;
    }
}
