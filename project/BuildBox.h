#pragma once

// Building the cells of one box of a grid from the cubes that reach into it,
// for a change of the cube list that can only have changed the cells of that
// box, and for the full build.

#include "BuildGrid.h"

#include <CellChanges.h>

#include <span>

class VoxelSection;

// The cells of box (clipped to the grid) as buildGrid builds them, from runs:
// the runs of every cube that shares a cell with the box, in list order
// (others may be among them); the rest of the grid stays. Each column of the
// box is composed from its last cube back, every cube writing only the cells
// no later cube has decided, and only the cells that differ from the grid
// are written. Every run lies inside the grid.
void buildBoxFromRuns(std::span<const CubeRun> runs, VoxelSection& section, const CellBox& box);
