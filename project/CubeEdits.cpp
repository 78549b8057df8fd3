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

void CubeEdits::change(std::size_t at, std::size_t removed, std::vector<Cube> inserted,
                       std::string name) {
    const std::vector<Cube>& cubes = m_project.cubes().Cubes;
    // What the change leaves as it was at its ends is no change.
    std::size_t head = 0;
    while (head < removed && head < inserted.size() && cubes[at + head] == inserted[head])
        ++head;
    std::size_t tail = 0;
    while (tail < removed - head && tail < inserted.size() - head &&
           cubes[at + removed - 1 - tail] == inserted[inserted.size() - 1 - tail])
        ++tail;
    inserted.erase(inserted.end() - std::ptrdiff_t(tail), inserted.end());
    inserted.erase(inserted.begin(), inserted.begin() + std::ptrdiff_t(head));
    at += head;
    removed -= head + tail;
    if (removed == 0 && inserted.empty())
        return;
    std::vector<Cube> out = m_project.spliceCubes(at, removed, inserted);
    m_project.m_history.recordSplice(at, std::move(out), std::move(inserted), m_project.m_current,
                                     std::move(name));
}

void CubeEdits::requireCube(int32_t index) const {
    if (!m_project.hasCube(index))
        throw std::out_of_range("No cube at index " + std::to_string(index));
}

void CubeEdits::addCube(const Cube& cube) {
    if (!m_project.fits(cube))
        throw outsideGrid(m_project.sizeX(), m_project.sizeY(), m_project.sizeZ());
    change(m_project.cubes().Cubes.size(), 0, {cube}, "Create Cube");
}

void CubeEdits::replaceCube(int32_t index, const Cube& cube) {
    requireCube(index);
    if (!m_project.fits(cube))
        throw outsideGrid(m_project.sizeX(), m_project.sizeY(), m_project.sizeZ());
    change(std::size_t(index), 1, {cube}, "Edit Cube");
}

void CubeEdits::removeCube(int32_t index) {
    requireCube(index);
    change(std::size_t(index), 1, {}, "Delete Cube");
}

void CubeEdits::duplicateCube(int32_t index) {
    requireCube(index);
    change(std::size_t(index) + 1, 0, {m_project.cube(index)}, "Duplicate Cube");
}

void CubeEdits::mirrorCopyCube(int32_t index, int axis) {
    requireCube(index);
    if (axis < 0 || axis > 2)
        throw std::out_of_range("No axis " + std::to_string(axis) + " to mirror across");
    const Cube& cube = m_project.cube(index);
    Cube image = cube;
    const int32_t last = (axis == 0   ? m_project.sizeX()
                          : axis == 1 ? m_project.sizeY()
                                      : m_project.sizeZ()) -
                         1;
    int32_t* const corners[2][3] = {{&image.X1, &image.Y1, &image.Z1},
                                    {&image.X2, &image.Y2, &image.Z2}};
    const int32_t from1 = *corners[0][axis], from2 = *corners[1][axis];
    *corners[0][axis] = std::min(last - from1, last - from2);
    *corners[1][axis] = std::max(last - from1, last - from2);
    if (*corners[0][axis] == std::min(from1, from2) && *corners[1][axis] == std::max(from1, from2))
        throw CubeChangeRefused("Cube " + std::to_string(index + 1) +
                                " is its own mirror image across the middle of the grid: "
                                "Mirror Copy would add the same cube again.");
    change(std::size_t(index) + 1, 0, {image}, "Mirror Copy");
}

void CubeEdits::moveCube(int32_t index, int delta) {
    const int32_t other = swapPartner("cube", index, delta, m_project.cubeCount());
    const int32_t low = std::min(index, other);
    change(std::size_t(low), 2, {m_project.cube(low + 1), m_project.cube(low)},
           delta < 0 ? "Move Cube Up" : "Move Cube Down");
}

void CubeEdits::setCubes(CubeList cubes) {
    m_project.keepOneSection(std::move(cubes));
    m_project.build();
}
