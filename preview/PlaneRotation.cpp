#include "PlaneRotation.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// A rounded product lies this close to an exact half only when the cheap
// formula cannot be trusted to round as the extended-precision one does.
constexpr double kHalfMargin = 1e-6;

bool nearHalf(double Value) {
    const double fraction = Value - std::floor(Value);
    return std::fabs(fraction - 0.5) < kHalfMargin;
}

} // namespace

long double SinDeg(long double t) {
    return std::sin(t * kPi / 180.0L);
}

long double CosDeg(long double t) {
    return std::cos(t * kPi / 180.0L);
}

long double ArcSinDeg(long double v) {
    return std::asin(v) * 180.0L / kPi;
}

void RotatePair(long double& P1, long double& P2, long double A, long double B, long double C) {
    if (A == 0 && B == 0) {
        P1 = 0;
        P2 = 0;
        return;
    }
    const long double r = std::sqrt(A * A + B * B);
    const long double t = C + ArcSinDeg(B / r);
    const double p1 = static_cast<double>(r * SinDeg(t));
    const double p2 = static_cast<double>(r * CosDeg(t));
    // The default rounding mode rounds halves to the even neighbour.
    P1 = std::nearbyint(p1);
    P2 = std::nearbyint(p2);
}

void TurnPair(long double& P1, long double& P2, long double A, long double B, long double C) {
    const long double sine = SinDeg(C);
    const long double cosine = CosDeg(C);
    const double p1 = static_cast<double>(A * sine + B * cosine);
    const double p2 = static_cast<double>(A * cosine - B * sine);
    P1 = std::nearbyint(p1);
    P2 = std::nearbyint(p2);
}

void fillTable(PairTable& Table, int32_t MinA, int32_t MaxA, int32_t MinB, int32_t MaxB,
               int32_t Angle, PairTurn Turn) {
    Table.MinA = MinA;
    Table.MinB = MinB;
    Table.SizeA = MaxA - MinA + 1;
    Table.SizeB = MaxB - MinB + 1;
    Table.Entries.resize(std::size_t(Table.SizeA) * std::size_t(Table.SizeB));
    const double sine = static_cast<double>(SinDeg(Angle));
    const double cosine = static_cast<double>(CosDeg(Angle));
    int32_t min1 = INT32_MAX, max1 = INT32_MIN, min2 = INT32_MAX, max2 = INT32_MIN;
    std::size_t index = 0;
    for (int32_t a = MinA - Turn.OriginA; a <= MaxA - Turn.OriginA; ++a) {
        const double size = Turn.KeepSign ? double(a) : std::fabs(double(a));
        for (int32_t b = MinB - Turn.OriginB; b <= MaxB - Turn.OriginB; ++b, ++index) {
            int32_t p1 = 0, p2 = 0;
            if (a != 0 || b != 0) {
                const double v1 = size * sine + b * cosine;
                const double v2 = size * cosine - b * sine;
                if (nearHalf(v1) || nearHalf(v2)) {
                    long double r1 = 0, r2 = 0;
                    if (Turn.KeepSign)
                        TurnPair(r1, r2, a, b, Angle);
                    else
                        RotatePair(r1, r2, a, b, Angle);
                    p1 = static_cast<int32_t>(r1);
                    p2 = static_cast<int32_t>(r2);
                } else {
                    p1 = static_cast<int32_t>(std::lrint(v1));
                    p2 = static_cast<int32_t>(std::lrint(v2));
                }
            }
            Table.Entries[index] = {static_cast<int16_t>(p1), static_cast<int16_t>(p2)};
            min1 = std::min(min1, p1);
            max1 = std::max(max1, p1);
            min2 = std::min(min2, p2);
            max2 = std::max(max2, p2);
        }
    }
    Table.Min1 = min1;
    Table.Max1 = max1;
    Table.Min2 = min2;
    Table.Max2 = max2;
}
