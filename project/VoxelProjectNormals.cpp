// The normals an export writes, worked out for one section without writing.

#include "VoxelProject.h"

#include "ImportExtension.h"

std::vector<uint8_t> VoxelProject::exportNormalBytes(int32_t index, Game game,
                                                     ExportNormals normals) const {
    requireSection(index);
    const ImportedSection* imported =
        normals.Imported ? m_sections[static_cast<std::size_t>(index)].Imported.get() : nullptr;
    return ::exportNormalBytes(gridOf(index), normalsTypeFor(game), normals, imported);
}
