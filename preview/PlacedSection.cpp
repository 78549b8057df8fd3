/*
 * Places the cells of sections in the world and frames them for a picture. A PlacedSection, here
 * filled from a grid's tailer, holds the raw values; placementOf turns it into doubles, with
 * unusable ones replaced, for SectionPlacement::place to map cell indices. frameSections runs both
 * over the sections to find their common bounds, picks the centre and the steps per unit, and
 * multiplies the latter into the matrix from viewTurn.
 */
#include "PlacedSection.h"

#include "PlaneRotation.h"
#include "VoxelSection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

// The result points at Grid, so Grid has to outlive it. Matrix is filled row by row, the
// translation at 3, 7 and 11.
PlacedSection placedByTailer(const VoxelSection& Grid) {
    PlacedSection placed;
    placed.Grid = &Grid;
    placed.Scale = Grid.Tailer.Scale;
    for (int axis = 0; axis < 3; ++axis) {
        placed.MinBounds[std::size_t(axis)] = Grid.Tailer.MinBounds[axis];
        placed.MaxBounds[std::size_t(axis)] = Grid.Tailer.MaxBounds[axis];
        for (int column = 0; column < 4; ++column)
            placed.Matrix[std::size_t(axis * 4 + column)] = Grid.Tailer.Transform[axis][column];
    }
    return placed;
}

float defaultSectionScale() {
    static const float scale = [] {
        VoxelSection section;
        section.resetTailerRecord();
        return section.Tailer.Scale;
    }();
    return scale;
}

SectionPlacement placementOf(const PlacedSection& Section) {
    SectionPlacement placement;
    const bool scaled = std::isfinite(Section.Scale) && Section.Scale > 0;
    placement.Scale = double(scaled ? Section.Scale : defaultSectionScale());
    // Nine turning entries of 0 count as unset and become the identity; used as they are, they
    // would put every cell on one point.
    bool turned = false;
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            turned = turned || Section.Matrix[i * 4 + j] != 0;
    const VoxelSection* grid = Section.Grid;
    // Size is filled only when all three sizes pass, so frameSections can tell a section without
    // cells by Size[0] alone.
    const bool drawable = grid != nullptr && grid->Tailer.XSize > 0 && grid->Tailer.YSize > 0 &&
                          grid->Tailer.ZSize > 0 && grid->Tailer.XSize <= grid->gridX() &&
                          grid->Tailer.YSize <= grid->gridY() &&
                          grid->Tailer.ZSize <= grid->gridZ();
    if (drawable)
        placement.Size = {grid->Tailer.XSize, grid->Tailer.YSize, grid->Tailer.ZSize};
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j)
            placement.Rotation[i][j] =
                turned ? double(Section.Matrix[i * 4 + j]) : (i == j ? 1.0 : 0.0);
        placement.Min[i] = double(Section.MinBounds[i]);
        const double size = drawable ? double(placement.Size[i]) : 1.0;
        // place multiplies this by Scale once more: Scale 0.5, bounds -4 to 4, size 8 and an entry
        // of 6 give 6 * (0.5 * 8 / 8) = 3, which place makes 1.5.
        placement.Translation[i] =
            double(Section.Matrix[i * 4 + 3]) *
            (placement.Scale * (double(Section.MaxBounds[i]) - double(Section.MinBounds[i])) /
             size);
    }
    return placement;
}

std::array<double, 3> SectionPlacement::place(int32_t X, int32_t Y, int32_t Z) const {
    const double u0 = Min[0] + X, u1 = Min[1] + Y, u2 = Min[2] + Z;
    std::array<double, 3> w{};
    for (std::size_t i = 0; i < 3; ++i)
        w[i] = Scale * (((Rotation[i][0] * u0 + Rotation[i][1] * u1) + Rotation[i][2] * u2) +
                        Translation[i]);
    return w;
}

ViewMatrix viewTurn(int32_t AngleX, int32_t AngleY, int32_t AngleZ) {
    const double sinX = double(sinDeg(AngleX)), cosX = double(cosDeg(AngleX));
    const double sinY = double(sinDeg(AngleY)), cosY = double(cosDeg(AngleY));
    const double sinZ = double(sinDeg(AngleZ)), cosZ = double(cosDeg(AngleZ));
    ViewMatrix turn{};
    // Each column is the image of one unit vector, turned by AngleZ, then AngleX, then AngleY.
    // With all angles 0 the rows pick x, z and y.
    for (std::size_t e = 0; e < 3; ++e) {
        const double e0 = e == 0 ? 1.0 : 0.0, e1 = e == 1 ? 1.0 : 0.0, e2 = e == 2 ? 1.0 : 0.0;
        const double x1 = e0 * sinZ + e1 * cosZ;
        const double y1 = e0 * cosZ - e1 * sinZ;
        const double y2 = y1 * sinX + e2 * cosX;
        const double z2 = y1 * cosX - e2 * sinX;
        const double x3 = x1 * sinY + z2 * cosY;
        const double z3 = x1 * cosY - z2 * sinY;
        turn[0][e] = x3;
        turn[1][e] = y2;
        turn[2][e] = z3;
    }
    return turn;
}

SectionsFrame frameSections(std::span<const PlacedSection> Sections, int32_t Width, int32_t Height,
                            int64_t BlockSize, int32_t AngleX, int32_t AngleY, int32_t AngleZ) {
    constexpr double kHuge = std::numeric_limits<double>::max();
    std::array<double, 3> low{kHuge, kHuge, kHuge}, high{-kHuge, -kHuge, -kHuge};
    double largestScale = 0;
    std::optional<std::array<double, 3>> anchor;
    for (const PlacedSection& section : Sections) {
        const SectionPlacement placement = placementOf(section);
        if (placement.Size[0] == 0)
            continue;
        // The first section of the largest scale gives the anchor.
        if (std::isfinite(placement.Scale) && placement.Scale > largestScale) {
            largestScale = placement.Scale;
            const std::array<double, 3> first = placement.place(0, 0, 0);
            anchor.reset();
            if (std::isfinite(first[0]) && std::isfinite(first[1]) && std::isfinite(first[2]))
                anchor = first;
        }
        // place is affine, so the corner cells hold the extremes.
        for (int corner = 0; corner < 8; ++corner) {
            const std::array<double, 3> w = placement.place(
                (corner & 1) ? placement.Size[0] - 1 : 0, (corner & 2) ? placement.Size[1] - 1 : 0,
                (corner & 4) ? placement.Size[2] - 1 : 0);
            if (!std::isfinite(w[0]) || !std::isfinite(w[1]) || !std::isfinite(w[2]))
                continue;
            for (std::size_t i = 0; i < 3; ++i) {
                low[i] = std::min(low[i], w[i]);
                high[i] = std::max(high[i], w[i]);
            }
        }
    }
    SectionsFrame frame;
    if (low[0] <= high[0]) {
        double squares = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            frame.Centre[i] = low[i] / 2 + high[i] / 2;
            const double extent = high[i] - low[i];
            squares += extent * extent;
        }
        frame.Radius = std::sqrt(squares) / 2;
    }
    frame.StepsPerUnit = largestScale > 0 ? 1 / largestScale : 1.0;
    // Half the shorter side in blocks, less one, at least 1: 200 x 150 with blocks of 4 gives 75 /
    // 4 - 1 = 17.75. A radius of 10 at 4 steps a unit needs 40, so the steps drop to 1.775.
    const double fit = std::max(
        double(std::min(Width, Height) / 2) / double(std::max<int64_t>(BlockSize, 1)) - 1, 1.0);
    if (frame.Radius > 0 && std::isfinite(frame.Radius) && frame.Radius * frame.StepsPerUnit > fit)
        frame.StepsPerUnit = fit / frame.Radius;
    // Puts the centre a whole number of steps from the anchor, so StepsPerUnit has to be final:
    // anchor 0, centre 2.3 and 2 steps a unit give round(4.6) / 2 = 2.5.
    if (anchor)
        for (std::size_t i = 0; i < 3; ++i)
            frame.Centre[i] =
                (*anchor)[i] + std::round((frame.Centre[i] - (*anchor)[i]) * frame.StepsPerUnit) /
                                   frame.StepsPerUnit;
    const ViewMatrix turn = viewTurn(AngleX, AngleY, AngleZ);
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            frame.View[i][j] = frame.StepsPerUnit * turn[i][j];
    return frame;
}
