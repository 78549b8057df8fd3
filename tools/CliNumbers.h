#pragma once

// Numbers in the values of kvadrel-cli's options.

#include <cstdint>
#include <optional>
#include <string_view>

// A whole number in [low, high] and nothing else: no sign but "-", no
// spaces, no other character.
std::optional<int64_t> parseWhole(std::string_view text, int64_t low, int64_t high);
