#pragma once

#include <cstdint>

// The palette of the built-in template VXL, 256 entries of red, green, blue.
// The template carries it as its file palette, and the palette file
// "morkaii.vpal" is generated from it.
extern const uint8_t kTemplatePalette[256][3];
