#pragma once

// A motion file's transform as a modder edits it: a translation (in the
// motion file's units, the matrix's fourth column) and a turn about each
// axis in degrees. The turn is applied about x first, then y, then z:
//
//   R = Rz(Turn[2]) * Ry(Turn[1]) * Rx(Turn[0])
//
// poseOf reads the angles back from a matrix's first three columns, with
// Turn[1] in -90..90 and the others in -180..180; where Turn[1] is +-90 (the
// x and z turns then act about one axis) the whole turn about it is given to
// z and Turn[0] is 0. A matrix that is not a pure turn (scaled or sheared)
// gives the angles of its nearest reading; matrixOf always makes a pure turn.

#include "ProjectSection.h"

#include <array>

struct MotionPose {
    std::array<double, 3> Translation{};
    std::array<double, 3> Turn{}; // degrees about x, y and z
};

MotionPose poseOf(const HvaMatrix& matrix);
HvaMatrix matrixOf(const MotionPose& pose);
