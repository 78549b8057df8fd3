#pragma once

// The normal bytes the game view lights each section by: those the export
// writes for the chosen game with "Compute Normals" and "Imported"
// (exportNormalBytes in ProjectOutput.h), kept per section until its cells, the
// game or the choice change, so that turning, playing frames and repainting
// compute nothing.

#include "VoxelProject.h"

#include <CellChanges.h>

#include <cstdint>
#include <vector>

class GameViewNormals {
public:
    // Section index's bytes, one per cell of its grid; nullptr when the
    // export writes each cell's own normal byte (the choice is zero).
    const uint8_t* of(const VoxelProject& project, int32_t index, Game game, ExportNormals normals);
    // How many times a section's bytes were worked out.
    int64_t computed() const { return m_computed; }

private:
    struct Kept {
        const VoxelSection* Grid = nullptr;
        CellChangeMark Seen;
        Game ForGame = Game::RedAlert2;
        ExportNormals Choice;
        std::vector<uint8_t> Bytes;
    };
    std::vector<Kept> m_kept; // by section index
    int64_t m_computed = 0;
};
