/*
 * Turns a voxel section into a picture of square blocks, one screen cell at a time. The used cells
 * are first gathered into bit masks per (x, y) column and a colour byte per cell, with a normal
 * byte too when the preview is lit. Drawing turns each used cell into a screen row, a column and a
 * depth, and the largest key at a screen position wins. The winning key still names its cell, so
 * colour and normal are looked up only while painting. Points must be built before rendering, and
 * the angles recorded since that build are applied one after another. The gathered arrays share
 * one layout based on the tailer's sizes, which can be smaller than the section's grid.
 */
#include "PointSplatRenderer.h"

#include "BlockPainting.h"
#include "BrickCulling.h"
#include "DepthGrid.h"
#include "Errors.h"
#include "NormalEstimator.h"
#include "PointShader.h"
#include "SectionNormals.h"
#include "ThreadSplit.h"
#include "VoxelSection.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <new>
#include <span>

// Brings the gathered arrays up to date with the section, redoing only the changed columns where
// that is possible. It also drops the recorded rotations, so the next render starts from unturned
// cells. Normals are rebuilt on every lit build, even after a partial gathering.
void PointSplatRenderer::buildPoints(const VoxelSection& Section) {
    m_rotations.clear();
    m_normals.clear();
    // Stays Off until the new normals are in place, because paintPicture reads m_normals only when
    // this says they exist.
    m_builtLighting = PreviewLighting::Off;
    const std::optional<CellBox> changed = Section.changesSince(m_changeMark);
    const std::array<int32_t, 3> sizes{Section.Tailer.XSize, Section.Tailer.YSize,
                                       Section.Tailer.ZSize};
    // The points as gathered are kept only while the cells changed since
    // their gathering are known and the sizes are the same.
    const bool keep = changed && m_gatheredSizes == sizes;
    // Unset while the arrays are being rewritten and set again only after gathering succeeds. If
    // an allocation or the size check throws in between, the next build finds no matching sizes
    // and gathers everything afresh.
    m_gatheredSizes.reset();
    if (!keep) {
        // With no masks, zero sizes and a zero count, an exception further down leaves a state
        // that draws no points.
        m_usedMasks.clear();
        m_sizeX = m_sizeY = m_sizeZ = 0;
        PointCount = 0;
    }
    const auto [sizeX, sizeY, sizeZ] = sizes;
    // An empty section counts as built, so render still paints a background picture.
    // m_gatheredSizes stays unset here, which makes the next build a full one.
    if (sizeX <= 0 || sizeY <= 0 || sizeZ <= 0) {
        m_colours.clear();
        m_usedMasks.clear();
        m_sizeX = m_sizeY = m_sizeZ = 0;
        PointCount = 0;
        PointsBuilt = true;
        return;
    }
    // The tailer's sizes bound the loops while the grid bounds the data, so larger sizes would
    // read cells outside the section. The points are emptied before the throw.
    if (sizeX > Section.gridX() || sizeY > Section.gridY() || sizeZ > Section.gridZ()) {
        m_colours.clear();
        m_usedMasks.clear();
        m_sizeX = m_sizeY = m_sizeZ = 0;
        PointCount = 0;
        throw RangeError();
    }
    if (keep)
        gatherChanged(Section, *changed);
    else
        gatherAll(Section, sizeX, sizeY, sizeZ);
    m_gatheredSizes = sizes;
    if (Lighting != PreviewLighting::Off) {
        gatherNormals(Section);
        m_builtLighting = Lighting;
    }
    PointsBuilt = true;
}

// Gathers every column of the section. The workers write disjoint ranges of X, so the shared masks
// and colours need no lock. The member sizes and PointCount are set only once all workers have
// finished.
void PointSplatRenderer::gatherAll(const VoxelSection& Section, int32_t sizeX, int32_t sizeY,
                                   int32_t sizeZ) {
    // Only the colours of used cells are ever read, and all of them are
    // written below: the old bytes may stay instead of being cleared first.
    m_colours.resize(std::size_t(sizeX) * std::size_t(sizeY) * std::size_t(sizeZ));
    m_usedMasks.resize(std::size_t(sizeX) * std::size_t(sizeY));
    // Slabs of constant X in parallel; each counts its own points.
    const int32_t workers = std::min(threadsFor(int64_t(sizeX) * sizeY * sizeZ, 2000000), sizeX);
    std::vector<int64_t> counts(workers, 0);
    splitAcrossThreads(sizeX, workers, [&](int32_t part, int32_t FirstX, int32_t EndX) {
        counts[part] = gatherColumns(Section, sizeY, sizeZ, FirstX, EndX, 0, sizeY);
    });
    int64_t count = 0;
    for (int64_t part : counts)
        count += part;
    m_sizeX = sizeX;
    m_sizeY = sizeY;
    m_sizeZ = sizeZ;
    PointCount = static_cast<int32_t>(count);
}

// Regathers the columns touched by the changed box, over their whole height in z. The box's upper
// bounds are inclusive, hence the + 1, and it is clipped to the tailer's sizes, since edits may
// lie in the grid but outside them.
void PointSplatRenderer::gatherChanged(const VoxelSection& Section, const CellBox& Changed) {
    const int32_t firstX = std::max(Changed.X0, 0), endX = std::min(Changed.X1 + 1, m_sizeX);
    const int32_t firstY = std::max(Changed.Y0, 0), endY = std::min(Changed.Y1 + 1, m_sizeY);
    if (firstX >= endX || firstY >= endY || Changed.Z0 >= m_sizeZ)
        return;
    // The old points of these columns must be subtracted before gatherColumns overwrites their
    // masks. With 100 points in total, 5 of them in the changed columns before and 7 after, the
    // count goes 100 - 5 + 7 = 102.
    int64_t count = PointCount;
    for (int32_t x = firstX; x < endX; ++x)
        for (int32_t y = firstY; y < endY; ++y)
            for (uint64_t word :
                 m_usedMasks[std::size_t(x) * std::size_t(m_sizeY) + std::size_t(y)])
                count -= std::popcount(word);
    count += gatherColumns(Section, m_sizeY, m_sizeZ, firstX, endX, firstY, endY);
    PointCount = static_cast<int32_t>(count);
}

// Rewrites the masks of the given columns and the colours of their used cells, and returns how
// many used cells they hold. Colours of unused cells keep stale bytes, so a colour may be read
// only where the mask bit is set.
int64_t PointSplatRenderer::gatherColumns(const VoxelSection& Section, int32_t SizeY, int32_t SizeZ,
                                          int32_t FirstX, int32_t EndX, int32_t FirstY,
                                          int32_t EndY) {
    // The section's masks, without the z beyond the tailer's size.
    const std::vector<ColumnMask>& sectionMasks = Section.usedMasks();
    // Cutting the masks here also keeps the colour writes inside their column, as colours are
    // packed SizeZ to a column. With SizeZ 10, a used cell at z = 12 would otherwise overwrite the
    // colour at z = 2 of the next column.
    const ColumnMask inside = lowBits(SizeZ);
    int64_t count = 0;
    for (int32_t x = FirstX; x < EndX; ++x) {
        for (int32_t y = FirstY; y < EndY; ++y) {
            // The gathered arrays step by the tailer's sizes, but the section's masks and cells
            // step by its grid, so the two indices differ whenever the sizes do.
            const std::size_t column = std::size_t(x) * std::size_t(SizeY) + std::size_t(y);
            const std::size_t first = Section.cellIndex(x, y, 0);
            const ColumnMask& used =
                sectionMasks[std::size_t(x) * std::size_t(Section.gridY()) + std::size_t(y)];
            std::array<uint64_t, 4>& mask = m_usedMasks[column];
            for (int32_t word = 0; word < 4; ++word) {
                mask[word] = used[word] & inside[word];
                if (mask[word] == 0)
                    continue;
                count += mask[word] == ~uint64_t(0) ? 64 : std::popcount(mask[word]);
                // The colours of the used cells, run by run of set bits.
                const uint32_t* cells = Section.Data.data() + first + word * 64;
                uint8_t* colours = m_colours.data() + column * std::size_t(SizeZ) + word * 64;
                // Takes one run of set bits per pass. For bits 01110110 the first run starts at 1
                // with length 2 (z = 1, 2); clearing everything below bit 3 leaves 01110000, whose
                // run starts at 4 with length 3.
                for (uint64_t bits = mask[word]; bits != 0;) {
                    const int start = std::countr_zero(bits);
                    const int length = std::countr_one(bits >> start);
                    // The colour is the second lowest byte of a cell and becomes the index into
                    // the palette; the lowest byte is the cell's own normal, which gatherNormals
                    // reads.
                    for (int z = start; z < start + length; ++z)
                        colours[z] = static_cast<uint8_t>(cells[z] >> 8);
                    // A run that reaches bit 63 ends the word. It needs its own case because
                    // shifting a 64-bit value by 64 is undefined.
                    bits = length + start == 64 ? 0 : bits & (~uint64_t(0) << (start + length));
                }
            }
        }
    }
    return count;
}

// Fills m_normals in the same layout as m_colours, either from the cells' own normal bytes or from
// normals computed out of the section's shape. Called only with lighting on and after the sizes
// are set.
void PointSplatRenderer::gatherNormals(const VoxelSection& Section) {
    m_normals.resize(m_colours.size());
    if (OwnNormals) {
        for (int32_t x = 0; x < m_sizeX; ++x)
            for (int32_t y = 0; y < m_sizeY; ++y)
                for (int32_t z = 0; z < m_sizeZ; ++z)
                    m_normals[cellIndex(x, y, z)] = static_cast<uint8_t>(Section.cell(x, y, z));
        return;
    }
    NormalCache& cache = m_normalCache;
    const std::vector<ColumnMask>& masks = Section.usedMasks();
    // Computed normals are reused while the lighting, the grid and the pattern of used cells stay
    // the same. Recolouring cells therefore keeps the cache, while adding or removing one discards
    // it.
    if (cache.Lighting != Lighting || cache.GridX != Section.gridX() ||
        cache.GridY != Section.gridY() || cache.GridZ != Section.gridZ() ||
        cache.UsedMasks != masks) {
        const uint8_t type = lightingNormalsType(Lighting);
        // Lighting is not Off when this runs, so Off can never match in the test above. If the
        // computation throws, the half-updated cache is not taken for a valid one.
        cache.Lighting = PreviewLighting::Off; // invalid until the normals are in
        cache.Normals =
            computedNormalBytes(Section, normalTableFor(type), defaultNormalRadius(type));
        cache.UsedMasks = masks;
        cache.GridX = Section.gridX();
        cache.GridY = Section.gridY();
        cache.GridZ = Section.gridZ();
        cache.Lighting = Lighting;
    }
    // The cache covers the whole grid, so it is copied column by column into the tighter layout of
    // the tailer's sizes.
    for (int32_t x = 0; x < m_sizeX; ++x)
        for (int32_t y = 0; y < m_sizeY; ++y) {
            const std::size_t column = std::size_t(x) * std::size_t(m_sizeY) + std::size_t(y);
            std::copy_n(cache.Normals.begin() + std::ptrdiff_t(Section.cellIndex(x, y, 0)), m_sizeZ,
                        m_normals.begin() + std::ptrdiff_t(column * std::size_t(m_sizeZ)));
        }
}

// The cell the model turns about: the middle one, rounded down, or the corner cell (0, 0, 0)
// without CentreOnModel. A size of 10 gives 9 / 2 = 4, and the max keeps a size of 0 at 0. Tables,
// per-point turning and shading must all use this same origin.
std::array<int32_t, 3> PointSplatRenderer::turnOrigin() const {
    if (!CentreOnModel)
        return {0, 0, 0};
    return {std::max(m_sizeX - 1, 0) / 2, std::max(m_sizeY - 1, 0) / 2,
            std::max(m_sizeZ - 1, 0) / 2};
}

// Only records the angles; the turning happens while drawing. Rotations add up until the next
// buildPoints, so a second render without a rebuild turns the points twice and leaves the tabled
// path, which takes exactly one rotation.
void PointSplatRenderer::rotatePoints(int32_t AngleX, int32_t AngleY, int32_t AngleZ) {
    if (PointCount > 0)
        m_rotations.push_back({AngleX, AngleY, AngleZ});
}

// Draws the points gathered by the last buildPoints; Section is only tested for null, so edits
// made since then do not show. Target is left as it was when there is nothing built.
void PointSplatRenderer::render(PreviewImage& Target, int32_t Width, int32_t Height,
                                const VoxelSection* Section, int32_t AngleX, int32_t AngleY,
                                int32_t AngleZ, const ColourTable& Palette, bool HoleFix) {
    if (Section == nullptr || !PointsBuilt)
        return;
    rotatePoints(AngleX, AngleY, AngleZ);
    drawPoints(Target, Width, Height, Palette, HoleFix);
}

// What one DrawPoints call draws through: the picture's size, the block each
// depth-buffer cell paints, the depth buffer's shape and, with one rotation,
// the tables and where their screen rows and columns lie in the buffer.
struct PointSplatRenderer::Frame {
    Frame(int32_t PictureWidth, int32_t PictureHeight)
        : Width(PictureWidth), Height(PictureHeight), HalfWidth(PictureWidth / 2),
          HalfHeight(PictureHeight / 2), Shape(PictureWidth + 2, PictureHeight + 1) {}

    int32_t Width, Height;
    int32_t HalfWidth, HalfHeight;
    // Pixels across one cell's block; none are painted below 1.
    int64_t BlockSize = 0;
    // One rotation (the preview's case) goes through tables; no rotation or
    // several accumulated ones through the plane step per point.
    bool Tabled = false;
    // Every point's key goes into the depth buffer at its own cell; the order
    // of the writes does not matter, since the key itself orders them. The
    // buffer has one column more than the picture's Width + 1, for points
    // whose "Hole fix" copy lands in the last column.
    DepthLayout Shape;
    // Where each possible screen row and column of the tabled points lies in
    // the depth buffer.
    int32_t FirstScreenY = 0, FirstScreenX = 0;
    // Indexed by screen row minus FirstScreenY and screen column minus FirstScreenX. The sum of
    // one entry from each is the position in the depth buffer.
    std::vector<std::size_t> RowBases, ColumnOffsets;
    std::array<int32_t, 3> Origin{};
    PlaneStep Turn = nullptr;
};

// Works out the block size and, for a single rotation, chains three tables that cover every point.
// Must run after the rotation is recorded and before scatterPoints, which reads the tables.
PointSplatRenderer::Frame PointSplatRenderer::setUpFrame(int32_t Width, int32_t Height) {
    Frame frame(Width, Height);
    // Halves round to the even number in the default rounding mode, so 2.5 gives blocks of 2
    // pixels and 0.5 gives 0, which paints background only.
    const double rounded = std::nearbyint(Magnification);
    frame.BlockSize = rounded < 1                   ? 0
                      : rounded > double(INT32_MAX) ? int64_t(INT32_MAX)
                                                    : int64_t(rounded);
    PairTable& table1 = m_tables[0];
    PairTable& table2 = m_tables[1];
    PairTable& table3 = m_tables[2];
    frame.Tabled = m_rotations.size() == 1;
    if (frame.Tabled && PointCount > 0) {
        const auto [angleX, angleY, angleZ] = m_rotations.front();
        const auto [originX, originY, originZ] = turnOrigin();
        const bool keepSign = CentreOnModel;
        // Step 1 turns (x, y). Its second output is step 2's A and its first output step 3's A, so
        // the later tables need to span only the ranges the earlier ones produced.
        fillTable(table1, 0, m_sizeX - 1, 0, m_sizeY - 1, angleZ, {originX, originY, keepSign});
        // Step 2 takes z as its B, giving the screen row as output 1 and step 3's B as output 2.
        // The origin of A is 0 because step 1 has already subtracted the model's origin.
        fillTable(table2, table1.Min2, table1.Max2, 0, m_sizeZ - 1, angleX, {0, originZ, keepSign});
        // Step 3 gives the screen column as output 1 and the depth as output 2.
        fillTable(table3, table1.Min1, table1.Max1, table2.Min2, table2.Max2, angleY,
                  {0, 0, keepSign});
    }
    frame.FirstScreenY = table2.Min1;
    frame.FirstScreenX = table3.Min1;
    if (frame.Tabled && PointCount > 0) {
        for (int64_t y = table2.Min1; y <= table2.Max1; ++y)
            frame.RowBases.push_back(frame.Shape.rowBase(y + frame.HalfHeight));
        for (int64_t x = table3.Min1; x <= table3.Max1; ++x)
            frame.ColumnOffsets.push_back(frame.Shape.columnOffset(x + frame.HalfWidth));
    }
    frame.Origin = turnOrigin();
    frame.Turn = planeStep();
    return frame;
}

// Draws the cells of one column whose bits are set, bit 0 standing for FirstZ. X and Y fix the
// result of step 1 and with it one row in each later table, so a cell costs two table lookups.
// Returns the number of points processed, including those that lose to a nearer one.
int64_t PointSplatRenderer::drawTabled(const Frame& F, DepthGrid& Grid, int32_t X, int32_t Y,
                                       int32_t FirstZ, uint64_t Bits) const {
    const PairTable& table1 = m_tables[0];
    const PairTable& table2 = m_tables[1];
    const PairTable& table3 = m_tables[2];
    const uint64_t sequenceBase = pointSequence(X, Y, 0);
    const std::array<int16_t, 2>& step1 = table1.row(X)[Y - table1.MinB];
    const std::array<int16_t, 2>* row2 = table2.row(step1[1]); // its inputs b start at z = 0
    const std::array<int16_t, 2>* row3 = table3.row(step1[0]);
    const int32_t minB3 = table3.MinB;
    const int32_t firstScreenY = F.FirstScreenY, firstScreenX = F.FirstScreenX;
    const std::size_t* rows = F.RowBases.data();
    const std::size_t* columns = F.ColumnOffsets.data();
    uint64_t* keys = Grid.Keys.data();
    int64_t drawn = 0;
    for (; Bits != 0; ++drawn) {
        const int32_t z = FirstZ + std::countr_zero(Bits);
        // Clears the lowest set bit, so the loop runs once per used cell rather than 64 times.
        Bits &= Bits - 1;
        const std::array<int16_t, 2> step2 = row2[z];
        const std::array<int16_t, 2> step3 = row3[step2[1] - minB3];
        uint64_t& cell = keys[rows[step2[0] - firstScreenY] + columns[step3[0] - firstScreenX]];
        cell =
            std::max(cell, makeDepthKey(step3[1], sequenceBase | (uint64_t(z) << kSequenceZShift)));
    }
    return drawn;
}

// The slower counterpart of drawTabled for no rotation or several, with the same plane order: Z,
// then X, then Y. With no rotation a cell keeps its x and y as screen position and its z as depth.
int64_t PointSplatRenderer::drawTurned(const Frame& F, DepthGrid& Grid, int32_t X, int32_t Y,
                                       int32_t FirstZ, uint64_t Bits) const {
    int64_t drawn = 0;
    for (; Bits != 0; ++drawn) {
        const int32_t z = FirstZ + std::countr_zero(Bits);
        Bits &= Bits - 1;
        long double px = X - F.Origin[0], py = Y - F.Origin[1], pz = z - F.Origin[2];
        for (const auto& [angleX, angleY, angleZ] : m_rotations) {
            // The same variables serve as inputs and outputs. The plane steps take A and B by
            // value, so writing the first output cannot disturb the second.
            F.Turn(px, py, px, py, angleZ);
            F.Turn(py, pz, py, pz, angleX);
            F.Turn(px, pz, px, pz, angleY);
        }
        // Each step lengthens a point by less than one; only absurdly many
        // rotations could reach the clamp.
        const int64_t depth =
            std::clamp<int64_t>(static_cast<int64_t>(pz), 1 - kDepthOffset, kDepthOffset - 1);
        Grid.put(static_cast<int64_t>(px) + F.HalfWidth, static_cast<int64_t>(py) + F.HalfHeight,
                 makeDepthKey(depth, pointSequence(X, Y, z)));
    }
    return drawn;
}

// Draws all used cells with X in FirstX..EndX - 1. Each mask word holds 64 cells of z, so word 2
// starts at z = 128.
int64_t PointSplatRenderer::drawSlab(const Frame& F, DepthGrid& Grid, int32_t FirstX,
                                     int32_t EndX) const {
    int64_t drawn = 0;
    for (int32_t x = FirstX; x < EndX; ++x) {
        for (int32_t y = 0; y < m_sizeY; ++y) {
            const std::size_t column = std::size_t(x) * std::size_t(m_sizeY) + std::size_t(y);
            const std::array<uint64_t, 4>& mask = m_usedMasks[column];
            for (int word = 0; word < 4; ++word) {
                if (mask[word] == 0)
                    continue;
                drawn += F.Tabled ? drawTabled(F, Grid, x, y, word * 64, mask[word])
                                  : drawTurned(F, Grid, x, y, word * 64, mask[word]);
            }
        }
    }
    return drawn;
}

// Draws one brick by cutting its z range out of a single mask word. The brick must therefore not
// cross a multiple of 64 in z, and Size must stay below 64 for the shift. With Z0 = 72 and Size =
// 8, the bits come from word 1, shifted down by 8 and masked with 0xFF. X and Y are clipped to the
// model; z needs no clipping, as the masks are already zero beyond it.
int64_t PointSplatRenderer::drawBrick(const Frame& F, DepthGrid& Grid, const Brick& B) const {
    int64_t drawn = 0;
    const int word = B.Z0 >> 6, shift = B.Z0 & 63;
    const uint64_t within = (uint64_t(1) << B.Size) - 1;
    for (int32_t x = B.X0; x < std::min(B.X0 + B.Size, m_sizeX); ++x)
        for (int32_t y = B.Y0; y < std::min(B.Y0 + B.Size, m_sizeY); ++y) {
            const uint64_t bits =
                (m_usedMasks[std::size_t(x) * std::size_t(m_sizeY) + std::size_t(y)][word] >>
                 shift) &
                within;
            if (bits != 0)
                drawn += drawTabled(F, Grid, x, y, B.Z0, bits);
        }
    return drawn;
}

// Draws one worker's bricks, testing each against what this worker has drawn so far. Front-to-back
// order is what makes the test pay, since near bricks then cover far ones.
int64_t PointSplatRenderer::drawVisibleBricks(const Frame& F, DepthGrid& Grid, int32_t Part) const {
    int64_t drawn = 0;
    CoverTest cover(Grid);
    std::array<Brick, 8> eighths;
    for (const Brick& brick : m_brickOrder.part(Part)) {
        if (cover.hidden(brick))
            continue;
        // A brick not hidden as a whole may be in part: its eighths have
        // smaller rectangles and depths.
        const int count = m_brickOrder.split(brick, eighths);
        for (int i = 0; i < count; ++i) {
            const Brick& eighth = eighths[std::size_t(i)];
            if (cover.hidden(eighth))
                continue;
            drawn += drawBrick(F, Grid, eighth);
            // Comes after drawBrick, so that the cover test counts the eighth only once its keys
            // are in the buffer.
            cover.drawn(eighth);
        }
    }
    return drawn;
}

// Returns at least one depth buffer, even without points, because drawPoints merges into and
// paints from the first.
std::vector<DepthGrid> PointSplatRenderer::scatterPoints(const Frame& F, bool HoleFix) {
    // The workers each draw into a depth buffer of their own. Tabled points
    // go brick by brick, front to back, each worker taking the bricks of a
    // band of rows and skipping those hidden behind what it has drawn;
    // otherwise (or when the tables give no bounds) each worker takes a slab
    // of X.
    const int32_t workers = PointCount > 0 ? std::min(threadsFor(PointCount, 200000), m_sizeX) : 1;
    std::vector<DepthGrid> grids;
    // The key buffers are lent to the grids and handed back by drawPoints, which saves allocating
    // them for each picture. The list never shrinks, so spare buffers survive a picture drawn with
    // fewer workers.
    m_depthKeys.resize(std::max<std::size_t>(m_depthKeys.size(), std::size_t(workers)));
    for (int32_t w = 0; w < workers; ++w)
        grids.emplace_back(F.Shape, std::move(m_depthKeys[std::size_t(w)]));
    std::vector<int64_t> drawn(std::size_t(workers), 0);
    // The conditions run left to right, so the bricks are arranged only when valid tables exist. A
    // false result from arrange falls back to slabs, which draw every point.
    const bool culled = F.Tabled && PointCount > 0 && SkipHidden &&
                        m_brickOrder.arrange(TabledProjection{m_tables[0], m_tables[1], m_tables[2],
                                                              F.HalfWidth, F.HalfHeight},
                                             m_sizeX, m_sizeY, m_sizeZ, m_usedMasks,
                                             paintedWindow(F.Shape, F.HalfWidth, F.HalfHeight,
                                                           F.Width, F.Height, F.BlockSize, HoleFix),
                                             workers);
    if (culled) {
        splitAcrossThreads(workers, workers, [&](int32_t part, int32_t, int32_t) {
            drawn[std::size_t(part)] = drawVisibleBricks(F, grids[std::size_t(part)], part);
        });
    } else {
        splitAcrossThreads(m_sizeX, workers, [&](int32_t part, int32_t FirstX, int32_t EndX) {
            drawn[std::size_t(part)] = drawSlab(F, grids[std::size_t(part)], FirstX, EndX);
        });
    }
    // Points in skipped bricks are not counted, so with culling this can be less than PointCount.
    PointsDrawn = 0;
    for (int64_t count : drawn)
        PointsDrawn += count;
    return grids;
}

// Enlarges each filled cell of the depth buffer to a block of pixels, scaled about the picture's
// centre. Cells that hold no point leave the background showing.
PreviewImage PointSplatRenderer::paintPicture(const Frame& F, const DepthGrid& Grid,
                                              const ColourTable& Palette) const {
    PreviewImage image = blankPicture(F.Width, F.Height, Palette[kBackgroundEntry]);
    // Tests the lighting the points were built with, not the current setting, which may have
    // changed since without normals being gathered.
    const bool lit = m_builtLighting != PreviewLighting::Off && PointCount > 0;
    const PointShader shader(*this, lit, F.Tabled ? &m_tables[0] : nullptr);
    // Kept in 64 bits, since a row offset times a large block size does not fit in 32.
    const int64_t m = F.BlockSize;
    if (m < 1)
        return image;
    for (int32_t row = 0; row < Grid.Rows; ++row) {
        // With Height 100 and m = 3, row 50 covers pixels 50 to 52 and row 49 covers 47 to 49, so
        // blocks meet without gaps or overlap. The clipping below trims blocks at the edges and
        // skips those outside.
        const int64_t top = F.HalfHeight + int64_t(row - F.HalfHeight) * m;
        const int64_t y0 = std::max<int64_t>(top, 0);
        const int64_t y1 = std::min<int64_t>(top + m, F.Height);
        if (y0 >= y1)
            continue;
        for (int32_t column = 0; column <= F.Width; ++column) {
            const uint64_t key = Grid.at(column, row);
            // A key of 0 marks a cell that no point reached.
            if (key == 0)
                continue;
            const int64_t left = F.HalfWidth + int64_t(column - F.HalfWidth) * m;
            const int64_t x0 = std::max<int64_t>(left, 0);
            const int64_t x1 = std::min<int64_t>(left + m, F.Width);
            if (x0 >= x1)
                continue;
            const KeyCell point = keyCell(key);
            const Rgb& entry = Palette[m_colours[cellIndex(point.X, point.Y, point.Z)]];
            const uint32_t colour =
                packPixel(lit ? shadeColour(entry, shader.brightness(key)) : entry);
            for (int64_t y = y0; y < y1; ++y)
                std::fill(image.Pixels.begin() + y * F.Width + x0,
                          image.Pixels.begin() + y * F.Width + x1, colour);
        }
    }
    return image;
}

// Runs the stages in their required order. Holes are fixed only after merging, because before that
// each buffer holds just one worker's share of the points.
void PointSplatRenderer::drawPoints(PreviewImage& Target, int32_t Width, int32_t Height,
                                    const ColourTable& Palette, bool HoleFix) {
    if (Width <= 0 || Height <= 0)
        return;
    // Checked before the frame is made, whose Width + 2 and Height + 1 would otherwise overflow 32
    // bits.
    if (Width >= INT32_MAX - 1 || Height == INT32_MAX)
        throw std::bad_alloc(); // a depth buffer two cells wider cannot exist
    const Frame frame = setUpFrame(Width, Height);
    std::vector<DepthGrid> grids = scatterPoints(frame, HoleFix);
    mergeDepthGrids(grids);
    if (HoleFix)
        fixHoles(grids[0], Width, Height);
    Target = paintPicture(frame, grids[0], Palette);
    // Hands the key buffers back for the next picture, after painting has finished reading them.
    for (std::size_t w = 0; w < grids.size(); ++w)
        m_depthKeys[w] = std::move(grids[w].Keys);
}
