#pragma once

// The game view: the whole unit as OpenRA's voxel renderer draws it
// (GameCamera.h), every section placed, lit by a light fixed in the world,
// with its shadow on the ground, at one of 32 facings.
//
// The picture. The frame is Width x Height pixels (gameFrame), both even,
// the model's origin (x = y = z = 0, so the turning axis) at its centre, the
// corner of its four middle pixels; its size depends on the sections and the
// magnification but not on the facing, so that the 32 facings of a sheet are
// equal frames. PixelsPerUnit is kPixelsPerModelUnit times the
// magnification: a cell of a section whose Scale is s spans 12 s pixels at
// magnification 1.
//
// The cells drawn. A used cell within its section's sizes is drawn when at
// least one of its six neighbours is free (outside the sizes counts as
// free): the others cannot be seen. Each drawn cell covers the pixels whose
// centres its cube's picture holds (ProjectedCube), tested against a depth
// buffer in the order sections, x, y, z, at the depth of the cube's middle,
// a larger or equal depth replacing what is there. Its colour is its palette
// entry shaded by its normal (gameBrightness with the table of
// Look.NormalsType); a cell of colour 0 is transparent: it is not drawn,
// what lies behind it shows, and it casts no shadow. With Shadow every
// drawn cell of another colour, above or below the ground, also marks the
// pixels its cube's shadow on the ground covers.
//
// Each pixel is then 0xAARRGGBB: a cell's colour, opaque; else the shadow,
// kShadowPixel (black, alpha 140 of 255); else 0 (transparent).
//
// Not thread-safe (a frame may use threads of its own: CellsPerThread); the
// buffers are kept from frame to frame.

#include "AllSectionsRenderer.h"
#include "GameCamera.h"
#include "NormalTables.h"
#include "PaletteColours.h"
#include "PlacedSection.h"
#include "PreviewImage.h"
#include "VoxelSection.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// One section of the unit in the frame shown.
struct GameSection {
    // The section's place, with the transform of the frame shown.
    PlacedSection Placed;
    // One normal byte per cell of the grid (indexed as cellIndex): those the
    // export writes; nullptr: each cell's own normal byte.
    const uint8_t* Normals = nullptr;
};

inline constexpr int32_t kMaxGameMagnification = 16;
inline constexpr uint32_t kShadowPixel = 0x8C000000u;
// The largest frame side; what falls outside is cut off.
inline constexpr int32_t kMaxGameFrameSide = 4096;

struct GameLook {
    // The table the normal bytes index (kNormalsTypeTiberianSun or
    // kNormalsTypeRedAlert2).
    uint8_t NormalsType = kNormalsTypeRedAlert2;
    int32_t Facing = 0; // reduced into 0..31
    // Multiplies the size (kPixelsPerModelUnit); 1..kMaxGameMagnification.
    int32_t Magnification = 1;
    bool Shadow = true;
};

struct GameFrame {
    int32_t Width = 1;
    int32_t Height = 1;
    double PixelsPerUnit = 1;
};
// The frame of the sections: half its width holds the farthest point of the
// unit and of its shadow from the turning axis, half its height the farthest
// above or below the origin at any facing, plus one pixel each.
GameFrame gameFrame(std::span<const GameSection> Sections, int32_t Magnification);

// The sections that have cells to draw: a grid and sizes of 1 or more within it.
bool drawableSection(const PlacedSection& Section);

class GameView {
public:
    // The frame of Sections (the first kMaxShownSections of them) in Target.
    void render(PreviewImage& Target, std::span<const GameSection> Sections,
                const ColourTable& Palette, const GameLook& Look);

    // Cells drawn in the last Render.
    int64_t CellsDrawn = 0;
    // A thread is started for each CellsPerThread cells of the sections'
    // sizes (up to the machine's threads; ThreadSplit.h). The columns of x
    // of all sections, in order, are cut into consecutive parts, one a
    // thread, each drawn into buffers of its own; a later part's pixel at a
    // larger or equal depth wins the merge, as it would drawn in order, so
    // the picture is the same for every count.
    int64_t CellsPerThread = 400000;
    // Above 0: exactly this many parts, each on a thread, whatever the
    // machine and the cells.
    int32_t Parts = 0;

private:
    struct Frame;
    // What one section's cells need, the same for every column of it.
    struct SectionDraw {
        const VoxelSection* Grid = nullptr; // nullptr: nothing to draw
        // The grid's used masks, read (and so rebuilt when stale) before
        // the parts start.
        const std::vector<ColumnMask>* Masks = nullptr;
        const uint8_t* Normals = nullptr;
        SectionPlacement Place;
        SectionCubes Cubes;
        std::array<double, 256> Brightness{};
        std::vector<std::array<double, 3>> ZTerms;
        int32_t FirstColumn = 0; // of the columns of x of all sections, in order
    };
    // One part's buffers: depth, colour and shadow of each pixel (the depth
    // only where the colour is not 0), and the shaded pixels of its current
    // section by normal and colour (valid where ShadeStamps holds Stamp).
    // Each part lies on cache lines of its own: the count a part writes for
    // every cell would otherwise share a line with the next part's buffer
    // addresses, read for every cell, and the parts would wait on each other.
    struct alignas(64) Worker {
        std::vector<double> Depth;
        std::vector<uint32_t> Colour;
        std::vector<uint8_t> Shadow;
        std::vector<uint32_t> Shades = std::vector<uint32_t>(256 * 256);
        std::vector<uint32_t> ShadeStamps = std::vector<uint32_t>(256 * 256);
        uint32_t Stamp = 0;
        int64_t CellsDrawn = 0;

        void clear(std::size_t Pixels);
        void startSection();
        void drawColumns(const Frame& F, const SectionDraw& S, int32_t First, int32_t End);
        void drawCell(const Frame& F, const SectionDraw& S, const std::array<double, 3>& Column,
                      int32_t Z, std::size_t Index);
        uint32_t shadeOf(const ColourTable& Palette, const SectionDraw& S, uint8_t ColourIndex,
                         uint8_t Normal);
    };
    static void prepareSection(const Frame& F, const GameSection& Section, SectionDraw& S);
    void mergeRows(int32_t Workers, int32_t Width, int32_t First, int32_t End,
                   PreviewImage& Target) const;

    std::vector<SectionDraw> m_sections;
    std::vector<Worker> m_workers;
};

// The 32 facings of Look left to right, each an equal frame, facing k the
// picture Render gives at facing k.
PreviewImage gameSheet(GameView& View, std::span<const GameSection> Sections,
                       const ColourTable& Palette, GameLook Look);

// Frame painted over Background into a Width x Height picture, the frame's
// pixel (Frame.Width / 2, Frame.Height / 2) at (Width / 2, Height / 2): each channel
// (frame * alpha + background * (255 - alpha) + 127) / 255.
PreviewImage framedOver(const PreviewImage& Frame, int32_t Width, int32_t Height,
                        const Rgb& Background);
// The same over each pixel of Picture (its size kept) in place of one
// background colour.
void frameOnto(const PreviewImage& Frame, PreviewImage& Picture);
