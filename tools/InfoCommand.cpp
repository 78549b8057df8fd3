#include "Cli.h"
#include "CliArguments.h"
#include "Commands.h"
#include "SectionText.h"

#include "Voxel.h"

#include <cstdio>

namespace {

std::string triple(const float values[3]) {
    char text[96];
    std::snprintf(text, sizeof text, "%.9g %.9g %.9g", static_cast<double>(values[0]),
                  static_cast<double>(values[1]), static_cast<double>(values[2]));
    return text;
}

// Prints the file header's counters and, per section, its name (as
// sectionNameText shows it), sizes, normals type, scale, bounds and number
// of used cells, then the file's total of used cells ("N voxels"). An
// exported empty model is read too.
int runInfo(const CliArguments& arguments) {
    const std::string& file = arguments.file(0);
    TVoxel voxel;
    if (const int status = describeVoxelFile(voxel, file); status != kExitOk) {
        return status;
    }
    const TVoxelHeader& header = voxel.Header;
    std::printf("file %s\n", file.c_str());
    std::printf("palettes %d\nsections %d\ntailers %d\nbody size %d\nremap %u %u\n",
                header.NumPalettes, header.NumSections, header.NumTailers, header.BodySize,
                header.RemapStart, header.RemapEnd);
    std::size_t total = 0;
    for (std::size_t n = 0; n < voxel.Sections.size(); ++n) {
        const TVoxelSection& section = *voxel.Sections[n];
        const TVoxelSectionTailer& tailer = section.Tailer;
        std::size_t used = 0;
        for (uint32_t cell : section.Data) {
            used += (cell & kUsedBit) != 0 ? 1 : 0;
        }
        total += used;
        std::printf("section %zu %s\n", n, sectionNameText(section.Header).c_str());
        std::printf("  size %ux%ux%u\n", tailer.XSize, tailer.YSize, tailer.ZSize);
        std::printf("  normals %u\n", tailer.NormalsType);
        std::printf("  scale %.9g\n", static_cast<double>(tailer.Scale));
        std::printf("  min bounds %s\n", triple(tailer.MinBounds).c_str());
        std::printf("  max bounds %s\n", triple(tailer.MaxBounds).c_str());
        std::printf("  used cells %zu\n", used);
    }
    std::printf("%zu voxels\n", total);
    return kExitOk;
}

} // namespace

const CliCommand kInfoCommand{
    .name = "info",
    .files = "FILE.vxl",
    .fileCount = 1,
    .summary = "print the header counters and each section's records",
    .description = "Prints the file header's counters (palettes, sections, tailers, body size, "
                   "remap range), then for each section its number and name, its size, normals "
                   "type, scale, bounds and number of used cells, and last the file's total of "
                   "used cells (\"N voxels\"). A section's name is printed as stored, spaces "
                   "included; a backslash shows as \\\\ and any other byte that is not printable "
                   "ASCII as \\xNN. The export of a model whose every cell was erased is read "
                   "too (\"0 voxels\").",
    .options = {},
    .run = runInfo,
};
