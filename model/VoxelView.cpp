/*
 * Draws one flat picture of a voxel section, looking along one axis, and maps canvas positions
 * back to cell coordinates. The constructor fixes the axis and the canvas size, then sets the
 * flips and fills the canvas; a change of direction repeats those last two steps. The translation
 * methods use the same flips and the cursor depth kept by the last refresh, so that positions
 * agree with the picture drawn.
 */
#include "VoxelView.h"

#include "VoxelSection.h"

namespace {

// Flips by view number 0..5: FlipX, FlipY, FlipZ. The flag of the axis
// looked along is set as well; it has no effect.
constexpr bool kFlips[6][3] = {
    {false, false, true}, {false, true, true},  {false, true, true},
    {true, true, true},   {false, true, false}, {true, true, false},
};

int32_t axisSize(const TVoxelSection& section, int axis) {
    switch (axis) {
    case 0:
        return section.Tailer.XSize;
    case 1:
        return section.Tailer.YSize;
    default:
        return section.Tailer.ZSize;
    }
}

} // namespace

// An orient above 2 becomes 2 and a dir other than 1 becomes 0. The canvas must be sized and the
// flips set before Refresh, which relies on both. Width and Height are measured only here.
TVoxelView::TVoxelView(TVoxelSection& section, uint8_t orient, uint8_t dir)
    : Orient(orient > 2 ? 2 : orient), Dir(dir == 1 ? 1 : 0), Section(&section) {
    // Image columns show the first of the two other axes, rows the second.
    Width = axisSize(section, Orient == 0 ? 1 : 0);
    Height = axisSize(section, Orient == 2 ? 1 : 2);
    Canvas.assign(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height), TViewPixel{});
    CalcFlips();
    Refresh();
}

// Each pixel's walk starts in the cursor's plane, so cells behind it are not seen: with the cursor
// at 3, Dir 1 and used cells at 1 and 5, it tries 3, 2, 1 and stops at 1.
void TVoxelView::Refresh() {
    const TVoxelSection& section = *Section;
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
    const int32_t depthSize = axisSize(section, Orient);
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
            TViewPixel& target = pixel(column, row);
            // After a miss d stands one step outside the axis, so it is Value, left at kNoHit,
            // that tells a miss.
            target.Depth = static_cast<uint8_t>(d);
            target.Value = value;
        }
    }
}

// The flips depend on the direction, so they must be renewed before the picture is redrawn.
void TVoxelView::SetDir(uint8_t dir) {
    Dir = dir == 1 ? 1 : 0;
    CalcFlips();
    Refresh();
}

void TVoxelView::CalcFlips() {
    const uint8_t number = GetViewNum();
    FlipX = kFlips[number][0];
    FlipY = kFlips[number][1];
    FlipZ = kFlips[number][2];
}

// A flip undoes itself, so the formula that placed a cell also finds it: with Width 10, cell 2 is
// drawn in column 7, and 9 - 7 gives 2 again. The third coordinate is the cursor's plane, not the
// depth of the cell hit at that pixel.
void TVoxelView::TranslateWithDepth(int32_t I, int32_t J, int32_t& X, int32_t& Y,
                                    int32_t& Z) const {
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

// The coordinate along the viewing axis is set to -1, which is no cell's index, to leave it open.
void TVoxelView::TranslateNoDepth(int32_t I, int32_t J, int32_t& X, int32_t& Y, int32_t& Z) const {
    TranslateWithDepth(I, J, X, Y, Z);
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
