#pragma once

// The cube commands on the current section's list. Each change is one undo
// step named after its command ("Create Cube", "Mirror Copy", ...) and
// rebuilds only the columns under the cubes that changed. Reached through
// VoxelProject::edit().

#include "Cube.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class VoxelProject;

class CubeEdits {
public:
    CubeEdits(const CubeEdits&) = delete;
    CubeEdits& operator=(const CubeEdits&) = delete;

    // Appends, replaces or removes (index 0..cubeCount() - 1) a cube. The
    // first two throw CubeOutsideGrid (saying the grid's size) when the cube
    // does not fit; nothing changes then.
    void addCube(const Cube& cube);
    void replaceCube(int32_t index, const Cube& cube);
    void removeCube(int32_t index);
    // A copy of cube index inserted right after it.
    void duplicateCube(int32_t index);
    // Mirror Copy: cube index's mirror image across the middle of the grid
    // along axis (0 X, 1 Y, 2 Z; Y, the left and right of a vehicle, unless
    // told: y becomes sizeY() - 1 - y, the corners then ordered), same colour
    // and draw or erase, inserted right after it. Throws CubeChangeRefused
    // when the image equals the cube (nothing changes).
    void mirrorCopyCube(int32_t index, int axis = 1);
    // Cube index swapped with its neighbour one place earlier (delta -1) or
    // later (+1); the order decides overlaps. Throws std::out_of_range when
    // either place is not in the list.
    void moveCube(int32_t index, int delta);
    // Replaces the project by one section of the document's first grid with
    // this list, without an undo step, and builds (New). The project no
    // longer remembers an import or motion frames.
    void setCubes(CubeList cubes);

private:
    friend class VoxelProject;
    explicit CubeEdits(VoxelProject& project) : m_project(project) {}

    // Throws std::out_of_range when there is no cube at index.
    void requireCube(int32_t index) const;
    // Replaces the cubes at .. at + removed - 1 by inserted, records that as
    // one undo step named name and rebuilds what it changed; nothing when the
    // list stays as it was.
    void change(std::size_t at, std::size_t removed, std::vector<Cube> inserted, std::string name);

    VoxelProject& m_project;
};
