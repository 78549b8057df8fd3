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
        const float extent = place.MaxBounds[axis] - place.MinBounds[axis];
        sitting.MinBounds[axis] = axis == 2 ? 0.0f : -extent / 2;
        sitting.MaxBounds[axis] = axis == 2 ? extent : extent / 2;
    }
    return sitting;
}

std::optional<std::string> placeProblem(const SectionPlace& place) {
    bool finite = std::isfinite(place.Scale);
    for (std::size_t axis = 0; axis < 3; ++axis)
        finite = finite && std::isfinite(place.MinBounds[axis]) &&
                 std::isfinite(place.MaxBounds[axis]) &&
                 std::isfinite(place.MaxBounds[axis] - place.MinBounds[axis]);
    if (!finite)
        return "A section's scale and bounds are finite numbers.";
    if (place.Scale < 0)
        return "A section's scale is 0 or more.";
    static const char* const kAxes[] = {"x", "y", "z"};
    for (std::size_t axis = 0; axis < 3; ++axis)
        if (place.MinBounds[axis] > place.MaxBounds[axis])
            return std::string("A section's MinBounds ") + kAxes[axis] +
                   " lies above its MaxBounds " + kAxes[axis] + ".";
    return std::nullopt;
}
