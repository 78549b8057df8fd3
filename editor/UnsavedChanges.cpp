#include "UnsavedChanges.h"

#include "VoxelProject.h"

std::array<int32_t, 3> UnsavedChanges::sizesOf(const VoxelProject& project) {
    if (project.section() == nullptr)
        return {0, 0, 0};
    return {project.sizeX(), project.sizeY(), project.sizeZ()};
}

void UnsavedChanges::markSaved(const VoxelProject& project) {
    m_marked = true;
    m_cubes = project.cubes();
    m_sizes = sizesOf(project);
}

bool UnsavedChanges::unsaved(const VoxelProject& project) const {
    if (!m_marked)
        return false;
    return m_cubes != project.cubes() || sizesOf(project) != m_sizes;
}
