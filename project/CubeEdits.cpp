/*
 * Changes the current section's cube list one command at a time. Apart from setCubes, the commands
 * share one path: check the arguments, copy the list, edit it in place, then pass the copy to
 * change(), which records the undo step and starts the rebuild. The checks come before the edit,
 * so a refused command leaves the list as it was.
 */
#include "CubeEdits.h"

#include "NeighbourSwap.h"
#include "VoxelProject.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

CubeOutsideGrid outsideGrid(int32_t x, int32_t y, int32_t z) {
    return CubeOutsideGrid("The box reaches outside the " + std::to_string(x) + " x " +
                           std::to_string(y) + " x " + std::to_string(z) +
                           " grid. Move it back inside before storing it as a cube.");
}

} // namespace

// Call it after the edit: the history gets the old list together with the list as it stands now,
// and the rebuild starts from the same pair.
void CubeEdits::change(const CubeList& before, std::string name) {
    m_project.m_history.record(before, m_project.list(), m_project.m_current, std::move(name));
    m_project.rebuildChanged(before);
}

void CubeEdits::requireCube(int32_t index) const {
    if (!m_project.hasCube(index))
        throw std::out_of_range("No cube at index " + std::to_string(index));
}

void CubeEdits::addCube(const Cube& cube) {
    if (!m_project.fits(cube))
        throw outsideGrid(m_project.sizeX(), m_project.sizeY(), m_project.sizeZ());
    const CubeList before = m_project.list();
    m_project.list().Cubes.push_back(cube);
    change(before, "Create Cube");
}

void CubeEdits::replaceCube(int32_t index, const Cube& cube) {
    requireCube(index);
    if (!m_project.fits(cube))
        throw outsideGrid(m_project.sizeX(), m_project.sizeY(), m_project.sizeZ());
    const CubeList before = m_project.list();
    m_project.list().Cubes[static_cast<std::size_t>(index)] = cube;
    change(before, "Edit Cube");
}

void CubeEdits::removeCube(int32_t index) {
    requireCube(index);
    const CubeList before = m_project.list();
    m_project.list().Cubes.erase(m_project.list().Cubes.begin() + index);
    change(before, "Delete Cube");
}

void CubeEdits::duplicateCube(int32_t index) {
    requireCube(index);
    const CubeList before = m_project.list();
    auto& cubes = m_project.list().Cubes;
    // Held by value, because the insert below shifts or reallocates the storage a reference would
    // point into.
    const Cube copy = cubes[static_cast<std::size_t>(index)];
    cubes.insert(cubes.begin() + index + 1, copy);
    change(before, "Duplicate Cube");
}

void CubeEdits::mirrorCopyCube(int32_t index, int axis) {
    requireCube(index);
    if (axis < 0 || axis > 2)
        throw std::out_of_range("No axis " + std::to_string(axis) + " to mirror across");
    const Cube& cube = m_project.list().Cubes[static_cast<std::size_t>(index)];
    Cube image = cube;
    const int32_t last = (axis == 0   ? m_project.sizeX()
                          : axis == 1 ? m_project.sizeY()
                                      : m_project.sizeZ()) -
                         1;
    int32_t* const corners[2][3] = {{&image.X1, &image.Y1, &image.Z1},
                                    {&image.X2, &image.Y2, &image.Z2}};
    // Both corners are read before either is written, as each new corner depends on both. With 10
    // cells on the axis, last is 9 and a box over 2..4 becomes 5..7.
    const int32_t from1 = *corners[0][axis], from2 = *corners[1][axis];
    *corners[0][axis] = std::min(last - from1, last - from2);
    *corners[1][axis] = std::max(last - from1, last - from2);
    // The other two axes are untouched, so an equal range on this one means an equal box: of 10
    // cells, 3..6 maps onto itself. The old corners are ordered first, since they may be stored
    // either way round.
    if (*corners[0][axis] == std::min(from1, from2) && *corners[1][axis] == std::max(from1, from2))
        throw CubeChangeRefused("Cube " + std::to_string(index + 1) +
                                " is its own mirror image across the middle of the grid: "
                                "Mirror Copy would add the same cube again.");
    const CubeList before = m_project.list();
    m_project.list().Cubes.insert(m_project.list().Cubes.begin() + index + 1, image);
    change(before, "Mirror Copy");
}

void CubeEdits::moveCube(int32_t index, int delta) {
    // Finds the neighbour's place, and throws for a bad one, before the list is copied or changed.
    const int32_t other = swapPartner("cube", index, delta, m_project.cubeCount());
    const CubeList before = m_project.list();
    std::swap(m_project.list().Cubes[static_cast<std::size_t>(index)],
              m_project.list().Cubes[static_cast<std::size_t>(other)]);
    change(before, delta < 0 ? "Move Cube Up" : "Move Cube Down");
}

void CubeEdits::setCubes(CubeList cubes) {
    // Bypasses change(), so no undo step is recorded here; the build has to follow the replacement
    // to see the new list.
    m_project.keepOneSection(std::move(cubes));
    m_project.build();
}
