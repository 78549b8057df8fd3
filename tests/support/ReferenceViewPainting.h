#pragma once

// A slice view painted the plain way: every image cell in turn, tested
// against every entry of the outline list, filled pixel by pixel; then the
// frame and the direction label. The reference for PaintView in tests and
// benchmarks.

#include "ViewPainting.h"

#include <QColor>
#include <QFont>
#include <QImage>

class TVoxelView;
struct TViewport;
struct TTView;

void referencePaintView(QImage& target, const TVoxelView& view, const TViewport& viewport,
                        const TTView& outline, const ViewColours& colours, QColor buttonFace,
                        const QFont& font);
