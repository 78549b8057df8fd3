#pragma once

// The preview's "Show All Sections" picture: every section placed as the
// games place them (PlacedSection.h), the current one in its own colours, the
// others dimmed halfway toward the background.
//
// Every used cell of every section is a point at its placed, framed and
// turned position (PlacedSection.h); the points go into a depth buffer of one
// cell per screen step centred on the picture, larger depth winning and, at
// equal depth, the later point (sections in order, within one the cells in Z,
// Y, X order). With "Hole fix" each point also goes into the cell one column
// to its left, right after itself. Each occupied cell is then painted as a
// block of the rounded magnification over the background Palette[256] and the
// centre cross, as the view of one section paints them.
//
// A point's colour is the palette colour of its cell, shaded under the
// preview's lighting by its cell's normal turned with the section's
// transform and the view (the shade lightBrightness gives the turned vector);
// a section other than the current one then shows each channel as
// (colour + background) / 2, rounded down.
//
// The cells are read straight from the sections' grids, which the project
// keeps built; only the computed normals for the lighting are kept from frame
// to frame, per section, until its cells change (changesSince). Not
// thread-safe; Render uses worker threads internally.

#include "CellChanges.h"
#include "DepthGrid.h"
#include "PaletteColours.h"
#include "PlacedSection.h"
#include "PreviewImage.h"
#include "PreviewLighting.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class VoxelSection;

// The most sections the picture shows (the first ones of a longer list).
inline constexpr std::size_t kMaxShownSections = 64;

// The preview's settings the picture follows.
struct AllSectionsLook {
    double Magnification = 2.0;
    bool HoleFix = true;
    PreviewLighting Lighting = PreviewLighting::Off;
    // With lighting: each cell's own normal byte rather than the computed one.
    bool OwnNormals = false;
};

// A colour of a section that is not the current one: each channel halfway
// toward the background's, rounded down.
Rgb dimmedColour(const Rgb& Colour, const Rgb& Background);

class AllSectionsRenderer {
public:
    // Paints Sections into a Width x Height picture in Target, section Current
    // (an index into Sections; any other value dims them all) in its own
    // colours. A width or height of 0 or less paints nothing and leaves
    // Target as it was.
    void render(PreviewImage& Target, int32_t Width, int32_t Height,
                std::span<const PlacedSection> Sections, int32_t Current, int32_t AngleX,
                int32_t AngleY, int32_t AngleZ, const ColourTable& Palette,
                const AllSectionsLook& Look);

    // The points that went into the depth buffer in the last Render.
    int64_t PointsDrawn = 0;
    // How many times a section's normals were computed (the rest came from
    // the kept ones).
    int64_t NormalsComputed = 0;

private:
    // One section in one frame: its placement, the Matrix[i][2] * u_2 of each
    // z, and where its columns start among all sections' columns of x.
    struct SectionWork {
        const VoxelSection* Grid = nullptr;
        SectionPlacement Placement;
        std::vector<std::array<double, 3>> ZTerms;
        int32_t FirstColumn = 0;
        uint32_t SectionBits = 0;
    };
    struct Frame;
    // The points of columns x = FirstX..EndX - 1 of one section into Grid.
    int64_t drawColumns(const Frame& F, const SectionWork& Section, DepthGrid& Grid, int32_t FirstX,
                        int32_t EndX) const;
    // The colour of each (section, colour, normal) the picture can show.
    class Shades;
    // The computed normals of section Index (m_normals holds an entry for it),
    // kept until its cells or the lighting change.
    const std::vector<uint8_t>* computedNormals(std::size_t Index, const VoxelSection& Grid,
                                                PreviewLighting Lighting);

    struct KeptNormals {
        CellChangeMark Seen; // the grid's changes read up to here
        PreviewLighting Lighting = PreviewLighting::Off;
        std::vector<uint8_t> Normals; // as the grid's cells
    };
    std::vector<KeptNormals> m_normals; // by section index
    std::vector<SectionWork> m_work;
    std::vector<std::vector<uint64_t>> m_depthKeys; // one buffer per worker
};
