// The VXL reader on arbitrary bytes. Whatever loads is written again and
// read back: the second load must give the same sections, cell for cell,
// and writing that a second time must give the same bytes. The normals patch
// reads the same bytes through the same span walk: it must accept and refuse
// exactly what the reader does, keep the file's size, and for a file of our
// writer give the bytes of loading it, computing its normals and writing it.

#include "NormalEstimator.h"
#include "NormalTables.h"
#include "VxlModel.h"
#include "VxlNormalsPatch.h"
#include "VxlOutput.h"

#include <algorithm>
#include <vector>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

[[noreturn]] void mismatch(const char* what) {
    std::fprintf(stderr, "fuzz_vxl: %s\n", what);
    __builtin_trap();
}

bool hasUsedCell(const VoxelSection& section) {
    for (uint32_t cell : section.Data)
        if (cell & kUsedBit)
            return true;
    return false;
}

// Used cells equal in place, colour and normal; unused cells are not written.
bool sameUsedCells(const VoxelSection& a, const VoxelSection& b) {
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

// Each section's own type where it has a table, Tiberian Sun's otherwise;
// the radius cycles through 2..4 to stay quick.
std::vector<SectionNormalsChoice> choicesFor(const VxlNormalsPatch& patch) {
    std::vector<SectionNormalsChoice> choices;
    for (std::size_t n = 0; n < patch.sectionCount(); ++n) {
        const uint8_t type = patch.sectionTailer(n).NormalsType;
        choices.push_back({normalTableFor(type).empty() ? kNormalsTypeTiberianSun : type,
                           2 + static_cast<int>(n % 3)});
    }
    return choices;
}

// The patch agrees with the reader's result for these bytes; returns the
// patched bytes when both accepted them.
std::vector<uint8_t> checkPatch(const uint8_t* data, std::size_t size, const VxlResult& loaded,
                                std::vector<SectionNormalsChoice>& choices) {
    VxlNormalsPatch patch;
    const VxlResult read = patch.read(std::span<const uint8_t>(data, size));
    if (read.ErrorCode != loaded.ErrorCode || read.ErrorText != loaded.ErrorText ||
        read.DebugFailure != loaded.DebugFailure)
        mismatch("the normals patch and the reader disagree");
    if (!read)
        return {};
    choices = choicesFor(patch);
    const HugePageBytes one = patch.patched(choices, 1);
    if (one.size() != size)
        mismatch("the normals patch changed the file's size");
    if (patch.patched(choices, 3) != one)
        mismatch("the normals patch gives other bytes on three threads");
    std::vector<uint8_t> inPlace(data, data + size);
    VxlNormalsPatch again;
    if (!again.read(inPlace))
        mismatch("the normals patch refuses a copy of the bytes it read");
    again.patchInPlace(inPlace, choices, 2);
    if (!std::equal(inPlace.begin(), inPlace.end(), one.begin(), one.end()))
        mismatch("the normals patch gives other bytes in place");
    return {one.begin(), one.end()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    VxlModel voxel;
    const VxlResult loaded = voxel.loadFromBytes(data, size, "input.vxl");
    std::vector<SectionNormalsChoice> choices;
    checkPatch(data, size, loaded, choices);
    if (!loaded)
        return 0;

    MemoryOutput first;
    if (!voxel.saveToFile("first.vxl", first))
        mismatch("writing into memory failed");

    VxlModel again;
    const VxlResult readBack =
        again.loadFromBytes(first.bytes().data(), first.bytes().size(), "first.vxl");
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
    } else if (!again.isLoaded()) {
        mismatch("the written file does not load");
    }
    for (std::size_t n = 0; n < firstEmpty; ++n)
        if (!sameUsedCells(*voxel.Sections[n], *again.Sections[n]))
            mismatch("a section read back with other cells");
    if (!again.isLoaded())
        return 0;

    MemoryOutput second;
    if (!again.saveToFile("second.vxl", second))
        mismatch("writing the read-back document into memory failed");
    if (second.bytes() != first.bytes())
        mismatch("writing the read-back document gives other bytes");

    // The written file is laid out by our writer: patching it must give what
    // computing on the loaded document and writing it again gives.
    const std::vector<uint8_t> patched =
        checkPatch(first.bytes().data(), first.bytes().size(), {}, choices);
    for (std::size_t n = 0; n < again.Sections.size(); ++n) {
        VoxelSection& section = *again.Sections[n];
        computeNormals(section, normalTableFor(choices[n].NormalsType), choices[n].Radius, 1);
        section.Tailer.NormalsType = choices[n].NormalsType;
    }
    MemoryOutput third;
    if (!again.saveToFile("third.vxl", third))
        mismatch("writing the document with computed normals failed");
    if (third.bytes() != patched)
        mismatch("the normals patch differs from computing and writing");
    return 0;
}
