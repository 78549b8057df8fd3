#pragma once

// Picks the entry of a normal table closest in angle to a direction: the
// entry with the largest dot product, ties to the lower index.

#include "NormalTables.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The plain search over every entry: the definition of "closest". The
// direction need not be unit length; a zero direction gives index 0. Dot
// products are taken in double precision, always in the same order, so the
// answer is the same on every run. The table holds 1..256 entries.
uint8_t nearestNormalIndex(std::span<const NormalVector> table, double x, double y, double z);

// The same answer as nearestNormalIndex for every non-zero direction, found
// by looking at a few candidates only: the sphere of directions is cut into
// the cells of a cube map, and each cell keeps every entry that can be the
// closest one to some direction inside it (a bound from the cell's angular
// size, with room for rounding). Immutable after construction, so one
// quantizer can serve any number of threads.
class NormalQuantizer {
public:
    // Throws std::invalid_argument for a table of 0 or more than 256 entries.
    explicit NormalQuantizer(std::span<const NormalVector> table);

    uint8_t nearest(double x, double y, double z) const;

    std::span<const NormalVector> table() const { return m_table; }
    // Mean number of candidates per cube-map cell (for measurements).
    double meanCandidates() const;

private:
    std::span<const NormalVector> m_table;
    std::vector<uint32_t> m_first;     // per cube-map cell, its first candidate in m_candidates
    std::vector<uint8_t> m_candidates; // entry indices, ascending within a cell
};

// A quantizer for the table, built once for each of the games' tables and
// kept for the life of the program; any other table gets one of its own,
// kept in `storage`.
const NormalQuantizer& quantizerFor(std::span<const NormalVector> table,
                                    std::unique_ptr<NormalQuantizer>& storage);
