#pragma once

// The program's pictures (resources/icons/) by name, e.g. "magnify": the SVG
// drawing where the build's Qt draws SVG, else the PNG renderings of it that
// the build made at several sizes (the Windows build).

#include <QIcon>

QIcon resourceIcon(const char* name);
