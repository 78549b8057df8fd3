#pragma once

// The options --game ts|ra2 and --radius N of the commands that write
// normals (export and normals): their records for the commands' tables,
// which share the names and values and differ in the help, and their
// reading.

#include "CliArguments.h"

#include "VoxelProject.h"

#include <optional>
#include <string>
#include <string_view>

struct GameOptions {
    std::optional<Game> game;  // absent when --game was not given
    std::optional<int> radius; // absent when --radius was not given
};

CliOption gameOption(std::string_view help);
CliOption radiusOption(std::string_view help);

// Reads --game (ts or ra2) and --radius (a whole number from
// kMinNormalRadius to kMaxNormalRadius) into options. The text of the usage
// error when a value is not one of those; options is then unspecified.
std::optional<std::string> readGameOptions(const CliArguments& arguments, GameOptions& options);
