/*
 * Draws all placed sections of a model into one preview image by a direct route: every used cell
 * becomes a point, the points go through a depth buffer, and the buffer is enlarged into blocks of
 * pixels. A first pass over the sections' corner cells fixes the centre and the zoom, which the
 * turn and the projection then rely on. Points keep the order of their sections and cells up to
 * the depth test, because that order decides between equal depths. Sections without a usable grid
 * are skipped in both passes.
 */
#include "ReferenceAllSections.h"

#include "PlaneRotation.h"
#include "VoxelSection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// A section that has cells to show: a grid, sizes of 1 or more within it.
bool drawable(const PlacedSection& Section) {
    // The null test must come first. Sizes above 0 allow the later division by them, and sizes
    // within the grid keep the cell loops inside it.
    const VoxelSection* grid = Section.Grid;
    return grid != nullptr && grid->Tailer.XSize > 0 && grid->Tailer.YSize > 0 &&
           grid->Tailer.ZSize > 0 && grid->Tailer.XSize <= grid->gridX() &&
           grid->Tailer.YSize <= grid->gridY() && grid->Tailer.ZSize <= grid->gridZ();
}

// The section's scale: a new section's (ResetTailer) when it is not a number
// above 0.
double scaleOf(const PlacedSection& Section) {
    // A scale that is not a number fails the first comparison and an infinite one the second, so
    // both take the fallback.
    if (Section.Scale > 0 && Section.Scale <= std::numeric_limits<float>::max())
        return Section.Scale;
    VoxelSection fresh;
    fresh.resetTailerRecord();
    return fresh.Tailer.Scale;
}

// Where cell (x, y, z) of the section stands in the model; a transform whose
// turn is all zero turns as the identity.
void placeCell(const PlacedSection& Section, int32_t X, int32_t Y, int32_t Z, double Out[3]) {
    const SectionTailer& tailer = Section.Grid->Tailer;
    const double size[3] = {double(tailer.XSize), double(tailer.YSize), double(tailer.ZSize)};
    const double scale = scaleOf(Section);
    // Three rows of four: the turn in columns 0 to 2, the shift in column 3. It is a copy, so the
    // identity can be written into it without touching the section.
    std::array<float, 12> matrix = Section.Matrix;
    bool zeroTurn = true;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (matrix[std::size_t(i * 4 + j)] != 0)
                zeroTurn = false;
    // An all-zero turn would put all cells on one point. Indexes 0, 5 and 10 are the diagonal.
    if (zeroTurn)
        for (int i = 0; i < 3; ++i)
            matrix[std::size_t(i * 5)] = 1;
    double u[3];
    u[0] = double(Section.MinBounds[0]) + X;
    u[1] = double(Section.MinBounds[1]) + Y;
    u[2] = double(Section.MinBounds[2]) + Z;
    for (int i = 0; i < 3; ++i) {
        const double m0 = matrix[std::size_t(i * 4 + 0)];
        const double m1 = matrix[std::size_t(i * 4 + 1)];
        const double m2 = matrix[std::size_t(i * 4 + 2)];
        const double m3 = matrix[std::size_t(i * 4 + 3)];
        // The shift is counted in cell widths of the bounds. With scale 0.5, m3 = 4 and bounds 10
        // wide over 10 cells, t is 2 and adds 1 to Out, as the scale is applied again there. The
        // turned part takes the scale once.
        const double t = m3 * (scale *
                               (double(Section.MaxBounds[std::size_t(i)]) -
                                double(Section.MinBounds[std::size_t(i)])) /
                               size[i]);
        const double rotated = m0 * u[0] + m1 * u[1] + m2 * u[2];
        Out[i] = scale * (rotated + t);
    }
}

// Columns and rows are 64 bits wide and may lie far outside the buffer; the range test comes when
// a point is written.
struct Point {
    int64_t Column = 0, Row = 0;
    float Depth = 0;
    int32_t Section = 0;
    uint8_t Colour = 0;
};

struct Pixel {
    // Needed because a depth of 0 is a valid depth and cannot mean empty.
    bool Used = false;
    float Depth = 0;
    int32_t Section = 0;
    uint8_t Colour = 0;
};

} // namespace

PreviewImage referenceAllSections(std::span<const PlacedSection> AllSections, int32_t Current,
                                  int32_t Width, int32_t Height, int32_t AngleX, int32_t AngleY,
                                  int32_t AngleZ, const ColourTable& Palette, double Magnification,
                                  bool HoleFix) {
    // Sections after the first 64 are neither measured nor drawn.
    const std::span<const PlacedSection> sections =
        AllSections.first(std::min<std::size_t>(AllSections.size(), 64));
    // Halves go to the even number in the default rounding mode, so 2.5 gives 2. At 0 no blocks
    // are drawn and only the background and the cross remain.
    const int32_t blockSize = std::max(0, int32_t(std::nearbyint(Magnification)));

    // The box around every section's corner cells, and the largest scale.
    const double huge = std::numeric_limits<double>::max();
    // Starting inside out lets low <= high tell later whether any finite corner was found.
    double low[3] = {huge, huge, huge}, high[3] = {-huge, -huge, -huge};
    double largestScale = 0;
    double anchor[3] = {0, 0, 0};
    for (const PlacedSection& section : sections) {
        if (!drawable(section))
            continue;
        // The strict comparison keeps the first of several sections with the same largest scale as
        // the anchor.
        if (scaleOf(section) > largestScale) {
            largestScale = scaleOf(section);
            placeCell(section, 0, 0, 0, anchor);
        }
        const SectionTailer& tailer = section.Grid->Tailer;
        // Placing a cell is linear in x, y and z plus a shift, so the eight corner cells bound all
        // the others. A size of 1 visits the same cell twice, which does no harm.
        for (int32_t x : {0, tailer.XSize - 1})
            for (int32_t y : {0, tailer.YSize - 1})
                for (int32_t z : {0, tailer.ZSize - 1}) {
                    double w[3];
                    placeCell(section, x, y, z, w);
                    if (!std::isfinite(w[0]) || !std::isfinite(w[1]) || !std::isfinite(w[2]))
                        continue;
                    for (int i = 0; i < 3; ++i) {
                        low[i] = std::min(low[i], w[i]);
                        high[i] = std::max(high[i], w[i]);
                    }
                }
    }
    double centre[3] = {0, 0, 0};
    double radius = 0;
    if (low[0] <= high[0]) {
        // Halving before adding keeps the sum of two large bounds from overflowing.
        for (int i = 0; i < 3; ++i)
            centre[i] = low[i] / 2 + high[i] / 2;
        radius = std::sqrt((high[0] - low[0]) * (high[0] - low[0]) +
                           (high[1] - low[1]) * (high[1] - low[1]) +
                           (high[2] - low[2]) * (high[2] - low[2])) /
                 2;
    }
    // Buffer cells per model unit: a largest scale of 0.5 gives 2, so neighbouring cells of that
    // section lie one buffer cell apart.
    double steps = largestScale > 0 ? 1 / largestScale : 1.0;
    // The room from the centre to the nearer edge, in blocks and less one for a margin. A 400 x
    // 300 image with blocks of 2 gives 150 / 2 - 1 = 74.
    double fit = double(std::min(Width, Height) / 2) / double(std::max(blockSize, 1)) - 1;
    if (fit < 1)
        fit = 1;
    // Only ever zooms out. Radius 50 at 2 steps needs 100, more than 74, so steps drops to 1.48.
    // The radius is half the box's diagonal, so the limit holds for every turn.
    if (radius > 0 && std::isfinite(radius) && radius * steps > fit)
        steps = fit / radius;
    // The centre a whole number of steps from the largest section's first cell.
    if (std::isfinite(anchor[0]) && std::isfinite(anchor[1]) && std::isfinite(anchor[2]))
        for (int i = 0; i < 3; ++i)
            centre[i] = anchor[i] + std::round((centre[i] - anchor[i]) * steps) / steps;

    // The turn: each unit vector through the three plane steps.
    const double sx = double(sinDeg(AngleX)), cx = double(cosDeg(AngleX));
    const double sy = double(sinDeg(AngleY)), cy = double(cosDeg(AngleY));
    const double sz = double(sinDeg(AngleZ)), cz = double(cosDeg(AngleZ));
    double view[3][3];
    for (int e = 0; e < 3; ++e) {
        double p[3] = {0, 0, 0};
        p[e] = 1;
        // The turns run in the planes of x and y, then y and z, then x and z, and each uses the
        // result of the one before, so their order matters. With all sines 0 and cosines 1, model
        // x becomes the column, z the row and y the depth.
        const double x1 = p[0] * sz + p[1] * cz;
        const double y1 = p[0] * cz - p[1] * sz;
        const double y2 = y1 * sx + p[2] * cx;
        const double z2 = y1 * cx - p[2] * sx;
        const double x3 = x1 * sy + z2 * cy;
        const double z3 = x1 * cy - z2 * sy;
        // Multiplying by steps here makes the projection give buffer cells directly, with the
        // depth in the same unit.
        view[0][e] = steps * x3;
        view[1][e] = steps * y2;
        view[2][e] = steps * z3;
    }

    // Every used cell as a point, in order.
    std::vector<Point> points;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const PlacedSection& section = sections[s];
        if (!drawable(section))
            continue;
        const SectionTailer& tailer = section.Grid->Tailer;
        for (int32_t z = 0; z < tailer.ZSize; ++z)
            for (int32_t y = 0; y < tailer.YSize; ++y)
                for (int32_t x = 0; x < tailer.XSize; ++x) {
                    const UnpackedCell voxel = section.Grid->getVoxel(x, y, z);
                    if (voxel.Used != 1)
                        continue;
                    double w[3];
                    placeCell(section, x, y, z, w);
                    const double d[3] = {w[0] - centre[0], w[1] - centre[1], w[2] - centre[2]};
                    double v[3];
                    for (int j = 0; j < 3; ++j)
                        v[j] = view[j][0] * d[0] + view[j][1] * d[1] + view[j][2] * d[2];
                    // Written as negated comparisons so that values that are not numbers are
                    // dropped too. The limit also keeps the conversion to int64_t below in range.
                    if (!(std::fabs(v[0]) <= 1e9) || !(std::fabs(v[1]) <= 1e9) ||
                        !std::isfinite(v[2]))
                        continue;
                    points.push_back(Point{int64_t(std::nearbyint(v[0])) + Width / 2,
                                           int64_t(std::nearbyint(v[1])) + Height / 2, float(v[2]),
                                           int32_t(s), voxel.Colour});
                }
    }

    // The depth test in order, cells 0..Width by 0..Height.
    std::vector<std::vector<Pixel>> buffer(std::size_t(Width) + 1,
                                           std::vector<Pixel>(std::size_t(Height) + 1));
    // Each write tests its own column, so a point just past the right edge can still fill the last
    // column through its hole-fix copy.
    auto write = [&](const Point& point, int64_t column) {
        if (column < 0 || column > Width || point.Row < 0 || point.Row > Height)
            return;
        Pixel& cell = buffer[std::size_t(column)][std::size_t(point.Row)];
        // The greater depth wins, and at equal depth the later point replaces the earlier one.
        if (cell.Used && point.Depth < cell.Depth)
            return;
        cell = Pixel{true, point.Depth, point.Section, point.Colour};
    };
    for (const Point& point : points) {
        // Rounding can leave gaps between turned cells. Points in columns 3 and 5 also fill 2 and
        // 4, at their own depth, so nearer points still cover the copies.
        write(point, point.Column);
        if (HoleFix)
            write(point, point.Column - 1);
    }

    // The background, the cross and a block per used cell.
    PreviewImage image;
    image.Width = Width;
    image.Height = Height;
    // Entry 256, after the 256 cell colours, is the background, so the palette needs at least 257
    // entries.
    image.Pixels.assign(std::size_t(Width) * std::size_t(Height), packPixel(Palette[256]));
    // The cross is drawn before the blocks, so the model covers it.
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x)
            if (x == Width / 2 || y == Height / 2)
                image.Pixels[std::size_t(y) * std::size_t(Width) + std::size_t(x)] =
                    packPixel(Rgb{98, 137, 224});
    const Rgb background = Palette[256];
    for (int32_t column = 0; column <= Width; ++column)
        for (int32_t row = 0; row <= Height; ++row) {
            const Pixel& cell = buffer[std::size_t(column)][std::size_t(row)];
            if (!cell.Used)
                continue;
            Rgb colour = Palette[cell.Colour];
            // Sections other than the current one are mixed half and half with the background,
            // rounding down: 201 over 100 gives 150.
            if (cell.Section != Current)
                colour = Rgb{uint8_t((colour.R + background.R) / 2),
                             uint8_t((colour.G + background.G) / 2),
                             uint8_t((colour.B + background.B) / 2)};
            for (int32_t a = 0; a < blockSize; ++a)
                for (int32_t b = 0; b < blockSize; ++b) {
                    // Blocks spread out from the image's middle. With width 400 and blocks of 3,
                    // column 203 starts at 200 + 3 * 3 = 209 and covers 209 to 211.
                    const int64_t px = Width / 2 + int64_t(column - Width / 2) * blockSize + a;
                    const int64_t py = Height / 2 + int64_t(row - Height / 2) * blockSize + b;
                    // The buffer has one column and row more than the image, and enlarged blocks
                    // can reach past its edges, so each pixel is tested.
                    if (px >= 0 && px < Width && py >= 0 && py < Height)
                        image.Pixels[std::size_t(py) * std::size_t(Width) + std::size_t(px)] =
                            packPixel(colour);
                }
        }
    return image;
}
