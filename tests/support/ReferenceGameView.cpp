#include "ReferenceGameView.h"

#include "PreviewLighting.h"
#include "VoxelSection.h"

#include <cmath>
#include <vector>

namespace {

struct Pixel {
    bool Drawn = false;
    double Depth = 0;
    uint32_t Colour = 0;
    bool Shadow = false;
};

bool usedAt(const VoxelSection& Grid, const SectionPlacement& P, int32_t X, int32_t Y, int32_t Z) {
    if (X < 0 || Y < 0 || Z < 0 || X >= P.Size[0] || Y >= P.Size[1] || Z >= P.Size[2])
        return false;
    return Grid.getVoxel(X, Y, Z).Used != 0;
}

bool seen(const VoxelSection& Grid, const SectionPlacement& P, int32_t X, int32_t Y, int32_t Z) {
    return !usedAt(Grid, P, X - 1, Y, Z) || !usedAt(Grid, P, X + 1, Y, Z) ||
           !usedAt(Grid, P, X, Y - 1, Z) || !usedAt(Grid, P, X, Y + 1, Z) ||
           !usedAt(Grid, P, X, Y, Z - 1) || !usedAt(Grid, P, X, Y, Z + 1);
}

} // namespace

PreviewImage referenceGameView(std::span<const GameSection> Sections, const ColourTable& Palette,
                               const GameLook& Look) {
    if (Sections.size() > kMaxShownSections)
        Sections = Sections.first(kMaxShownSections);
    const GameFrame frame = gameFrame(Sections, Look.Magnification);
    const int32_t facing = wrappedFacing(Look.Facing);
    const GameCamera camera = gameCamera(facing, frame.PixelsPerUnit);
    const int32_t width = frame.Width, height = frame.Height;
    std::vector<Pixel> pixels(std::size_t(width) * std::size_t(height));
    const std::span<const NormalVector> table = normalTableFor(Look.NormalsType);

    for (const GameSection& section : Sections) {
        const SectionPlacement p = placementOf(section.Placed);
        if (p.Size[0] == 0)
            continue;
        const VoxelSection& grid = *section.Placed.Grid;
        const CellCovers covers = cellCovers(p, camera);
        for (int32_t x = 0; x < p.Size[0]; ++x)
            for (int32_t y = 0; y < p.Size[1]; ++y)
                for (int32_t z = 0; z < p.Size[2]; ++z) {
                    const UnpackedCell voxel = grid.getVoxel(x, y, z);
                    if (voxel.Used == 0 || !seen(grid, p, x, y, z))
                        continue;
                    const std::array<double, 3> w = p.place(x, y, z);
                    if (Look.Shadow && w[2] >= 0) {
                        const double column = mapRow(camera.Shadow[0], w);
                        const double row = mapRow(camera.Shadow[1], w);
                        if (std::fabs(column) <= 1e9 && std::fabs(row) <= 1e9) {
                            const CoveredRange cols =
                                coveredRange(column, covers.Shadow.Low[0], covers.Shadow.High[0],
                                             width / 2, width);
                            const CoveredRange rows =
                                coveredRange(row, covers.Shadow.Low[1], covers.Shadow.High[1],
                                             height / 2, height);
                            for (int32_t r = rows.First; r < rows.End; ++r)
                                for (int32_t c = cols.First; c < cols.End; ++c)
                                    pixels[std::size_t(r) * std::size_t(width) + std::size_t(c)]
                                        .Shadow = true;
                        }
                    }
                    if (voxel.Colour == 0)
                        continue;
                    const double column = mapRow(camera.Unit[0], w);
                    const double row = mapRow(camera.Unit[1], w);
                    const double depth = mapRow(camera.Unit[2], w);
                    if (!(std::fabs(column) <= 1e9 && std::fabs(row) <= 1e9) ||
                        !std::isfinite(depth))
                        continue;
                    const uint8_t normal =
                        section.Normals ? section.Normals[grid.cellIndex(x, y, z)] : voxel.Normal;
                    const double brightness =
                        normal < table.size() ? gameBrightness(p.Rotation, facing, table[normal].X,
                                                               table[normal].Y, table[normal].Z)
                                              : kGameAmbient;
                    const uint32_t colour =
                        packPixel(shadeColour(Palette[voxel.Colour], brightness));
                    const CoveredRange cols = coveredRange(column, covers.Unit.Low[0],
                                                           covers.Unit.High[0], width / 2, width);
                    const CoveredRange rows = coveredRange(row, covers.Unit.Low[1],
                                                           covers.Unit.High[1], height / 2, height);
                    for (int32_t r = rows.First; r < rows.End; ++r)
                        for (int32_t c = cols.First; c < cols.End; ++c) {
                            Pixel& pixel =
                                pixels[std::size_t(r) * std::size_t(width) + std::size_t(c)];
                            if (!pixel.Drawn || depth >= pixel.Depth) {
                                pixel.Drawn = true;
                                pixel.Depth = depth;
                                pixel.Colour = colour;
                            }
                        }
                }
    }
    PreviewImage picture;
    picture.Width = width;
    picture.Height = height;
    for (const Pixel& pixel : pixels)
        picture.Pixels.push_back(pixel.Drawn ? pixel.Colour : pixel.Shadow ? kShadowPixel : 0);
    return picture;
}
