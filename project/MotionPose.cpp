/*
 * Converts between a motion transform, stored row by row as 3 x 4 values, and a translation with
 * three angles in degrees. poseOf picks out the entries of the product that matrixOf builds, so a
 * change to one formula needs the matching change in the other.
 */
#include "MotionPose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

double at(const HvaMatrix& matrix, int row, int column) {
    return static_cast<double>(matrix[static_cast<std::size_t>(row * 4 + column)]);
}

} // namespace

MotionPose poseOf(const HvaMatrix& matrix) {
    MotionPose pose;
    for (int row = 0; row < 3; ++row)
        pose.Translation[std::size_t(row)] = at(matrix, row, 3);
    // Rounding can leave this entry slightly beyond 1, where asin would give NaN.
    const double sinY = std::clamp(-at(matrix, 2, 0), -1.0, 1.0);
    pose.Turn[1] = std::asin(sinY) / kDegree;
    // These four entries carry the factor cos(y); near +-90 degrees it vanishes and atan2 would
    // read only rounding noise.
    if (std::abs(sinY) < 1.0 - 1e-9) {
        pose.Turn[0] = std::atan2(at(matrix, 2, 1), at(matrix, 2, 2)) / kDegree;
        pose.Turn[2] = std::atan2(at(matrix, 1, 0), at(matrix, 0, 0)) / kDegree;
    } else {
        pose.Turn[0] = 0;
        // With the x turn at 0, matrixOf's entries here are -sin(z) and cos(z), which give z back.
        pose.Turn[2] = std::atan2(-at(matrix, 0, 1), at(matrix, 1, 1)) / kDegree;
    }
    return pose;
}

HvaMatrix matrixOf(const MotionPose& pose) {
    const double cx = std::cos(pose.Turn[0] * kDegree), sx = std::sin(pose.Turn[0] * kDegree);
    const double cy = std::cos(pose.Turn[1] * kDegree), sy = std::sin(pose.Turn[1] * kDegree);
    const double cz = std::cos(pose.Turn[2] * kDegree), sz = std::sin(pose.Turn[2] * kDegree);
    const double turn[3][3] = {
        {cz * cy, cz * sy * sx - sz * cx, cz * sy * cx + sz * sx},
        {sz * cy, sz * sy * sx + cz * cx, sz * sy * cx - cz * sx},
        {-sy, cy * sx, cy * cx},
    };
    HvaMatrix matrix{};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column)
            matrix[row * 4 + column] = static_cast<float>(turn[row][column]);
        matrix[row * 4 + 3] = static_cast<float>(pose.Translation[row]);
    }
    return matrix;
}
