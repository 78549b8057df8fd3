// The MagicaVoxel reader and writer. Either the reader refuses the bytes with
// a sentence, or every model it gives has a size of 1..255 on each axis with
// its voxels inside and colours 1..255, at most 4096 models, every placement naming one of them,
// and the writer's
// bytes read back to the same models, names and places.

#include "VoxFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace {

[[noreturn]] void mismatch(const char* what) {
    std::fprintf(stderr, "fuzz_vox: %s\n", what);
    __builtin_trap();
}

bool modelValid(const VoxModel& model) {
    for (int32_t size : model.Size)
        if (size < 1 || size > kVoxMaxModelSize)
            return false;
    for (const VoxVoxel& voxel : model.Voxels)
        if (voxel.X >= model.Size[0] || voxel.Y >= model.Size[1] || voxel.Z >= model.Size[2] ||
            voxel.Colour == 0)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string problem;
    const std::optional<VoxContents> read = readVox(std::span<const uint8_t>(data, size), problem);
    if (!read) {
        if (problem.empty())
            mismatch("a refused file without a reason");
        return 0;
    }
    if (read->Models.size() > kVoxMaxFileModels)
        mismatch("more models than the reader takes");
    if (read->Placements.size() < read->Models.size())
        mismatch("a model without a placement");
    for (const VoxPlacement& placement : read->Placements)
        if (placement.Model >= read->Models.size())
            mismatch("a placement of no model");
    for (const VoxModel& model : read->Models)
        if (!modelValid(model))
            mismatch("a model out of its bounds");
    const std::optional<VoxContents> again = readVox(writeVox(*read), problem);
    if (!again || again->Models.size() != read->Models.size())
        mismatch("the writer's bytes do not read back");
    for (std::size_t n = 0; n < read->Models.size(); ++n)
        if (again->Models[n].Voxels != read->Models[n].Voxels ||
            again->Models[n].Size != read->Models[n].Size ||
            again->Models[n].Place != read->Models[n].Place ||
            again->Models[n].Name != read->Models[n].Name)
            mismatch("the writer's model differs");
    return 0;
}
