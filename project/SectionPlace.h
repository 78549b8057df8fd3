#pragma once

// Where a section stands in the model: its tailer's scale and bounds. The
// game stretches the section's grid over the box from MinBounds to MaxBounds
// (one cell (MaxBounds - MinBounds) / size long on each axis) and multiplies
// the whole by Scale; the ground is z = 0 and the unit turns about x = y = 0.

#include <VoxelRecords.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

struct SectionPlace {
    float Scale = 0;
    std::array<float, 3> MinBounds{};
    std::array<float, 3> MaxBounds{};
    friend bool operator==(const SectionPlace&, const SectionPlace&) = default;
};

SectionPlace placeOf(const SectionTailer& tailer);
// The tailer with place's scale and bounds; its other fields kept.
SectionTailer withPlace(SectionTailer tailer, const SectionPlace& place);

// "Sit on the Ground": the same extent on every axis, moved so that the
// box is centred on 0 in x and y and MinBounds z is 0.
SectionPlace sittingOnGround(const SectionPlace& place);

// Why a place cannot be a section's: the value at fault (the scale, or
// MinBounds or MaxBounds on Axis 0, 1, 2 for x, y, z) and a sentence.
struct PlaceProblem {
    enum class Value : uint8_t { Scale, MinBounds, MaxBounds };
    Value Of = Value::Scale;
    int Axis = 0;
    std::string Text;
};

// Why place cannot be a section's (a value not finite, a scale of 0 or
// below, which the games cannot size the section by, a MinBounds above its
// MaxBounds); nothing when it can.
std::optional<PlaceProblem> placeProblem(const SectionPlace& place);
