#pragma once

#include "BrickCulling.h"
#include "CellChanges.h"
#include "PaletteColours.h"
#include "PlaneRotation.h"
#include "PreviewImage.h"
#include "PreviewLighting.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class VoxelSection;

// The 3-D preview renderer: a point splatter. Every used cell of a section is a
// point at its voxel coordinates; the points are turned by three whole-degree
// angles one plane at a time (rounding after each plane step), projected onto
// a depth buffer of one cell per screen step centred on the image (larger
// depth wins; at equal depth the later point in Z, Y, X order wins, and a
// point's "Hole fix" copy one column to its left comes after the point), and
// each occupied cell is painted as a Magnification x Magnification block over
// the background Palette[256] and a centre cross.
//
// The points are not stored one by one: BuildPoints takes a compact copy of
// the section's used cells and their colours (again only for the columns of
// cells changed since its last build, when the section can tell which), RotatePoints records the
// angles and DrawPoints computes every point's place through per-frame tables of the plane steps,
// giving the same pixels as rotating each point on its own. It takes the points in bricks, front to
// back, and leaves out the bricks that the points already drawn hide or whose points land outside
// the cells that reach the picture (BrickCulling.h): a left-out point could never have been the one
// shown. Several RotatePoints calls between two builds accumulate, as rotating the points in place
// would. Not thread-safe; DrawPoints uses worker threads internally.
class PointSplatRenderer {
public:
    // Size in pixels of one screen step; rounded half to even when drawing.
    double Magnification = 2.0;
    // Set by every successful BuildPoints; Render does nothing while false.
    bool PointsBuilt = false;
    // Number of used cells gathered by the last BuildPoints.
    int32_t PointCount = 0;
    // The light the next BuildPoints gathers normals for (PreviewLighting.h).
    // Off draws palette colours; otherwise every drawn point is shaded by its
    // cell's computed normal, turned as the point is. Only colours change:
    // which pixels are covered, and by which point, is the same either way.
    PreviewLighting Lighting = PreviewLighting::Off;
    // With lighting: shade by each cell's own normal byte (the normals a VXL
    // file holds) rather than the computed one. An index past the lighting's
    // table gets the ambient light only.
    bool OwnNormals = false;
    // Off (the default look): the points turn about the grid's corner
    // (0, 0, 0) by the plane steps above (RotatePair). On: they turn about
    // the grid's centre cell (each size minus one, halved and rounded down)
    // by true rotations (TurnPair), so that cell
    // lands on the centre cross and the model stays in view at every angle.
    bool CentreOnModel = false;
    // With one rotation: whether DrawPoints skips bricks of points hidden
    // behind points already drawn or landing outside the painted cells
    // (BrickCulling.h). The picture is the same either way; off draws every
    // point.
    bool SkipHidden = true;
    // The points whose keys went into a depth buffer in the last DrawPoints.
    int64_t PointsDrawn = 0;

    // Gathers the used cells of the section (sizes from its tailer). Throws
    // RangeError when the tailer's sizes exceed the allocated grid; the point
    // list is then empty.
    void buildPoints(const VoxelSection& Section);
    // Turns the gathered points by the three angles (degrees, any sign and
    // size): first the X/Y plane by AngleZ, then Y/Z by AngleX, then X/Z by
    // AngleY. Afterwards X is right, Y down and Z towards the viewer.
    void rotatePoints(int32_t AngleX, int32_t AngleY, int32_t AngleZ);
    // Paints the points into a Width x Height image and puts it into Target.
    // A width or height of 0 or less paints nothing and leaves Target as it
    // was.
    void drawPoints(PreviewImage& Target, int32_t Width, int32_t Height, const ColourTable& Palette,
                    bool HoleFix);
    // With a section and built points: RotatePoints, then DrawPoints.
    // Otherwise nothing, and Target is left untouched. The points drawn are
    // those of the last BuildPoints; the caller builds them from the same
    // section just before, on every refresh, since rotating changes them.
    void render(PreviewImage& Target, int32_t Width, int32_t Height, const VoxelSection* Section,
                int32_t AngleX, int32_t AngleY, int32_t AngleZ, const ColourTable& Palette,
                bool HoleFix);

private:
    // Gathered cells, [X][Y][Z] with z fastest, one colour byte each (those of
    // unused cells are never read and may hold anything), and per (X, Y)
    // column a 256-bit mask of the used z.
    int32_t m_sizeX = 0;
    int32_t m_sizeY = 0;
    int32_t m_sizeZ = 0;
    std::vector<uint8_t> m_colours;
    std::vector<std::array<uint64_t, 4>> m_usedMasks;
    std::size_t cellIndex(int32_t X, int32_t Y, int32_t Z) const {
        return (std::size_t(X) * std::size_t(m_sizeY) + std::size_t(Y)) * std::size_t(m_sizeZ) +
               std::size_t(Z);
    }
    // With lighting: the light of the last build and one normal byte per
    // gathered cell, laid out as m_colours.
    PreviewLighting m_builtLighting = PreviewLighting::Off;
    std::vector<uint8_t> m_normals;
    // The computed normals of the last lit build's grid, kept while its used
    // cells (all the normals depend on) and its light stay the same.
    struct NormalCache {
        PreviewLighting Lighting = PreviewLighting::Off;
        int32_t GridX = 0, GridY = 0, GridZ = 0;
        std::vector<std::array<uint64_t, 4>> UsedMasks;
        std::vector<uint8_t> Normals;
    } m_normalCache;
    // The tailer's sizes of the last BuildPoints that gathered, and where it
    // stood among the section's changes (CellChanges.h): the next build
    // gathers only the columns of cells changed since, when it can tell which.
    std::optional<std::array<int32_t, 3>> m_gatheredSizes;
    CellChangeMark m_changeMark;
    // BuildPoints' ways: every column, or only the columns of the changed
    // cells into the points as gathered before.
    void gatherAll(const VoxelSection& Section, int32_t SizeX, int32_t SizeY, int32_t SizeZ);
    void gatherChanged(const VoxelSection& Section, const CellBox& Changed);
    // The columns of x in FirstX..EndX and y in FirstY..EndY: their used
    // masks and colours; returns how many used cells they hold.
    int64_t gatherColumns(const VoxelSection& Section, int32_t SizeY, int32_t SizeZ, int32_t FirstX,
                          int32_t EndX, int32_t FirstY, int32_t EndY);
    void gatherNormals(const VoxelSection& Section);
    class PointShader;

    // The steps of DrawPoints. setUpFrame fills the tables of one rotation
    // and lays out the depth buffer; scatterPoints draws every point's key
    // into one buffer per worker (a slab of x each, or with brick culling a
    // band of rows each) and sets PointsDrawn; the buffers are then merged,
    // "Hole fix" applied, and paintPicture paints a block per occupied cell.
    struct Frame;
    Frame setUpFrame(int32_t Width, int32_t Height);
    std::vector<DepthGrid> scatterPoints(const Frame& F, bool HoleFix);
    // The points of column (X, Y) at z = FirstZ + each set bit of Bits, by
    // the tables (drawTabled) or by the plane steps (drawTurned); each returns
    // how many.
    int64_t drawTabled(const Frame& F, DepthGrid& Grid, int32_t X, int32_t Y, int32_t FirstZ,
                       uint64_t Bits) const;
    int64_t drawTurned(const Frame& F, DepthGrid& Grid, int32_t X, int32_t Y, int32_t FirstZ,
                       uint64_t Bits) const;
    // Every point of the columns of x in FirstX..EndX.
    int64_t drawSlab(const Frame& F, DepthGrid& Grid, int32_t FirstX, int32_t EndX) const;
    // The used cells of one brick, all within one word of their columns' masks.
    int64_t drawBrick(const Frame& F, DepthGrid& Grid, const Brick& B) const;
    // The bricks of band Part, front to back, leaving out those (and those
    // eighths) hidden behind what is already drawn.
    int64_t drawVisibleBricks(const Frame& F, DepthGrid& Grid, int32_t Part) const;
    PreviewImage paintPicture(const Frame& F, const DepthGrid& Grid,
                              const ColourTable& Palette) const;
    // The cell the points turn about: the centre cell with CentreOnModel,
    // otherwise (0, 0, 0).
    std::array<int32_t, 3> turnOrigin() const;
    // The plane step the points take: TurnPair with CentreOnModel,
    // otherwise RotatePair.
    using PlaneStep = void (*)(long double&, long double&, long double, long double, long double);
    PlaneStep planeStep() const { return CentreOnModel ? &turnPair : &rotatePair; }
    // Rotations applied since the last build, in order (AngleX, AngleY,
    // AngleZ each).
    std::vector<std::array<int32_t, 3>> m_rotations;
    // Working storage of DrawPoints, kept from frame to frame so that a frame
    // reuses memory instead of mapping it afresh; nothing in it carries over.
    std::array<PairTable, 3> m_tables;
    std::vector<std::vector<uint64_t>> m_depthKeys; // one buffer per worker
    BrickOrder m_brickOrder;
};
