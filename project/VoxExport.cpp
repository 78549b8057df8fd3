/*
 * Turns a project into the contents of a .vox file and writes it. voxExportOf makes one model per
 * section: modelOf collects the used cells as voxels, placeOf finds the turn and translation.
 * writeVoxFile saves that result, and exportProjectAsVox opens the project first and turns
 * exceptions into a message. Colour indices stay the same except 0, which is replaced and counted
 * through all sections in RecolouredCells.
 */
#include "VoxExport.h"

#include "ProjectExport.h"
#include "SafeSave.h"

#include <ColourMatch.h>
#include <VoxFile.h>
#include <VoxelSection.h>

#include <QString>

#include <cmath>

namespace {

// The section's place as MagicaVoxel's: turn and translation of its centre.
VoxPlace placeOf(const VoxelSection& grid, std::span<const HvaMatrix> motion, bool useMotion) {
    const SectionTailer& tailer = grid.Tailer;
    // Three rows of four: the turn in columns 0 to 2, the translation in column 3.
    HvaMatrix matrix{};
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t column = 0; column < 4; ++column)
            matrix[row * 4 + column] = useMotion && !motion.empty()
                                           ? motion.front()[row * 4 + column]
                                           : tailer.Transform[row][column];
    VoxPlace place;
    VoxTurn turn{};
    // Rounding takes entries such as 0.9999 to 1. If the format has no byte for the rounded turn,
    // place keeps its default turn.
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t column = 0; column < 3; ++column)
            turn[row][column] = static_cast<int32_t>(std::lround(matrix[row * 4 + column]));
    if (voxTurnByte(turn))
        place.Turn = turn;
    const double scale =
        std::isfinite(tailer.Scale) && tailer.Scale > 0 ? double(tailer.Scale) : 1.0;
    const int32_t sizes[3] = {tailer.XSize, tailer.YSize, tailer.ZSize};
    for (std::size_t row = 0; row < 3; ++row) {
        const double cell =
            sizes[row] > 0
                ? (double(tailer.MaxBounds[row]) - double(tailer.MinBounds[row])) / sizes[row]
                : 1.0;
        // Example for one axis with no turn: translation 4, scale 0.5, size 10 and bounds -5 to 5
        // give a cell of 1, so at starts as 2; -5 + 10 / 2 adds 0, and the result is 2. The sum
        // uses place.Turn, the turn really written, and the same whole-number half of the size
        // that placedCell subtracts.
        double at = double(matrix[row * 4 + 3]) * scale * cell;
        for (std::size_t column = 0; column < 3; ++column)
            at += place.Turn[row][column] *
                  (double(tailer.MinBounds[column]) + double(sizes[column] / 2));
        // A value that is not finite or reaches 1e9 becomes 0, as the cast to int32_t needs one
        // that fits.
        place.Translation[row] =
            std::isfinite(at) && std::fabs(at) < 1e9 ? static_cast<int32_t>(std::lround(at)) : 0;
    }
    return place;
}

VoxModel modelOf(const VoxelSection& grid, uint8_t zeroIndex, std::size_t& recoloured) {
    VoxModel model;
    const std::array<int32_t, 3> sizes{grid.Tailer.XSize, grid.Tailer.YSize, grid.Tailer.ZSize};
    // A model gets at least one cell per axis, but the loops below run over the raw sizes, so an
    // axis of 0 gives a model without voxels.
    for (std::size_t axis = 0; axis < 3; ++axis)
        model.Size[axis] = std::max(1, sizes[axis]);
    for (int32_t x = 0; x < sizes[0]; ++x)
        for (int32_t y = 0; y < sizes[1]; ++y)
            for (int32_t z = 0; z < sizes[2]; ++z) {
                const uint32_t cell = grid.cell(x, y, z);
                if ((cell & kUsedBit) == 0)
                    continue;
                auto colour = static_cast<uint8_t>(cell >> 8);
                if (colour == 0) {
                    colour = zeroIndex;
                    ++recoloured;
                }
                model.Voxels.push_back(VoxVoxel{uint8_t(x), uint8_t(y), uint8_t(z), colour});
            }
    return model;
}

} // namespace

VoxExportResult voxExportOf(const VoxelProject& project, const GamePalette& palette) {
    VoxExportResult result;
    const uint8_t zeroIndex = ColourMatcher(palette).choose(palette[0]).Index;
    const bool useMotion = project.motion().frameCount() > 0;
    for (int32_t n = 0; n < project.sections().sectionCount(); ++n) {
        const VoxelSection& grid = project.sections().gridOf(n);
        VoxModel model = modelOf(grid, zeroIndex, result.RecolouredCells);
        model.Name = project.sections().sectionName(n);
        model.Place = placeOf(grid, project.motion().motionOf(n), useMotion);
        result.File.Models.push_back(std::move(model));
    }
    // Voxel index n reads palette slot n - 1, so entry 5 goes to slot 4. Entry 0 gets the last
    // slot.
    VoxPalette colours{};
    for (std::size_t n = 1; n < palette.size(); ++n)
        colours[n - 1] = VoxColour{palette[n].R, palette[n].G, palette[n].B, 255};
    colours.back() = VoxColour{palette[0].R, palette[0].G, palette[0].B, 255};
    result.File.Palette = colours;
    return result;
}

VoxExportResult writeVoxFile(const VoxelProject& project, const GamePalette& palette,
                             const std::string& path) {
    // The whole file is built before safeSave is called, so a failure while building leaves path
    // untouched.
    VoxExportResult result = voxExportOf(project, palette);
    safeSave(QString::fromStdString(path), writeVox(result.File));
    return result;
}

std::optional<std::string> exportProjectAsVox(const std::string& projectPath,
                                              const std::string& voxPath,
                                              const GamePalette& palette, std::string& warning) {
    try {
        const VoxelProject project = openProjectFile(projectPath);
        const VoxExportResult result = writeVoxFile(project, palette, voxPath);
        // Set only when cells were recoloured; otherwise warning keeps what the caller put in.
        if (result.RecolouredCells > 0)
            warning = recolouredWarning(result.RecolouredCells);
    } catch (const std::exception& error) {
        return failureReport(error);
    }
    return std::nullopt;
}

std::string recolouredWarning(std::size_t cells) {
    return std::to_string(cells) + (cells == 1 ? " cell" : " cells") +
           " of colour 0, which a .vox file cannot hold, were written with the nearest other "
           "colour.";
}
