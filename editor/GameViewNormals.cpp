/*
 * Keeps one set of normal bytes per section and hands out a pointer into it, calling
 * exportNormalBytes again only when the grid, its cells, the game or the choice differ from the
 * last call.
 */
#include "GameViewNormals.h"

#include <VoxelSection.h>

#include <optional>

namespace {

bool sameChoice(const ExportNormals& a, const ExportNormals& b) {
    return a.Computed == b.Computed && a.Radius == b.Radius && a.Imported == b.Imported;
}

} // namespace

const uint8_t* GameViewNormals::of(const VoxelProject& project, int32_t index, Game game,
                                   ExportNormals normals) {
    if (!normals.Computed && !normals.Imported)
        return nullptr;
    // Grows on demand: index 2 on an empty list makes three entries. The index must not be
    // negative.
    if (m_kept.size() <= std::size_t(index))
        m_kept.resize(std::size_t(index) + 1);
    Kept& kept = m_kept[std::size_t(index)];
    const VoxelSection& grid = project.sections().gridOf(index);
    const std::optional<CellBox> changed = grid.changesSince(kept.Seen);
    if (kept.Grid != &grid || !changed || !changed->empty() || kept.ForGame != game ||
        !sameChoice(kept.Choice, normals) || kept.Bytes.size() != grid.Data.size()) {
        // If exportNormalBytes throws, the empty bytes no longer match the size of a grid with
        // cells, so the next call tries again.
        kept.Bytes.clear(); // nothing kept until the bytes are in
        kept.Bytes = exportNormalBytes(project, index, game, normals);
        kept.Grid = &grid;
        kept.ForGame = game;
        kept.Choice = normals;
        ++m_computed;
    }
    return kept.Bytes.data();
}
