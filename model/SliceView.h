#pragma once

#include "CellChanges.h"

#include <cstdint>
#include <optional>
#include <vector>

class VoxelSection;

// One image cell of a slice view: the colour of the first used cell the ray
// met (256 for none) and where along the view's axis the ray stopped.
struct ViewPixel {
    int16_t Value = 256;
    uint8_t Depth = 0;
};

inline constexpr int16_t kNoHit = 256;

// An orthographic image of a section seen along one axis. For every image
// cell a ray starts at the cursor slice and runs in the view's direction
// until it meets a used cell. The image is rebuilt only by Refresh and
// SetDir; changes to cells or the cursor do not touch it.
//
// Refresh casts the rays through the section's per-column used masks: a whole
// column of 256 cells is tested in four words, so a ray over empty cells costs
// next to nothing. It gives the same pixels as stepping cell by cell, which it
// still does when the view, the grid and the tailer disagree on the sizes or
// the cursor lies outside the axis.
//
// View number = 2 * Orient + Dir (0..5); CalcFlips sets the flips from it.
class SliceView {
public:
    SliceView(VoxelSection& section, uint8_t orient, uint8_t dir);

    uint8_t Orient = 0;
    uint8_t Dir = 0;
    bool FlipX = false;
    bool FlipY = false;
    bool FlipZ = false;
    int32_t Depth = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    // Width columns of Height cells: pixel (column, row) is at column * Height + row.
    std::vector<ViewPixel> Canvas;
    VoxelSection* Section = nullptr;

    ViewPixel& pixel(int32_t column, int32_t row) {
        return Canvas[static_cast<std::size_t>(column) * static_cast<std::size_t>(Height) +
                      static_cast<std::size_t>(row)];
    }
    const ViewPixel& pixel(int32_t column, int32_t row) const {
        return Canvas[static_cast<std::size_t>(column) * static_cast<std::size_t>(Height) +
                      static_cast<std::size_t>(row)];
    }

    void refreshImage();
    void setDir(uint8_t dir);
    uint8_t getOrient() const { return Orient; }
    uint8_t directionNumber() const {
        return static_cast<uint8_t>(2 * Orient + (Dir == 1 ? 1 : 0));
    }
    void calcFlips();
    // Neither clamps: cells outside the image give coordinates outside the grid.
    void translateWithDepth(int32_t I, int32_t J, int32_t& X, int32_t& Y, int32_t& Z) const;
    void translateNoDepth(int32_t I, int32_t J, int32_t& X, int32_t& Y, int32_t& Z) const;

private:
    bool masksApply() const;
    // Every ray, or with a box only the rays through it.
    void refreshThroughMasks(const CellBox* changed);
    void refreshCellByCell();

    // What the last cast through the masks depended on besides the cells.
    struct CastState {
        int32_t Depth;
        uint8_t Orient, Dir;
        bool FlipX, FlipY, FlipZ;
        int32_t Width, Height;
        const ViewPixel* Image;
        std::size_t Pixels;
        bool operator==(const CastState&) const = default;
    };
    std::optional<CastState> m_lastCast;
    CellChangeMark m_changeMark;
};
