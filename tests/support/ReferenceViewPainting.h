#pragma once

// A slice view painted the plain way: every image cell in turn, tested
// against every entry of the outline list, filled pixel by pixel; then the
// frame and the direction label. The reference for PaintView in tests and
// benchmarks.

#include "ViewPainting.h"

#include <QColor>
#include <QFont>
#include <QImage>

class SliceView;
struct SliceViewport;
struct ViewOutline;

void referencePaintView(QImage& target, const SliceView& view, const SliceViewport& viewport,
                        const ViewOutline& outline, const ViewColours& colours, QColor buttonFace,
                        const QFont& font);
