#pragma once

// A picture of the renderers as a PNG file, written safely.

#include "PreviewImage.h"

#include <string>

enum class PngAlpha : bool { Opaque, Kept };

// Writes the picture to output through SafeSave: opaque (each pixel's alpha
// ignored) or with each pixel's alpha (0xAARRGGBB, not premultiplied).
// Returns kExitOk, or reports the failure and returns kExitFailure; a failed
// write throws IoError as SafeSave does.
int writePng(const PreviewImage& image, const std::string& output, PngAlpha alpha);
