/*
 * Renders a section as square blocks from a list of points that are rotated and then depth tested.
 * The points have to be built with buildPoints before render, which otherwise does nothing.
 * Rotation changes the stored points, so a second render without a new build turns them further by
 * its angles. The depth buffer works at one record per unmagnified cell, and magnification comes
 * in only when the blocks are drawn.
 */
#include "ReferenceRenderer.h"

#include "PointSplatRenderer.h"
#include "VoxelSection.h"

#include <cmath>

namespace {
constexpr int32_t kInitialCapacity = 5000;
constexpr int32_t kCapacityGrowth = 100;

// Nearest whole number, halves to the even neighbour.
int64_t roundEven(long double Value) {
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int64_t>(std::nearbyint(Value));
}
} // namespace

ReferencePointSplatRenderer::ReferencePointSplatRenderer() {
    clearPoints();
}

void ReferencePointSplatRenderer::clearPoints() {
    Points.clear();
    Points.shrink_to_fit();
    Points.reserve(kInitialCapacity);
    Capacity = kInitialCapacity;
    PointCount = 0;
}

void ReferencePointSplatRenderer::fillPoints(const VoxelSection& Section) {
    for (int32_t z = 0; z < Section.Tailer.ZSize; ++z) {
        for (int32_t y = 0; y < Section.Tailer.YSize; ++y) {
            for (int32_t x = 0; x < Section.Tailer.XSize; ++x) {
                const UnpackedCell voxel = Section.getVoxel(x, y, z);
                // Only a value of exactly 1 counts as used here, not any value other than 0.
                if (voxel.Used != 1)
                    continue;
                // x runs fastest, and this order matters later: of points with equal depth the
                // last one in the list is seen.
                Points.push_back(T3DPoint{static_cast<long double>(x), static_cast<long double>(y),
                                          static_cast<long double>(z), voxel.Colour});
                ++PointCount;
                // Grows as soon as the list is full, not at the next append: point 5000 already
                // makes it 5100.
                if (PointCount == Capacity)
                    Capacity += kCapacityGrowth;
            }
        }
    }
    PointsBuilt = true;
}

void ReferencePointSplatRenderer::buildPoints(const VoxelSection& Section) {
    clearPoints();
    fillPoints(Section);
}

void ReferencePointSplatRenderer::rotatePoints(int32_t AngleX, int32_t AngleY, int32_t AngleZ) {
    for (int32_t i = 0; i < PointCount; ++i) {
        T3DPoint& p = Points[i];
        // Z, then X, then Y, each on the result of the one before. Rotations do not commute, so
        // another order gives another picture.
        rotatePair(p.X, p.Y, p.X, p.Y, AngleZ);
        rotatePair(p.Y, p.Z, p.Y, p.Z, AngleX);
        rotatePair(p.X, p.Z, p.X, p.Z, AngleY);
    }
}

void ReferencePointSplatRenderer::drawPoints(PreviewImage& Target, int32_t Width, int32_t Height,
                                             const ColourTable& Palette, bool HoleFix) {
    PreviewImage image;
    image.Width = std::max(Width, 0);
    image.Height = std::max(Height, 0);
    image.Pixels.assign(std::size_t(image.Width) * std::size_t(image.Height),
                        packPixel(Palette[256]));
    auto setPixel = [&](int64_t x, int64_t y, uint32_t colour) {
        // Blocks may reach over the edge of the image; those pixels are dropped here.
        if (x >= 0 && x < image.Width && y >= 0 && y < image.Height)
            image.Pixels[std::size_t(y) * std::size_t(image.Width) + std::size_t(x)] = colour;
    };
    // The cross goes in before the cells, so they cover it.
    const int32_t halfWidth = Width / 2;
    const int32_t halfHeight = Height / 2;
    const uint32_t cross = packPixel(Rgb{98, 137, 224});
    for (int32_t y = 0; y < Height; ++y)
        setPixel(halfWidth, y, cross);
    for (int32_t x = 0; x < Width; ++x)
        setPixel(x, halfHeight, cross);

    // One column and one row more than the image, because writeCell accepts cx = Width and cy =
    // Height.
    DepthBuffer.assign(std::size_t(std::max(Width + 1, 0)),
                       std::vector<T3DPixel>(std::size_t(std::max(Height + 1, 0))));
    // Starts inside out, so that with a positive size and no cell written the drawing loops do not
    // run.
    int64_t minX = Width, minY = Height, maxX = 0, maxY = 0;
    auto writeCell = [&](const T3DPoint& p, long double cellX) {
        const int64_t cx = roundEven(cellX) + halfWidth;
        const int64_t cy = roundEven(p.Y) + halfHeight;
        if (cx < 0 || cx > Width || cy < 0 || cy > Height)
            return;
        T3DPixel& cell = DepthBuffer[cx][cy];
        // A fresh record has depth 0, so without the test of Used a first point with negative Z
        // would be lost.
        if (p.Z >= cell.Z || !cell.Used) {
            minX = std::min(minX, cx);
            minY = std::min(minY, cy);
            maxX = std::max(maxX, cx);
            maxY = std::max(maxY, cy);
            // The unrounded position is kept, and it is rounded again before magnifying.
            cell.X = cellX;
            cell.Y = p.Y;
            cell.Z = p.Z;
            cell.Value = p.Value;
            cell.Used = true;
        }
    };
    for (int32_t i = 0; i < PointCount; ++i) {
        writeCell(Points[i], Points[i].X);
        // The copy one to the left has the same depth as its point and goes through the same test,
        // so it can replace an earlier point there.
        if (HoleFix)
            writeCell(Points[i], Points[i].X - 1);
    }

    // Blocks have whole sizes: a magnification of 2.5 rounds to 2. With m = 2 and half width 100,
    // a cell at X = 3 fills columns 106 and 107.
    const int64_t m = roundEven(Magnification);
    for (int64_t cx = minX; cx <= maxX; ++cx) {
        for (int64_t cy = minY; cy <= maxY; ++cy) {
            const T3DPixel& cell = DepthBuffer[cx][cy];
            if (!cell.Used)
                continue;
            const uint32_t colour = packPixel(Palette[cell.Value]);
            for (int64_t a = 0; a < m; ++a)
                for (int64_t b = 0; b < m; ++b)
                    setPixel(halfWidth + roundEven(cell.X) * m + a,
                             halfHeight + roundEven(cell.Y) * m + b, colour);
        }
    }
    // An empty size leaves Target as it was.
    if (image.Width > 0 && image.Height > 0)
        Target = std::move(image);
}

void ReferencePointSplatRenderer::render(PreviewImage& Target, int32_t Width, int32_t Height,
                                         const VoxelSection* Section, int32_t AngleX,
                                         int32_t AngleY, int32_t AngleZ, const ColourTable& Palette,
                                         bool HoleFix) {
    if (Section == nullptr || !PointsBuilt)
        return;
    rotatePoints(AngleX, AngleY, AngleZ);
    drawPoints(Target, Width, Height, Palette, HoleFix);
}
