/*
 * Carries scale and bounds between a section's tailer and a SectionPlace, and computes or checks
 * such places. Nothing passed in is modified: a new place takes effect only when the caller stores
 * the tailer withPlace returns.
 */
#include "SectionPlace.h"

#include <cmath>

SectionPlace placeOf(const SectionTailer& tailer) {
    SectionPlace place;
    place.Scale = tailer.Scale;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        place.MinBounds[axis] = tailer.MinBounds[axis];
        place.MaxBounds[axis] = tailer.MaxBounds[axis];
    }
    return place;
}

SectionTailer withPlace(SectionTailer tailer, const SectionPlace& place) {
    tailer.Scale = place.Scale;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        tailer.MinBounds[axis] = place.MinBounds[axis];
        tailer.MaxBounds[axis] = place.MaxBounds[axis];
    }
    return tailer;
}

SectionPlace sittingOnGround(const SectionPlace& place) {
    SectionPlace sitting = place;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        // Bounds of 1 to 5 in x have the extent 4 and become -2 to 2; 3 to 10 in z become 0 to 7.
        const float extent = place.MaxBounds[axis] - place.MinBounds[axis];
        sitting.MinBounds[axis] = axis == 2 ? 0.0f : -extent / 2;
        sitting.MaxBounds[axis] = axis == 2 ? extent : extent / 2;
    }
    return sitting;
}

std::optional<PlaceProblem> placeProblem(const SectionPlace& place) {
    using Value = PlaceProblem::Value;
    // Comes before the sign test because NaN compares false with everything and would pass it.
    if (!std::isfinite(place.Scale))
        return PlaceProblem{Value::Scale, 0, "A section's scale is a finite number."};
    if (place.Scale <= 0)
        return PlaceProblem{Value::Scale, 0, "A section's scale is above 0."};
    static const char* const kAxes[] = {"x", "y", "z"};
    for (int axis = 0; axis < 3; ++axis) {
        const float low = place.MinBounds[std::size_t(axis)];
        const float high = place.MaxBounds[std::size_t(axis)];
        // The difference catches a high bound that is not finite, and also two finite bounds too
        // far apart: -3e38 and 3e38 overflow a float. With a finite low bound the blame goes to
        // MaxBounds.
        if (!std::isfinite(low) || !std::isfinite(high - low))
            return PlaceProblem{std::isfinite(low) ? Value::MaxBounds : Value::MinBounds, axis,
                                "A section's bounds are finite numbers."};
        // Equal bounds are accepted.
        if (low > high)
            return PlaceProblem{Value::MinBounds, axis,
                                std::string("A section's MinBounds ") + kAxes[axis] +
                                    " lies above its MaxBounds " + kAxes[axis] + "."};
    }
    return std::nullopt;
}
