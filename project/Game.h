#pragma once

// The two games a project is exported for, and the normals type each reads
// from a section's tailer.

#include <NormalTables.h>

#include <cstdint>

enum class Game : uint8_t { TiberianSun, RedAlert2 };

constexpr uint8_t normalsTypeFor(Game game) {
    return game == Game::TiberianSun ? kNormalsTypeTiberianSun : kNormalsTypeRedAlert2;
}
