#include "Voxel3DView.h"

#include "BrickCulling.h"
#include "DepthGrid.h"
#include "Errors.h"
#include "NormalEstimator.h"
#include "SectionNormals.h"
#include "VoxelSection.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <new>
#include <span>
#include <thread>

namespace {

// Runs work(part, begin, end) for each of Parts consecutive ranges of
// 0..Count, part 0 on the calling thread; returns when all are done.
template <class Work> void splitAcrossThreads(int32_t Count, int32_t Parts, const Work& work) {
    auto begin = [&](int32_t part) { return int32_t(int64_t(Count) * part / Parts); };
    std::vector<std::jthread> threads;
    for (int32_t part = 1; part < Parts; ++part)
        threads.emplace_back(
            [&work, part, first = begin(part), end = begin(part + 1)] { work(part, first, end); });
    work(0, begin(0), begin(1));
}

int32_t workerCount(int64_t Items, int64_t ItemsPerWorker) {
    const int64_t hardware = std::max(1u, std::thread::hardware_concurrency());
    return int32_t(std::clamp<int64_t>(Items / ItemsPerWorker, 1, std::min<int64_t>(hardware, 8)));
}

} // namespace

void TVoxel3DView::BuildPoints(const TVoxelSection& Section) {
    m_rotations.clear();
    m_usedMasks.clear();
    m_normals.clear();
    m_builtLighting = PreviewLighting::Off;
    m_sizeX = m_sizeY = m_sizeZ = 0;
    PointCount = 0;
    const int32_t sizeX = Section.Tailer.XSize;
    const int32_t sizeY = Section.Tailer.YSize;
    const int32_t sizeZ = Section.Tailer.ZSize;
    if (sizeX <= 0 || sizeY <= 0 || sizeZ <= 0) {
        m_colours.clear();
        PointsBuilt = true;
        return;
    }
    if (sizeX > Section.gridX() || sizeY > Section.gridY() || sizeZ > Section.gridZ()) {
        m_colours.clear();
        throw RangeError();
    }
    // Only the colours of used cells are ever read, and all of them are
    // written below: the old bytes may stay instead of being cleared first.
    m_colours.resize(std::size_t(sizeX) * std::size_t(sizeY) * std::size_t(sizeZ));
    m_usedMasks.resize(std::size_t(sizeX) * std::size_t(sizeY));
    // The section's masks, without the z beyond the tailer's size.
    const std::vector<ColumnMask>& sectionMasks = Section.usedMasks();
    const ColumnMask inside = lowBits(sizeZ);
    // Slabs of constant X in parallel; each counts its own points.
    const int32_t workers = std::min(workerCount(int64_t(sizeX) * sizeY * sizeZ, 2000000), sizeX);
    std::vector<int64_t> counts(workers, 0);
    splitAcrossThreads(sizeX, workers, [&](int32_t part, int32_t FirstX, int32_t EndX) {
        int64_t count = 0;
        for (int32_t x = FirstX; x < EndX; ++x) {
            for (int32_t y = 0; y < sizeY; ++y) {
                const std::size_t column = std::size_t(x) * std::size_t(sizeY) + std::size_t(y);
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
                    uint8_t* colours = m_colours.data() + column * std::size_t(sizeZ) + word * 64;
                    for (uint64_t bits = mask[word]; bits != 0;) {
                        const int start = std::countr_zero(bits);
                        const int length = std::countr_one(bits >> start);
                        for (int z = start; z < start + length; ++z)
                            colours[z] = static_cast<uint8_t>(cells[z] >> 8);
                        bits = length + start == 64 ? 0 : bits & (~uint64_t(0) << (start + length));
                    }
                }
            }
        }
        counts[part] = count;
    });
    int64_t count = 0;
    for (int64_t part : counts)
        count += part;
    m_sizeX = sizeX;
    m_sizeY = sizeY;
    m_sizeZ = sizeZ;
    PointCount = static_cast<int32_t>(count);
    if (Lighting != PreviewLighting::Off) {
        gatherNormals(Section);
        m_builtLighting = Lighting;
    }
    PointsBuilt = true;
}

void TVoxel3DView::gatherNormals(const TVoxelSection& Section) {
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
    if (cache.Lighting != Lighting || cache.GridX != Section.gridX() ||
        cache.GridY != Section.gridY() || cache.GridZ != Section.gridZ() ||
        cache.UsedMasks != masks) {
        const uint8_t type = lightingNormalsType(Lighting);
        cache.Lighting = PreviewLighting::Off; // invalid until the normals are in
        cache.Normals =
            computedNormalBytes(Section, normalTableFor(type), defaultNormalRadius(type));
        cache.UsedMasks = masks;
        cache.GridX = Section.gridX();
        cache.GridY = Section.gridY();
        cache.GridZ = Section.gridZ();
        cache.Lighting = Lighting;
    }
    for (int32_t x = 0; x < m_sizeX; ++x)
        for (int32_t y = 0; y < m_sizeY; ++y) {
            const std::size_t column = std::size_t(x) * std::size_t(m_sizeY) + std::size_t(y);
            std::copy_n(cache.Normals.begin() + std::ptrdiff_t(Section.cellIndex(x, y, 0)), m_sizeZ,
                        m_normals.begin() + std::ptrdiff_t(column * std::size_t(m_sizeZ)));
        }
}

std::array<int32_t, 3> TVoxel3DView::turnOrigin() const {
    if (!CentreOnModel)
        return {0, 0, 0};
    return {std::max(m_sizeX - 1, 0) / 2, std::max(m_sizeY - 1, 0) / 2,
            std::max(m_sizeZ - 1, 0) / 2};
}

void TVoxel3DView::RotatePoints(int32_t AngleX, int32_t AngleY, int32_t AngleZ) {
    if (PointCount > 0)
        m_rotations.push_back({AngleX, AngleY, AngleZ});
}

void TVoxel3DView::Render(PreviewImage& Target, int32_t Width, int32_t Height,
                          const TVoxelSection* Section, int32_t AngleX, int32_t AngleY,
                          int32_t AngleZ, const TPalette& Palette, bool HoleFix) {
    if (Section == nullptr || !PointsBuilt)
        return;
    RotatePoints(AngleX, AngleY, AngleZ);
    DrawPoints(Target, Width, Height, Palette, HoleFix);
}

// The brightness of the point behind a depth-buffer key: the point's cell
// comes from the key's sequence number, its normal from the gathered normals.
// The normal is turned as the point was: each plane step maps a pair (A, B)
// as RotatePair does, to (|A| sin C + B cos C, |A| cos C - B sin C), so the
// normal's A part changes sign wherever the point's A was negative; the
// result is the normal of the surface as drawn.
class TVoxel3DView::PointShader {
public:
    PointShader(const TVoxel3DView& View, bool Lit, const PairTable* FirstStep)
        : m_view(View), m_firstStep(FirstStep), m_table(lightingTable(View.m_builtLighting)) {
        if (!Lit)
            return;
        for (const auto& [angleX, angleY, angleZ] : View.m_rotations)
            m_turns.push_back(Turn{double(SinDeg(angleX)), double(CosDeg(angleX)),
                                   double(SinDeg(angleY)), double(CosDeg(angleY)),
                                   double(SinDeg(angleZ)), double(CosDeg(angleZ))});
        if (m_firstStep == nullptr)
            return;
        // One rotation: the first step's A is the cell's x, never negative,
        // so the brightness depends only on the normal and two signs.
        m_tabled.resize(4 * m_table.size());
        for (int folds = 0; folds < 4; ++folds)
            for (std::size_t n = 0; n < m_table.size(); ++n) {
                const std::array<std::array<bool, 3>, 1> fold{
                    {{false, (folds & 1) != 0, (folds & 2) != 0}}};
                m_tabled[std::size_t(folds) * m_table.size() + n] =
                    turnedBrightness(m_table[n], fold);
            }
    }

    double brightness(uint64_t Key) const {
        const auto [x, y, z] = keyCell(Key);
        const uint8_t normal = m_view.m_normals[m_view.cellIndex(x, y, z)];
        if (normal >= m_table.size())
            return kAmbientLight;
        if (m_firstStep != nullptr) {
            const std::array<int16_t, 2>& step1 = m_firstStep->row(x)[y - m_firstStep->MinB];
            const int folds =
                m_view.CentreOnModel ? 0 : (step1[1] < 0 ? 1 : 0) | (step1[0] < 0 ? 2 : 0);
            return m_tabled[std::size_t(folds) * m_table.size() + normal];
        }
        // Several rotations (or none): follow the point through each.
        // A true rotation (CentreOnModel) never folds.
        std::vector<std::array<bool, 3>> folds;
        const bool folding = !m_view.CentreOnModel;
        const auto [originX, originY, originZ] = m_view.turnOrigin();
        const TVoxel3DView::PlaneStep turn = m_view.planeStep();
        long double px = x - originX, py = y - originY, pz = z - originZ;
        for (const auto& [angleX, angleY, angleZ] : m_view.m_rotations) {
            std::array<bool, 3> fold{};
            fold[0] = folding && px < 0;
            turn(px, py, px, py, angleZ);
            fold[1] = folding && py < 0;
            turn(py, pz, py, pz, angleX);
            fold[2] = folding && px < 0;
            turn(px, pz, px, pz, angleY);
            folds.push_back(fold);
        }
        return turnedBrightness(m_table[normal], folds);
    }

private:
    struct Turn {
        double SinX, CosX, SinY, CosY, SinZ, CosZ;
    };

    // One plane step of a direction: (a, b) as RotatePair maps a point.
    static void step(double& A, double& B, double Sine, double Cosine, bool Fold) {
        const double a = Fold ? -A : A;
        const double b = B;
        A = a * Sine + b * Cosine;
        B = a * Cosine - b * Sine;
    }

    double turnedBrightness(const NormalVector& Normal,
                            std::span<const std::array<bool, 3>> Folds) const {
        double nx = Normal.X, ny = Normal.Y, nz = Normal.Z;
        for (std::size_t r = 0; r < m_turns.size() && r < Folds.size(); ++r) {
            const Turn& turn = m_turns[r];
            step(nx, ny, turn.SinZ, turn.CosZ, Folds[r][0]);
            step(ny, nz, turn.SinX, turn.CosX, Folds[r][1]);
            step(nx, nz, turn.SinY, turn.CosY, Folds[r][2]);
        }
        return lightBrightness(nx, ny, nz);
    }

    const TVoxel3DView& m_view;
    const PairTable* m_firstStep;
    std::span<const NormalVector> m_table;
    std::vector<Turn> m_turns;
    std::vector<double> m_tabled; // [folds][normal]: bit 0 step 2's, bit 1 step 3's
};

void TVoxel3DView::DrawPoints(PreviewImage& Target, int32_t Width, int32_t Height,
                              const TPalette& Palette, bool HoleFix) {
    if (Width <= 0 || Height <= 0)
        return;
    if (Width >= INT32_MAX - 1 || Height == INT32_MAX)
        throw std::bad_alloc(); // a depth buffer two cells wider cannot exist
    const int32_t halfWidth = Width / 2;
    const int32_t halfHeight = Height / 2;
    const int32_t sizeX = m_sizeX, sizeY = m_sizeY, sizeZ = m_sizeZ;
    // Pixels across one cell's block; none are painted below 1.
    const double rounded = std::nearbyint(Magnification);
    const int64_t blockSize = rounded < 1                   ? 0
                              : rounded > double(INT32_MAX) ? int64_t(INT32_MAX)
                                                            : int64_t(rounded);

    // One rotation (the preview's case) goes through tables; no rotation or
    // several accumulated ones through RotatePair per point.
    PairTable& table1 = m_tables[0];
    PairTable& table2 = m_tables[1];
    PairTable& table3 = m_tables[2];
    const bool tabled = m_rotations.size() == 1;
    if (tabled && PointCount > 0) {
        const auto [angleX, angleY, angleZ] = m_rotations.front();
        const auto [originX, originY, originZ] = turnOrigin();
        const bool keepSign = CentreOnModel;
        fillTable(table1, 0, sizeX - 1, 0, sizeY - 1, angleZ, {originX, originY, keepSign});
        fillTable(table2, table1.Min2, table1.Max2, 0, sizeZ - 1, angleX, {0, originZ, keepSign});
        fillTable(table3, table1.Min1, table1.Max1, table2.Min2, table2.Max2, angleY,
                  {0, 0, keepSign});
    }

    // Every point's key goes into the depth buffer at its own cell; the order
    // of the writes does not matter, since the key itself orders them. The
    // buffer has one column more than the picture's Width + 1, for points
    // whose "Hole fix" copy lands in the last column.
    const DepthLayout shape(Width + 2, Height + 1);
    // Where each possible screen row and column of the tabled points lies in
    // a depth buffer of that shape.
    const int32_t firstScreenY = table2.Min1, firstScreenX = table3.Min1;
    std::vector<std::size_t> rowBases, columnOffsets;
    if (tabled && PointCount > 0) {
        for (int64_t y = table2.Min1; y <= table2.Max1; ++y)
            rowBases.push_back(shape.rowBase(y + halfHeight));
        for (int64_t x = table3.Min1; x <= table3.Max1; ++x)
            columnOffsets.push_back(shape.columnOffset(x + halfWidth));
    }
    const std::array<int32_t, 3> origin = turnOrigin();
    const PlaneStep turn = planeStep();
    // The tabled points of column (x, y) at z = FirstZ + each set bit of Bits;
    // returns how many.
    auto drawTabled = [&](DepthGrid& grid, int32_t x, int32_t y, int32_t FirstZ,
                          uint64_t Bits) -> int64_t {
        const uint64_t sequenceBase = pointSequence(x, y, 0);
        const std::array<int16_t, 2>& step1 = table1.row(x)[y - table1.MinB];
        const std::array<int16_t, 2>* row2 = table2.row(step1[1]); // its inputs b start at z = 0
        const std::array<int16_t, 2>* row3 = table3.row(step1[0]);
        const int32_t minB3 = table3.MinB;
        const std::size_t* rows = rowBases.data();
        const std::size_t* columns = columnOffsets.data();
        uint64_t* keys = grid.Keys.data();
        int64_t drawn = 0;
        for (; Bits != 0; ++drawn) {
            const int32_t z = FirstZ + std::countr_zero(Bits);
            Bits &= Bits - 1;
            const std::array<int16_t, 2> step2 = row2[z];
            const std::array<int16_t, 2> step3 = row3[step2[1] - minB3];
            uint64_t& cell = keys[rows[step2[0] - firstScreenY] + columns[step3[0] - firstScreenX]];
            cell = std::max(
                cell, makeDepthKey(step3[1], sequenceBase | (uint64_t(z) << kSequenceZShift)));
        }
        return drawn;
    };
    auto drawSlab = [&](DepthGrid& grid, int32_t FirstX, int32_t EndX) {
        int64_t drawn = 0;
        for (int32_t x = FirstX; x < EndX; ++x) {
            for (int32_t y = 0; y < sizeY; ++y) {
                const std::size_t column = std::size_t(x) * std::size_t(sizeY) + std::size_t(y);
                const std::array<uint64_t, 4>& mask = m_usedMasks[column];
                if (tabled) {
                    for (int word = 0; word < 4; ++word)
                        if (mask[word] != 0)
                            drawn += drawTabled(grid, x, y, word * 64, mask[word]);
                    continue;
                }
                for (int word = 0; word < 4; ++word) {
                    uint64_t bits = mask[word];
                    for (; bits != 0; ++drawn) {
                        const int32_t z = word * 64 + std::countr_zero(bits);
                        bits &= bits - 1;
                        long double px = x - origin[0], py = y - origin[1], pz = z - origin[2];
                        for (const auto& [angleX, angleY, angleZ] : m_rotations) {
                            turn(px, py, px, py, angleZ);
                            turn(py, pz, py, pz, angleX);
                            turn(px, pz, px, pz, angleY);
                        }
                        // Each step lengthens a point by less than one; only
                        // absurdly many rotations could reach the clamp.
                        const int64_t depth = std::clamp<int64_t>(
                            static_cast<int64_t>(pz), 1 - kDepthOffset, kDepthOffset - 1);
                        grid.put(static_cast<int64_t>(px) + halfWidth,
                                 static_cast<int64_t>(py) + halfHeight,
                                 makeDepthKey(depth, pointSequence(x, y, z)));
                    }
                }
            }
        }
        return drawn;
    };
    // The used cells of one brick, all within one word of their columns' masks.
    auto drawBrick = [&](DepthGrid& grid, const Brick& brick) {
        int64_t drawn = 0;
        const int word = brick.Z0 >> 6, shift = brick.Z0 & 63;
        const uint64_t within = (uint64_t(1) << brick.Size) - 1;
        for (int32_t x = brick.X0; x < std::min(brick.X0 + brick.Size, sizeX); ++x)
            for (int32_t y = brick.Y0; y < std::min(brick.Y0 + brick.Size, sizeY); ++y) {
                const uint64_t bits =
                    (m_usedMasks[std::size_t(x) * std::size_t(sizeY) + std::size_t(y)][word] >>
                     shift) &
                    within;
                if (bits != 0)
                    drawn += drawTabled(grid, x, y, brick.Z0, bits);
            }
        return drawn;
    };

    // The workers each draw into a depth buffer of their own; the buffers are
    // then merged by keeping the larger key of each cell. Tabled points go
    // brick by brick, front to back, each worker taking the bricks of a band
    // of rows and skipping those hidden behind what it has drawn; otherwise
    // (or when the tables give no bounds) each worker takes a slab of X.
    const int32_t workers = PointCount > 0 ? std::min(workerCount(PointCount, 200000), sizeX) : 1;
    std::vector<DepthGrid> grids;
    m_depthKeys.resize(std::max<std::size_t>(m_depthKeys.size(), std::size_t(workers)));
    for (int32_t w = 0; w < workers; ++w)
        grids.emplace_back(shape, std::move(m_depthKeys[std::size_t(w)]));
    std::vector<int64_t> drawn(std::size_t(workers), 0);
    const bool culled =
        tabled && PointCount > 0 && SkipHidden &&
        m_brickOrder.arrange(
            TabledProjection{table1, table2, table3, halfWidth, halfHeight}, sizeX, sizeY, sizeZ,
            m_usedMasks,
            paintedWindow(shape, halfWidth, halfHeight, Width, Height, blockSize, HoleFix),
            workers);
    if (culled) {
        splitAcrossThreads(workers, workers, [&](int32_t part, int32_t, int32_t) {
            CoverTest cover(grids[std::size_t(part)]);
            std::array<Brick, 8> eighths;
            for (const Brick& brick : m_brickOrder.part(part)) {
                if (cover.hidden(brick))
                    continue;
                // A brick not hidden as a whole may be in part: its eighths
                // have smaller rectangles and depths.
                const int count = m_brickOrder.split(brick, eighths);
                for (int i = 0; i < count; ++i) {
                    const Brick& eighth = eighths[std::size_t(i)];
                    if (cover.hidden(eighth))
                        continue;
                    drawn[std::size_t(part)] += drawBrick(grids[std::size_t(part)], eighth);
                    cover.drawn(eighth);
                }
            }
        });
    } else {
        splitAcrossThreads(sizeX, workers, [&](int32_t part, int32_t FirstX, int32_t EndX) {
            drawn[std::size_t(part)] = drawSlab(grids[std::size_t(part)], FirstX, EndX);
        });
    }
    PointsDrawn = 0;
    for (int64_t count : drawn)
        PointsDrawn += count;
    DepthGrid& grid = grids[0];
    for (int32_t w = 1; w < workers; ++w)
        for (std::size_t i = 0; i < grid.Keys.size(); ++i)
            grid.Keys[i] = std::max(grid.Keys[i], grids[w].Keys[i]);

    // "Hole fix": every point also writes its key, one later in sequence, into
    // the cell to the left of its own. The best such copy arriving in a cell
    // is the copy of the best key of the cell to its right, so one pass from
    // left to right (reading each right neighbour before it changes) gives
    // the same cells as writing every copy.
    if (HoleFix) {
        for (int32_t row = 0; row <= Height; ++row) {
            for (int32_t column = 0; column <= Width; ++column) {
                const uint64_t right = grid.at(column + 1, row);
                if (right != 0) {
                    uint64_t& cell = grid.Keys[grid.index(column, row)];
                    cell = std::max(cell, right + kHoleFixStep);
                }
            }
        }
    }

    // Background, centre cross, then one block per occupied cell.
    PreviewImage image;
    image.Width = Width;
    image.Height = Height;
    image.Pixels.assign(std::size_t(Width) * std::size_t(Height),
                        packPixel(Palette[kBackgroundEntry]));
    const uint32_t cross = packPixel(kCrossColour);
    for (int32_t y = 0; y < Height; ++y)
        image.Pixels[std::size_t(y) * std::size_t(Width) + std::size_t(halfWidth)] = cross;
    std::fill_n(image.Pixels.begin() + std::ptrdiff_t(halfHeight) * Width, Width, cross);

    const bool lit = m_builtLighting != PreviewLighting::Off && PointCount > 0;
    const PointShader shader(*this, lit, tabled ? &table1 : nullptr);
    if (blockSize >= 1) {
        const int64_t m = blockSize;
        for (int32_t row = 0; row < grid.Rows; ++row) {
            const int64_t top = halfHeight + int64_t(row - halfHeight) * m;
            const int64_t y0 = std::max<int64_t>(top, 0);
            const int64_t y1 = std::min<int64_t>(top + m, Height);
            if (y0 >= y1)
                continue;
            for (int32_t column = 0; column <= Width; ++column) {
                const uint64_t key = grid.at(column, row);
                if (key == 0)
                    continue;
                const int64_t left = halfWidth + int64_t(column - halfWidth) * m;
                const int64_t x0 = std::max<int64_t>(left, 0);
                const int64_t x1 = std::min<int64_t>(left + m, Width);
                if (x0 >= x1)
                    continue;
                const KeyCell point = keyCell(key);
                const TRGB& entry = Palette[m_colours[cellIndex(point.X, point.Y, point.Z)]];
                const uint32_t colour =
                    packPixel(lit ? shadeColour(entry, shader.brightness(key)) : entry);
                for (int64_t y = y0; y < y1; ++y)
                    std::fill(image.Pixels.begin() + y * Width + x0,
                              image.Pixels.begin() + y * Width + x1, colour);
            }
        }
    }
    Target = std::move(image);
    for (int32_t w = 0; w < workers; ++w)
        m_depthKeys[std::size_t(w)] = std::move(grids[std::size_t(w)].Keys);
}
