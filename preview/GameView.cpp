#include "GameView.h"

#include "ColumnMask.h"
#include "PreviewLighting.h"
#include "ThreadSplit.h"
#include "VoxelSection.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double kLargestOffset = 1e9;

bool onPicture(double Column, double Row) {
    return std::fabs(Column) <= kLargestOffset && std::fabs(Row) <= kLargestOffset;
}

} // namespace

bool drawableSection(const PlacedSection& Section) {
    return placementOf(Section).Size[0] > 0;
}

GameFrame gameFrame(std::span<const GameSection> Sections, int32_t Magnification) {
    Sections = Sections.first(std::min(Sections.size(), kMaxShownSections));
    const std::array<double, 3> light = gameLight();
    const double lightSlope = std::hypot(light[0], light[1]) / light[2];
    double radius = 0, height = 0, shadowRadius = 0;
    for (const GameSection& section : Sections) {
        const SectionPlacement p = placementOf(section.Placed);
        if (p.Size[0] == 0)
            continue;
        for (int corner = 0; corner < 8; ++corner) {
            const std::array<double, 3> w =
                p.place((corner & 1) ? p.Size[0] : 0, (corner & 2) ? p.Size[1] : 0,
                        (corner & 4) ? p.Size[2] : 0);
            const double r = std::hypot(w[0], w[1]);
            if (!std::isfinite(r) || !std::isfinite(w[2]))
                continue;
            radius = std::max(radius, r);
            height = std::max(height, std::fabs(w[2]));
            shadowRadius = std::max(shadowRadius, r + std::fabs(w[2]) * lightSlope);
        }
    }
    GameFrame frame;
    frame.PixelsPerUnit =
        kPixelsPerModelUnit * std::clamp(Magnification, 1, kMaxGameMagnification);
    const double sinP = cameraPitchSin(), cosP = cameraPitchCos();
    const double halfWidth = frame.PixelsPerUnit * std::max(radius, shadowRadius);
    const double halfHeight =
        frame.PixelsPerUnit * std::max(radius * sinP + height * cosP, shadowRadius * sinP);
    const auto side = [](double Half) {
        const double whole = std::ceil(Half) + 1;
        const double limit = kMaxGameFrameSide / 2;
        return int32_t(2 * (std::isfinite(whole) ? std::min(whole, limit) : limit));
    };
    frame.Width = side(halfWidth);
    frame.Height = side(halfHeight);
    return frame;
}

namespace {

struct CoveredRange {
    int32_t First = 0;
    int32_t End = 0;
};

// The first pixel whose centre lies at or after Edge, the origin at the
// start of pixel Middle, within 0..Size. Within +-2^50 the ceiling is taken
// on integers (exact there, and free of the library call).
inline int32_t pixelBound(double Edge, int32_t Middle, int32_t Size) {
    const double e = Edge - 0.5;
    if (e > -0x1p50 && e < 0x1p50) {
        int64_t pixel = int64_t(e);
        if (double(pixel) < e)
            ++pixel;
        return int32_t(std::clamp<int64_t>(pixel + Middle, 0, Size));
    }
    return int32_t(std::clamp(std::ceil(e) + double(Middle), 0.0, double(Size)));
}

// The pixels of one axis whose centres lie in [V + Low, V + High).
inline CoveredRange boxRange(double V, double Low, double High, int32_t Middle, int32_t Size) {
    return {pixelBound(V + Low, Middle, Size), pixelBound(V + High, Middle, Size)};
}

// The columns of Box whose centres Cube covers in the row DY below v: those
// between the first and the last covered one (each bound of the cube is a
// half-plane, so the covered centres of a row lie side by side).
// ProjectedCube::covers as one range a bound: From_k <= a_k . (p - v) <=
// To_k, the ends the tie rule leaves out moved in to the next double.
struct CubeRanges {
    std::array<std::array<double, 2>, 3> Across{};
    std::array<double, 3> From{};
    std::array<double, 3> To{};
};
CubeRanges rangesOf(const ProjectedCube& Cube) {
    CubeRanges ranges;
    constexpr double kEndless = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < 3; ++k) {
        ranges.Across[k] = Cube.Across[k];
        ranges.From[k] =
            Cube.LowestIn[k] ? Cube.Lowest[k] : std::nextafter(Cube.Lowest[k], kEndless);
        ranges.To[k] =
            Cube.HighestIn[k] ? Cube.Highest[k] : std::nextafter(Cube.Highest[k], -kEndless);
    }
    return ranges;
}

inline CoveredRange coveredColumns(const CubeRanges& Cube, double V0, double DY,
                                   CoveredRange Box, int32_t Middle) {
    // The row's terms taken once, then for each centre as ProjectedCube::covers.
    const std::array<double, 3> row{Cube.Across[0][1] * DY, Cube.Across[1][1] * DY,
                                    Cube.Across[2][1] * DY};
    const auto covered = [&](int32_t C) {
        const double dx = (double(C) + 0.5 - double(Middle)) - V0;
        bool inside = true;
        for (std::size_t k = 0; k < 3; ++k) {
            const double along = Cube.Across[k][0] * dx + row[k];
            inside = inside & (along >= Cube.From[k]) & (along <= Cube.To[k]);
        }
        return inside;
    };
    while (Box.First < Box.End && !covered(Box.First))
        ++Box.First;
    while (Box.End - 1 > Box.First && !covered(Box.End - 1))
        --Box.End;
    return Box;
}

// The sides of a section's cells that face the camera and the light.
//
// A cell whose neighbours on every side towards the camera are used, seen
// (drawn cells themselves) and not of colour 0 never shows: each pixel
// centre its cube covers, the one of those neighbours across the side the
// centre's ray enters by covers too (the sides towards the camera make up
// the cube's picture, the top-left rule gives a centre on the line between
// two of them to one), nearer; so the nearest drawn cell along the ray is
// another. The same holds of the shadow along the light. Sign[k] is +1
// when the cell's +k side faces them, -1 when its -k side does, 0 when the
// sides along k are edge-on. Culling is off (Cull false) where a side is
// all but edge-on or the section's turn is not a rotation, where the
// neighbour across a side facing the camera need not lie nearer, and where
// a cell spans less than kCullFromPixels pixels: there the masks and the
// neighbours' colours read to cull a cell cost more than drawing it.
constexpr double kCullFromPixels = 2;
struct HiddenSides {
    bool Cull = false;
    std::array<int, 3> Camera{};
    std::array<int, 3> Light{};
};

HiddenSides hiddenSides(const SectionPlacement& P, const GameCamera& Camera, int32_t Facing) {
    HiddenSides sides;
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            double dot = 0;
            for (std::size_t k = 0; k < 3; ++k)
                dot += P.Rotation[k][i] * P.Rotation[k][j];
            if (!(std::fabs(dot - (i == j ? 1.0 : 0.0)) < 1e-6))
                return sides;
        }
    const std::array<double, 3> light = sectionLight(P.Rotation, Facing);
    const double depthScale = std::hypot(Camera.Unit[2][0], Camera.Unit[2][1], Camera.Unit[2][2]);
    const auto sign = [](double Value, double Least, int& Side) {
        Side = Value > 0 ? 1 : Value < 0 ? -1 : 0;
        return Value == 0 || std::fabs(Value) > Least;
    };
    bool clear = light != std::array<double, 3>{};
    for (std::size_t k = 0; k < 3; ++k) {
        const double depth = Camera.Unit[2][0] * P.Rotation[0][k] +
                             Camera.Unit[2][1] * P.Rotation[1][k] +
                             Camera.Unit[2][2] * P.Rotation[2][k];
        clear = sign(depth, 1e-9 * depthScale, sides.Camera[k]) && clear;
        clear = sign(light[k], 1e-9, sides.Light[k]) && clear;
    }
    sides.Cull = clear && std::isfinite(depthScale) && depthScale * P.Scale >= kCullFromPixels;
    return sides;
}

} // namespace

struct GameView::Frame {
    GameFrame Size;
    GameCamera Camera;
    const ColourTable* Palette = nullptr;
    GameLook Look;
    // The unit's and the shadow's cube of each section as ranges, by the
    // section's place among the sections drawn (from First).
    const SectionDraw* First = nullptr;
    std::vector<std::array<CubeRanges, 2>> Ranges;
    std::vector<HiddenSides> Sides;
    const std::array<CubeRanges, 2>& cubesOf(const SectionDraw& S) const {
        return Ranges[std::size_t(&S - First)];
    }
    const HiddenSides& sidesOf(const SectionDraw& S) const {
        return Sides[std::size_t(&S - First)];
    }
};

void GameView::Worker::clear(std::size_t Pixels) {
    Depth.resize(Pixels); // read only where Colour is set
    Colour.assign(Pixels, 0);
    Shadow.assign(Pixels, 0);
    CellsDrawn = 0;
}

uint32_t GameView::Worker::shadeOf(const ColourTable& Palette, const SectionDraw& S,
                                   uint8_t ColourIndex, uint8_t Normal) {
    const std::size_t key = std::size_t(Normal) * 256 + ColourIndex;
    if (ShadeStamps[key] != Stamp) {
        ShadeStamps[key] = Stamp;
        Shades[key] = packPixel(shadeColour(Palette[ColourIndex], S.Brightness[Normal]));
    }
    return Shades[key];
}

void GameView::Worker::startSection() {
    if (++Stamp == 0) { // the shades of every earlier section are stale
        std::fill(ShadeStamps.begin(), ShadeStamps.end(), 0u);
        Stamp = 1;
    }
}

namespace {

// One cell of section S placed, its cube drawn when Unit and its shadow
// marked when Shadow (and the look has a shadow); a cell of colour 0 does
// neither. W is the part's Worker, F the Frame.
template <class Part, class Frame, class Section>
void drawParts(Part& W, const Frame& F, const Section& S, const std::array<double, 3>& Column,
               int32_t Z, std::size_t Index, bool Unit, bool Shadow) {
    const SectionPlacement& p = S.Place;
    const std::array<double, 3>& term = S.ZTerms[std::size_t(Z)];
    const std::array<double, 3> w{p.Scale * ((Column[0] + term[0]) + p.Translation[0]),
                                  p.Scale * ((Column[1] + term[1]) + p.Translation[1]),
                                  p.Scale * ((Column[2] + term[2]) + p.Translation[2])};
    const uint32_t cell = S.Grid->Data[Index];
    const uint8_t colour = uint8_t(cell >> 8);
    ++W.CellsDrawn;
    if (colour == 0)
        return;
    const int32_t width = F.Size.Width, height = F.Size.Height;
    const int32_t middleX = width / 2, middleY = height / 2;
    const GameCamera& camera = F.Camera;
    if (Shadow && F.Look.Shadow) {
        const double s0 = mapRow(camera.Shadow[0], w);
        const double s1 = mapRow(camera.Shadow[1], w);
        if (onPicture(s0, s1)) {
            const CubeRanges& cube = F.cubesOf(S)[1];
            const ProjectedCube& box = S.Cubes.Shadow;
            const CoveredRange cols = boxRange(s0, box.Low[0], box.High[0], middleX, width);
            const CoveredRange rows = boxRange(s1, box.Low[1], box.High[1], middleY, height);
            for (int32_t r = rows.First; r < rows.End && cols.First < cols.End; ++r) {
                const double dy = (double(r) + 0.5 - double(middleY)) - s1;
                const CoveredRange span = coveredColumns(cube, s0, dy, cols, middleX);
                if (span.First < span.End)
                    std::memset(W.Shadow.data() + std::ptrdiff_t(r) * width + span.First, 1,
                                std::size_t(span.End - span.First));
            }
        }
    }
    const double v0 = mapRow(camera.Unit[0], w);
    const double v1 = mapRow(camera.Unit[1], w);
    const double depth = mapRow(camera.Unit[2], w) + S.Cubes.CentreDepth;
    if (!Unit || !onPicture(v0, v1) || !std::isfinite(depth))
        return;
    const CubeRanges& cube = F.cubesOf(S)[0];
    const ProjectedCube& box = S.Cubes.Unit;
    const CoveredRange cols = boxRange(v0, box.Low[0], box.High[0], middleX, width);
    const CoveredRange rows = boxRange(v1, box.Low[1], box.High[1], middleY, height);
    if (cols.First >= cols.End || rows.First >= rows.End)
        return;
    const uint32_t shade =
        W.shadeOf(*F.Palette, S, colour, S.Normals ? S.Normals[Index] : uint8_t(cell));
    for (int32_t r = rows.First; r < rows.End; ++r) {
        const double dy = (double(r) + 0.5 - double(middleY)) - v1;
        const CoveredRange span = coveredColumns(cube, v0, dy, cols, middleX);
        double* depths = W.Depth.data() + std::ptrdiff_t(r) * width;
        uint32_t* colours = W.Colour.data() + std::ptrdiff_t(r) * width;
        for (int32_t c = span.First; c < span.End; ++c) {
            const bool nearer = colours[c] == 0 || depth >= depths[c];
            depths[c] = nearer ? depth : depths[c];
            colours[c] = nearer ? shade : colours[c];
        }
    }
}

// The used masks of a section's columns within its sizes, and the seen
// cells among them (used, with a neighbour free).
struct ColumnMasks {
    const std::vector<ColumnMask>& Masks;
    int32_t GridY = 0;
    std::array<int32_t, 3> Size{};
    ColumnMask Inside{};

    ColumnMask used(int32_t X, int32_t Y) const {
        if (X < 0 || Y < 0 || X >= Size[0] || Y >= Size[1])
            return {};
        const ColumnMask& m = Masks[std::size_t(X) * std::size_t(GridY) + std::size_t(Y)];
        return {m[0] & Inside[0], m[1] & Inside[1], m[2] & Inside[2], m[3] & Inside[3]};
    }
    ColumnMask seen(int32_t X, int32_t Y) const {
        const ColumnMask u = used(X, Y), above = shiftDown(u, 1), below = shiftUp(u, 1);
        const ColumnMask l = used(X - 1, Y), r = used(X + 1, Y);
        const ColumnMask f = used(X, Y - 1), b = used(X, Y + 1);
        ColumnMask out{};
        for (std::size_t i = 0; i < 4; ++i)
            out[i] = u[i] & ~(above[i] & below[i] & l[i] & r[i] & f[i] & b[i]);
        return out;
    }
};

ColumnMask both(const ColumnMask& A, const ColumnMask& B) {
    return {A[0] & B[0], A[1] & B[1], A[2] & B[2], A[3] & B[3]};
}

// The seen cells of column (X, Y) that may show on the sides Side (as
// HiddenSides::Camera or Light): all but those whose neighbours on those
// sides are all seen and not of colour 0.
ColumnMask mayShow(const ColumnMasks& M, const VoxelSection& Grid, int32_t X, int32_t Y,
                   const ColumnMask& Seen, const std::array<int, 3>& Side) {
    ColumnMask hidden = Seen;
    if (Side[0] != 0)
        hidden = both(hidden, M.seen(X + Side[0], Y));
    if (Side[1] != 0)
        hidden = both(hidden, M.seen(X, Y + Side[1]));
    if (Side[2] != 0)
        hidden = both(hidden, Side[2] > 0 ? shiftDown(Seen, 1) : shiftUp(Seen, 1));
    ColumnMask show = Seen;
    for (std::size_t word = 0; word < 4; ++word)
        for (uint64_t bits = hidden[word]; bits != 0; bits &= bits - 1) {
            const int32_t z = int32_t(word * 64) + std::countr_zero(bits);
            const auto colour = [&](int32_t DX, int32_t DY, int32_t DZ) {
                return (Grid.cell(X + DX, Y + DY, z + DZ) >> 8) & 0xFF;
            };
            if ((Side[0] == 0 || colour(Side[0], 0, 0) != 0) &&
                (Side[1] == 0 || colour(0, Side[1], 0) != 0) &&
                (Side[2] == 0 || colour(0, 0, Side[2]) != 0))
                show[word] &= ~(uint64_t{1} << (z & 63));
        }
    return show;
}

} // namespace

void GameView::Worker::drawCell(const Frame& F, const SectionDraw& S,
                                const std::array<double, 3>& Column, int32_t Z, std::size_t Index) {
    drawParts(*this, F, S, Column, Z, Index, true, true);
}

void GameView::Worker::drawColumns(const Frame& F, const SectionDraw& S, int32_t First,
                                   int32_t End) {
    startSection();
    const SectionPlacement& p = S.Place;
    const VoxelSection& grid = *S.Grid;
    const ColumnMasks masks{*S.Masks, grid.gridY(), p.Size, lowBits(p.Size[2])};
    const HiddenSides& sides = F.sidesOf(S);
    for (int32_t x = First; x < End; ++x) {
        const double u0 = p.Min[0] + x;
        for (int32_t y = 0; y < p.Size[1]; ++y) {
            const ColumnMask seen = masks.seen(x, y);
            if (isZero(seen))
                continue;
            const ColumnMask unit = sides.Cull ? mayShow(masks, grid, x, y, seen, sides.Camera) : seen;
            const ColumnMask shadow = !F.Look.Shadow ? ColumnMask{}
                                      : sides.Cull   ? mayShow(masks, grid, x, y, seen, sides.Light)
                                                     : seen;
            const double u1 = p.Min[1] + y;
            std::array<double, 3> column{};
            for (std::size_t i = 0; i < 3; ++i)
                column[i] = p.Rotation[i][0] * u0 + p.Rotation[i][1] * u1;
            const std::size_t first = grid.cellIndex(x, y, 0);
            for (std::size_t word = 0; word < 4; ++word)
                for (uint64_t bits = unit[word] | shadow[word]; bits != 0; bits &= bits - 1) {
                    const int32_t z = int32_t(word * 64) + std::countr_zero(bits);
                    const uint64_t bit = uint64_t{1} << (z & 63);
                    const std::size_t index = first + std::size_t(z);
                    if ((unit[word] & shadow[word] & bit) != 0)
                        drawCell(F, S, column, z, index);
                    else
                        drawParts(*this, F, S, column, z, index, (unit[word] & bit) != 0,
                                  (shadow[word] & bit) != 0);
                }
        }
    }
}

// The section's terms that hold for all its cells; Grid stays nullptr when
// it has none to draw.
void GameView::prepareSection(const Frame& F, const GameSection& Section, SectionDraw& S) {
    S.Place = placementOf(Section.Placed);
    const SectionPlacement& p = S.Place;
    S.Grid = p.Size[0] > 0 ? Section.Placed.Grid : nullptr;
    if (S.Grid == nullptr)
        return;
    S.Masks = &S.Grid->usedMasks();
    S.Normals = Section.Normals;
    S.Cubes = sectionCubes(p, F.Camera);
    const std::span<const NormalVector> table = normalTableFor(F.Look.NormalsType);
    const std::array<double, 3> light = sectionLight(p.Rotation, F.Look.Facing);
    for (std::size_t n = 0; n < S.Brightness.size(); ++n)
        S.Brightness[n] = gameBrightness(light, table, uint8_t(n));
    S.ZTerms.resize(std::size_t(p.Size[2]));
    for (int32_t z = 0; z < p.Size[2]; ++z)
        for (std::size_t i = 0; i < 3; ++i)
            S.ZTerms[std::size_t(z)][i] = p.Rotation[i][2] * (p.Min[2] + z);
}

// The pixels of rows [First, End): of the workers that drew a pixel, the
// last at the largest depth (its cells come later in the drawing order, so
// it wins a tie as it would drawn in order); else the shadow of any of them.
void GameView::mergeRows(int32_t Workers, int32_t Width, int32_t First, int32_t End,
                         PreviewImage& Target) const {
    const std::size_t begin = std::size_t(First) * std::size_t(Width);
    const std::size_t end = std::size_t(End) * std::size_t(Width);
    for (std::size_t i = begin; i < end; ++i) {
        uint32_t colour = 0;
        double depth = 0;
        uint8_t shadow = 0;
        for (int32_t k = 0; k < Workers; ++k) {
            const Worker& worker = m_workers[std::size_t(k)];
            const uint32_t drawn = worker.Colour[i];
            if (drawn != 0 && (colour == 0 || worker.Depth[i] >= depth)) {
                colour = drawn;
                depth = worker.Depth[i];
            }
            shadow |= worker.Shadow[i];
        }
        Target.Pixels[i] = colour != 0 ? colour : shadow != 0 ? kShadowPixel : 0;
    }
}

void GameView::render(PreviewImage& Target, std::span<const GameSection> Sections,
                      const ColourTable& Palette, const GameLook& Look) {
    Sections = Sections.first(std::min(Sections.size(), kMaxShownSections));
    Frame frame;
    frame.Size = gameFrame(Sections, Look.Magnification);
    frame.Look = Look;
    frame.Look.Facing = wrappedFacing(Look.Facing);
    frame.Camera = gameCamera(frame.Look.Facing, frame.Size.PixelsPerUnit);
    frame.Palette = &Palette;
    m_sections.resize(Sections.size());
    frame.First = m_sections.data();
    frame.Ranges.resize(Sections.size());
    frame.Sides.resize(Sections.size());
    int32_t columns = 0;
    int64_t cells = 0;
    for (std::size_t s = 0; s < Sections.size(); ++s) {
        SectionDraw& section = m_sections[s];
        prepareSection(frame, Sections[s], section);
        frame.Ranges[s] = {rangesOf(section.Cubes.Unit), rangesOf(section.Cubes.Shadow)};
        frame.Sides[s] = hiddenSides(section.Place, frame.Camera, frame.Look.Facing);
        section.FirstColumn = columns;
        if (section.Grid == nullptr)
            continue;
        columns += section.Place.Size[0];
        cells += int64_t(section.Place.Size[0]) * section.Place.Size[1] * section.Place.Size[2];
    }
    const int32_t parts =
        Parts > 0 ? Parts : threadsFor(cells, std::max<int64_t>(CellsPerThread, 1));
    const int32_t workers = std::max(1, std::min(parts, columns));
    if (m_workers.size() < std::size_t(workers))
        m_workers.resize(std::size_t(workers));
    const std::size_t pixels = std::size_t(frame.Size.Width) * std::size_t(frame.Size.Height);
    splitAcrossThreads(columns, workers, [&](int32_t Part, int32_t First, int32_t End) {
        Worker& worker = m_workers[std::size_t(Part)];
        worker.clear(pixels);
        for (std::size_t s = 0; s < Sections.size(); ++s) {
            const SectionDraw& section = m_sections[s];
            const int32_t first = std::max(First - section.FirstColumn, 0);
            const int32_t end = section.Grid == nullptr
                                    ? 0
                                    : std::min(End - section.FirstColumn, section.Place.Size[0]);
            if (first < end)
                worker.drawColumns(frame, section, first, end);
        }
    });
    Target.Width = frame.Size.Width;
    Target.Height = frame.Size.Height;
    Target.Pixels.resize(pixels);
    CellsDrawn = 0;
    for (int32_t k = 0; k < workers; ++k)
        CellsDrawn += m_workers[std::size_t(k)].CellsDrawn;
    splitAcrossThreads(frame.Size.Height, workers, [&](int32_t, int32_t First, int32_t End) {
        mergeRows(workers, frame.Size.Width, First, End, Target);
    });
}

PreviewImage gameSheet(GameView& View, std::span<const GameSection> Sections,
                       const ColourTable& Palette, GameLook Look) {
    PreviewImage sheet;
    PreviewImage frame;
    for (int32_t facing = 0; facing < kGameFacings; ++facing) {
        Look.Facing = facing;
        View.render(frame, Sections, Palette, Look);
        if (facing == 0) {
            sheet.Width = frame.Width * kGameFacings;
            sheet.Height = frame.Height;
            sheet.Pixels.assign(std::size_t(sheet.Width) * std::size_t(sheet.Height), 0);
        }
        for (int32_t y = 0; y < frame.Height; ++y)
            std::copy_n(frame.Pixels.begin() + std::ptrdiff_t(y) * frame.Width, frame.Width,
                        sheet.Pixels.begin() + std::ptrdiff_t(y) * sheet.Width +
                            std::ptrdiff_t(facing) * frame.Width);
    }
    return sheet;
}

PreviewImage framedOver(const PreviewImage& Frame, int32_t Width, int32_t Height,
                        const Rgb& Background) {
    PreviewImage picture;
    picture.Width = std::max(Width, 0);
    picture.Height = std::max(Height, 0);
    picture.Pixels.assign(std::size_t(picture.Width) * std::size_t(picture.Height),
                          packPixel(Background));
    frameOnto(Frame, picture);
    return picture;
}

void frameOnto(const PreviewImage& Frame, PreviewImage& Picture) {
    const int32_t left = Picture.Width / 2 - Frame.Width / 2;
    const int32_t top = Picture.Height / 2 - Frame.Height / 2;
    const auto blend = [](uint32_t Channel, uint32_t Under, uint32_t Alpha) {
        return (Channel * Alpha + Under * (255 - Alpha) + 127) / 255;
    };
    for (int32_t y = std::max(0, -top); y < Frame.Height && y + top < Picture.Height; ++y)
        for (int32_t x = std::max(0, -left); x < Frame.Width && x + left < Picture.Width; ++x) {
            const uint32_t pixel = Frame.pixel(x, y);
            const uint32_t alpha = pixel >> 24;
            uint32_t& under =
                Picture.Pixels[std::size_t(y + top) * std::size_t(Picture.Width) +
                               std::size_t(x + left)];
            const Rgb colour{uint8_t(blend((pixel >> 16) & 0xFF, (under >> 16) & 0xFF, alpha)),
                             uint8_t(blend((pixel >> 8) & 0xFF, (under >> 8) & 0xFF, alpha)),
                             uint8_t(blend(pixel & 0xFF, under & 0xFF, alpha))};
            under = packPixel(colour);
        }
}
