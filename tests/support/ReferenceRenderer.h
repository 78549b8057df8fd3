#pragma once

#include "PaletteColours.h"
#include "PreviewImage.h"

#include <cstdint>
#include <vector>

class VoxelSection;

// The reference renderer of the preview, the plain way step by step: one
// extended-precision point per used cell, rotated in place with RotatePair
// (three square roots, arcsines and sine/cosine pairs per point), an in-order
// depth test on a buffer of T3DPixel, then one block per cell over the
// written bounds. Slow and memory-hungry by design; the production renderer
// is checked against it pixel for pixel.
struct T3DPoint {
    long double X = 0;
    long double Y = 0;
    long double Z = 0;
    uint16_t Value = 0;
};

struct T3DPixel {
    uint16_t Value = 0;
    long double X = 0;
    long double Y = 0;
    long double Z = 0;
    bool Used = false;
};

class ReferencePointSplatRenderer {
public:
    ReferencePointSplatRenderer();

    double Magnification = 2.0;
    bool PointsBuilt = false;
    // The valid points are the first PointCount entries.
    std::vector<T3DPoint> Points;
    // The list's capacity as the reference keeps it: 5000 at every
    // build, 100 more whenever an append fills it. (Storage itself grows
    // geometrically; the number is kept for comparison only.)
    int32_t Capacity = 0;
    std::vector<std::vector<T3DPixel>> DepthBuffer; // [column][row]
    int32_t PointCount = 0;

    void clearPoints();
    void fillPoints(const VoxelSection& Section);
    void buildPoints(const VoxelSection& Section);
    void rotatePoints(int32_t AngleX, int32_t AngleY, int32_t AngleZ);
    void drawPoints(PreviewImage& Target, int32_t Width, int32_t Height, const ColourTable& Palette,
                    bool HoleFix);
    void render(PreviewImage& Target, int32_t Width, int32_t Height, const VoxelSection* Section,
                int32_t AngleX, int32_t AngleY, int32_t AngleZ, const ColourTable& Palette,
                bool HoleFix);
};
