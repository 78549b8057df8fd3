#pragma once

// Computes the normals of a section's used cells from the shape of the model.
//
// For a used cell c, the other cells c + d closer than the radius r (|d| < r,
// a ball of whole cells: at r = 2 the 26 neighbours, at r = 3 the 92 cells
// with |d|^2 <= 8) that are empty pull its normal their way: the estimate is
// the sum of the offsets d to every empty cell of the ball. Cells outside the
// grid count as empty, as do cells whose used bit is clear. The estimate is
// the first moment of the empty part of the ball, so on a flat face it points
// straight out of the face, and on a curved surface it follows the surface
// averaged over the ball. The cell's normal byte becomes
// the index of the table entry closest in angle (nearestNormalIndex).
//
// Two cases have no direction: a cell with no empty cell within the radius
// (deep inside the model) and a cell whose empty neighbours cancel out (an
// isolated cell, a wall one cell thick). Both get upNormalIndex(table): the
// entry closest to straight up, +z.
//
// Only the normal byte (bits 0..7) of used cells changes; colour, extra
// bits, used bits and empty cells stay as they were. The result is a
// function of the used bits alone: the same bytes on every run and with any
// number of threads.

#include "ColumnMask.h"
#include "NormalTables.h"

#include <cstdint>
#include <functional>
#include <span>

class VoxelSection;

// Radius bounds accepted by computeNormals.
inline constexpr int kMinNormalRadius = 2;
inline constexpr int kMaxNormalRadius = 8;

// The radius that suits each game's table best on shapes with known normals
// (docs/normals.md): 3 for Tiberian Sun (type 2), Red Alert 2 (type 4) and
// any other type. At 3 a cell of a flat face two cells from its edges sees
// only that face; larger radii follow curves more closely but bend faces
// near their edges.
int defaultNormalRadius(uint8_t normalsType);

// The index for cells without a direction: the entry closest to (0, 0, 1).
uint8_t upNormalIndex(std::span<const NormalVector> table);

// Takes the normal indices of one column (x, y): normals[z] for every z whose
// used bit is set; the other entries mean nothing. The pointer is good only
// during the call.
using ColumnNormalsSink = std::function<void(int x, int y, const uint8_t* normals)>;

// The core: the normals of the used cells of a sizeX x sizeY x sizeZ grid
// (each 0..255) given by its used masks alone, masks[x * sizeY + y] as
// VoxelSection::usedMasks keeps them, no bit set at z >= sizeZ. The sink is
// called exactly once for every column with a used cell and never for an
// empty one, from the worker threads: calls for different columns may run
// at the same time, and with threads 1 they come in order of x, then y.
// Threads as for computeNormals. Throws std::invalid_argument for a radius
// or table as below, or masks that do not match the sizes, before the sink
// is called; what the sink throws comes out of here, after every thread has
// stopped.
void estimateNormals(std::span<const ColumnMask> masks, int sizeX, int sizeY, int sizeZ,
                     std::span<const NormalVector> table, int radius, const ColumnNormalsSink& sink,
                     int threads = 0);

// Rewrites the normal byte of every used cell of the section with the
// estimate above (estimateNormals over the section's used masks). threads 0
// uses hardwareThreads() (ThreadSplit.h: the machine's, at most kMaxThreads);
// the grid is split into slabs of x (at most one per x), each thread writing
// only its own cells; the result is the same for every count. Throws
// std::invalid_argument for a radius outside kMinNormalRadius..
// kMaxNormalRadius or a table of 0 or more than 256 entries, before any cell
// changes; std::bad_alloc when its working memory (a few MB per thread) is
// not there, with the cells partly rewritten.
void computeNormals(VoxelSection& section, std::span<const NormalVector> table, int radius,
                    int threads = 0);
