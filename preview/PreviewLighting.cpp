/*
 * Picks the normals type and table for a lighting choice, and turns a normal into a brightness
 * that scales a palette colour.
 */
#include "PreviewLighting.h"

#include <algorithm>
#include <cmath>

uint8_t lightingNormalsType(PreviewLighting lighting) {
    switch (lighting) {
    case PreviewLighting::TiberianSun:
        return kNormalsTypeTiberianSun;
    case PreviewLighting::RedAlert2:
        return kNormalsTypeRedAlert2;
    case PreviewLighting::Off:
        break;
    }
    return 0;
}

std::span<const NormalVector> lightingTable(PreviewLighting lighting) {
    return normalTableFor(lightingNormalsType(lighting));
}

double lightBrightness(double nx, double ny, double nz) {
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // A zero vector would otherwise divide zero by zero below.
    if (length == 0)
        return kAmbientLight;
    const double towardsLight = (-nx - ny + nz) / (length * std::sqrt(3.0));
    // A normal of (0, 0, 1) gives 1 / sqrt(3), about 0.577, so the brightness is about 0.746.
    return kAmbientLight + kDiffuseLight * std::max(0.0, towardsLight);
}

Rgb shadeColour(Rgb colour, double brightness) {
    auto channel = [brightness](uint8_t value) {
        // Capped before the cast, since a uint8_t holds at most 255.
        return static_cast<uint8_t>(std::min(255.0, std::nearbyint(value * brightness)));
    };
    return Rgb{channel(colour.R), channel(colour.G), channel(colour.B)};
}
