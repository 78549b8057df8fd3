// The VXL reader on arbitrary bytes. Whatever loads is written again and
// read back: the second load must give the same sections, cell for cell,
// and writing that a second time must give the same bytes.

#include "Voxel.h"
#include "VxlOutput.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

[[noreturn]] void mismatch(const char* what) {
    std::fprintf(stderr, "fuzz_vxl: %s\n", what);
    __builtin_trap();
}

bool hasUsedCell(const TVoxelSection& section) {
    for (uint32_t cell : section.Data)
        if (cell & kUsedBit)
            return true;
    return false;
}

// Used cells equal in place, colour and normal; unused cells are not written.
bool sameUsedCells(const TVoxelSection& a, const TVoxelSection& b) {
    if (a.Tailer.XSize != b.Tailer.XSize || a.Tailer.YSize != b.Tailer.YSize ||
        a.Tailer.ZSize != b.Tailer.ZSize || a.Data.size() != b.Data.size())
        return false;
    for (std::size_t i = 0; i < a.Data.size(); ++i) {
        const bool usedA = (a.Data[i] & kUsedBit) != 0;
        const bool usedB = (b.Data[i] & kUsedBit) != 0;
        if (usedA != usedB || (usedA && (a.Data[i] & 0xFFFF) != (b.Data[i] & 0xFFFF)))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    TVoxel voxel;
    if (!voxel.LoadFromBytes(data, size, "input.vxl"))
        return 0;

    MemoryOutput first;
    if (!voxel.SaveToFile("first.vxl", first))
        mismatch("writing into memory failed");

    TVoxel again;
    const VxlResult readBack =
        again.LoadFromBytes(first.bytes().data(), first.bytes().size(), "first.vxl");
    // The writer stores no empty column, so a section without a used cell
    // reads back as "no column used" (code 6); every section before it must
    // have come back unchanged.
    const std::size_t sections = voxel.Sections.size();
    std::size_t firstEmpty = sections;
    for (std::size_t n = 0; n < sections; ++n)
        if (!hasUsedCell(*voxel.Sections[n])) {
            firstEmpty = n;
            break;
        }
    if (firstEmpty < sections) {
        if (readBack || readBack.ErrorCode != kVxlBadSpan)
            mismatch("a section without used cells did not fail to read back");
        if (again.Sections.size() != sections)
            mismatch("section count changed");
    } else if (!again.IsLoaded()) {
        mismatch("the written file does not load");
    }
    for (std::size_t n = 0; n < firstEmpty; ++n)
        if (!sameUsedCells(*voxel.Sections[n], *again.Sections[n]))
            mismatch("a section read back with other cells");
    if (!again.IsLoaded())
        return 0;

    MemoryOutput second;
    if (!again.SaveToFile("second.vxl", second))
        mismatch("writing the read-back document into memory failed");
    if (second.bytes() != first.bytes())
        mismatch("writing the read-back document gives other bytes");
    return 0;
}
