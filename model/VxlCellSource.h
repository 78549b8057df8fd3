#pragma once

// Where the VXL writer takes a section's cells from, column by column, in
// place of the section's grid: lets a caller write a model it never holds
// whole in memory (the command-line export composes each column from the
// cube list as the writer asks for it).

#include <cstdint>

class VxlCellSource {
public:
    virtual ~VxlCellSource() = default;
    // The packed cells of column (X, Y) from z 0 upwards: Count of them, the
    // rest of the column empty. The pointer stays valid until the next call.
    // The writer asks for the columns in file order: Y outer, X inner.
    virtual const uint32_t* column(int32_t X, int32_t Y, int32_t& Count) = 0;
};
