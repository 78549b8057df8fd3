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

// The nearest whole number, halves to the even one, as std::lrint gives it in
// the default rounding mode, for magnitudes below 2^51: adding 1.5 * 2^52
// leaves no bits below the units place, taking it away again is exact.
double roundEven(double Value) {
    constexpr double kUnitsShift = 6755399441055744.0;
    return (Value + kUnitsShift) - kUnitsShift;
}

// Both differences are exact: Value lies within a half of its rounding, and
// the distance to the nearest half is 0.5 less the distance to the rounding.
bool nearHalf(double Value, double Rounded) {
    return 0.5 - std::fabs(Value - Rounded) < kHalfMargin;
}

} // namespace

long double sinDeg(long double t) {
    return std::sin(t * kPi / 180.0L);
}

long double cosDeg(long double t) {
    return std::cos(t * kPi / 180.0L);
}

long double arcSinDeg(long double v) {
    return std::asin(v) * 180.0L / kPi;
}

void rotatePair(long double& P1, long double& P2, long double A, long double B, long double C) {
    if (A == 0 && B == 0) {
        P1 = 0;
        P2 = 0;
        return;
    }
    const long double r = std::sqrt(A * A + B * B);
    const long double t = C + arcSinDeg(B / r);
    const double p1 = static_cast<double>(r * sinDeg(t));
    const double p2 = static_cast<double>(r * cosDeg(t));
    // The default rounding mode rounds halves to the even neighbour.
    P1 = std::nearbyint(p1);
    P2 = std::nearbyint(p2);
}

void turnPair(long double& P1, long double& P2, long double A, long double B, long double C) {
    const long double sine = sinDeg(C);
    const long double cosine = cosDeg(C);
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
    const double sine = static_cast<double>(sinDeg(Angle));
    const double cosine = static_cast<double>(cosDeg(Angle));
    int32_t min1 = INT32_MAX, max1 = INT32_MIN, min2 = INT32_MAX, max2 = INT32_MIN;
    std::size_t index = 0;
    for (int32_t a = MinA - Turn.OriginA; a <= MaxA - Turn.OriginA; ++a) {
        const double size = Turn.KeepSign ? double(a) : std::fabs(double(a));
        for (int32_t b = MinB - Turn.OriginB; b <= MaxB - Turn.OriginB; ++b, ++index) {
            int32_t p1 = 0, p2 = 0;
            if (a != 0 || b != 0) {
                const double v1 = size * sine + b * cosine;
                const double v2 = size * cosine - b * sine;
                const double r1 = roundEven(v1), r2 = roundEven(v2);
                if (nearHalf(v1, r1) || nearHalf(v2, r2)) {
                    long double exact1 = 0, exact2 = 0;
                    if (Turn.KeepSign)
                        turnPair(exact1, exact2, a, b, Angle);
                    else
                        rotatePair(exact1, exact2, a, b, Angle);
                    p1 = static_cast<int32_t>(exact1);
                    p2 = static_cast<int32_t>(exact2);
                } else {
                    p1 = static_cast<int32_t>(r1);
                    p2 = static_cast<int32_t>(r2);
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

bool isMonotone(const PairTable& Table) {
    // Which ways the outputs have moved from one input to the next: bit 0
    // output 1 up, bit 1 down, bit 2 output 2 up, bit 3 down.
    auto moves = [](const std::array<int16_t, 2>& From, const std::array<int16_t, 2>& To) {
        return uint8_t((To[0] > From[0] ? 1 : 0) | (To[0] < From[0] ? 2 : 0) |
                       (To[1] > From[1] ? 4 : 0) | (To[1] < From[1] ? 8 : 0));
    };
    auto mixed = [](uint8_t Moves) { return (Moves & 3) == 3 || (Moves & 12) == 12; };
    const std::size_t sizeB = std::size_t(Table.SizeB);
    // Per column, the moves from row A to row A + 1 on either side of A = 0.
    std::vector<uint8_t> below(sizeB, 0), above(sizeB, 0);
    for (int32_t i = 0; i < Table.SizeA; ++i) {
        const std::array<int16_t, 2>* row = Table.Entries.data() + std::size_t(i) * sizeB;
        uint8_t along = 0;
        for (std::size_t b = 1; b < sizeB; ++b)
            along |= moves(row[b - 1], row[b]);
        if (mixed(along))
            return false;
        if (i + 1 < Table.SizeA) {
            const std::array<int16_t, 2>* next = row + sizeB;
            uint8_t* side = Table.MinA + i >= 0 ? above.data() : below.data();
            for (std::size_t b = 0; b < sizeB; ++b)
                side[b] |= moves(row[b], next[b]);
        }
    }
    for (std::size_t b = 0; b < sizeB; ++b)
        if (mixed(below[b]) || mixed(above[b]))
            return false;
    return true;
}
