#pragma once

// Turning whole-number points one plane at a time, as the preview does: the
// exact step in extended precision (RotatePair), and tables of a step over a
// rectangle of inputs that give the same results at two products an entry.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

// Trigonometry in degrees, in extended precision (the 80-bit long double of
// this platform): t is multiplied by pi/180, then the sine or cosine taken.
long double sinDeg(long double t);
long double cosDeg(long double t);
// Arcsine of v in degrees, -90..90.
long double arcSinDeg(long double v);

// Rotates the pair (A, B) by C degrees and writes the rounded results into P1
// and P2 (A and B are read before anything is written): with R the length of
// (A, B) and T = C + arcSinDeg(B / R), P1 = R sin T and P2 = R cos T, each
// narrowed to double and rounded half to even. (0, 0) stays (0, 0). Only the
// size of A enters, not its sign; with C = 0 and A >= 0 the pair is swapped.
void rotatePair(long double& P1, long double& P2, long double A, long double B, long double C);
// The same step as a true rotation, A's sign kept: P1 = A sin C + B cos C and
// P2 = A cos C - B sin C in extended precision, each narrowed to double and
// rounded half to even.
void turnPair(long double& P1, long double& P2, long double A, long double B, long double C);

// Where and how fillTable turns its inputs: entry [a][b] turns the pair
// (a - OriginA, b - OriginB), by RotatePair, or by TurnPair with KeepSign.
struct PairTurn {
    int32_t OriginA = 0;
    int32_t OriginB = 0;
    bool KeepSign = false;
};

// One plane step over a rectangle of whole-number inputs: entry [a][b] holds
// RotatePair of (a, b) by the step's angle (or the turn a PairTurn names).
struct PairTable {
    int32_t MinA = 0;
    int32_t MinB = 0;
    int32_t SizeA = 0;
    int32_t SizeB = 0;
    std::vector<std::array<int16_t, 2>> Entries;
    int32_t Min1 = 0, Max1 = 0, Min2 = 0, Max2 = 0; // ranges of the outputs

    // The entries of input A; index them with B - MinB.
    const std::array<int16_t, 2>* row(int32_t A) const {
        return Entries.data() + static_cast<std::size_t>(A - MinA) * std::size_t(SizeB);
    }
};

// Fills the table for inputs MinA..MaxA by MinB..MaxB and the angle in
// degrees. R sin(C + asin(B/R)) equals |A| sin C + B cos C (and the cosine
// likewise), so each entry costs two products; only where that value lies
// within a millionth of a half is the extended-precision RotatePair taken,
// which decides the rounding there. Elsewhere both round alike: they differ by
// far less than the margin, even for angles near the 32-bit limits.
void fillTable(PairTable& Table, int32_t MinA, int32_t MaxA, int32_t MinB, int32_t MaxB,
               int32_t Angle, PairTurn Turn = {});

// The smallest and largest of each output over a set of inputs.
struct PairRange {
    int32_t Min1 = 0, Max1 = 0, Min2 = 0, Max2 = 0;
};

// Whether both outputs of every row (fixed A) are monotone in B, and both
// outputs of every column (fixed B) monotone in A over A >= 0 and over A <= 0,
// as the exact |A| sin C + B cos C and |A| cos C - B sin C are (and, across
// A = 0 too, A sin C + B cos C and A cos C - B sin C of a turn that keeps A's
// sign). Each direction may differ from row to row and from column to column.
bool isMonotone(const PairTable& Table);

// The ranges of the outputs over inputs A0..A1 by B0..B1 (inside the table,
// A0 <= A1, B0 <= B1), read at the corners of the rectangle and, where it
// spans A = 0, at A = 0: exact for a table that isMonotone, where no other
// input can hold an extreme.
inline PairRange rangeOver(const PairTable& Table, int32_t A0, int32_t A1, int32_t B0, int32_t B1) {
    PairRange range{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
    auto take = [&](int32_t A) {
        const std::array<int16_t, 2>* row = Table.row(A);
        for (const int32_t B : {B0, B1}) {
            const std::array<int16_t, 2>& entry = row[B - Table.MinB];
            range.Min1 = std::min<int32_t>(range.Min1, entry[0]);
            range.Max1 = std::max<int32_t>(range.Max1, entry[0]);
            range.Min2 = std::min<int32_t>(range.Min2, entry[1]);
            range.Max2 = std::max<int32_t>(range.Max2, entry[1]);
        }
    };
    take(A0);
    take(A1);
    if (A0 < 0 && A1 > 0)
        take(0);
    return range;
}
