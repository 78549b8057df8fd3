/*
 * Prints a plain-text summary of one model or project file to standard output. runInfo chooses
 * between two paths: runProjectInfo reads a project and lists its sections through
 * printProjectSection, while for a model runInfo loads a VxlModel and counts the used cells
 * itself. On both paths the printing here starts after loading has succeeded, so a failed load
 * leaves no half-written listing from these functions. kInfoCommand at the end ties runInfo to the
 * command word and holds its help text.
 */
#include "Cli.h"
#include "CliArguments.h"
#include "Commands.h"
#include "SectionText.h"

#include "ModelFileKind.h"
#include "ProjectExport.h"
#include "ProjectStorage.h"
#include "VoxelProject.h"

#include "VxlModel.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace {

// Nine significant digits are enough for a float to be read back to the same value, and %g drops
// trailing zeros, so 0.5 stays "0.5".
std::string triple(const float values[3]) {
    // The longest float in this format, such as -1.17549435e-38, takes 15 characters; three of
    // them with two spaces and the end mark need 48 bytes, so nothing is cut off.
    char text[96];
    std::snprintf(text, sizeof text, "%.9g %.9g %.9g", static_cast<double>(values[0]),
                  static_cast<double>(values[1]), static_cast<double>(values[2]));
    return text;
}

// Looks at the name alone and ignores case, so "UNIT.SVXL" counts too; runInfo checks the content
// separately.
bool isProjectFile(const std::string& file) {
    return QString::fromStdString(file).endsWith(QLatin1String(".svxl"), Qt::CaseInsensitive);
}

// The cube count is passed in because it is stored in different places for the first section and
// the later ones. A null imported is a normal case and prints "imported no".
void printProjectSection(std::size_t n, const SectionHeader& header, const SectionTailer& tailer,
                         std::size_t cubes, const ImportedSection* imported) {
    std::printf("section %zu %s\n", n, sectionNameText(header).c_str());
    std::printf("  size %ux%ux%u\n", tailer.XSize, tailer.YSize, tailer.ZSize);
    std::printf("  cubes %zu\n", cubes);
    if (imported != nullptr)
        std::printf("  imported %s, %zu used cells\n", sectionNameText(imported->Header).c_str(),
                    imported->Cells.count());
    else
        std::printf("  imported no\n");
}

// A project file: its sections, each with its name, size, number of cubes
// and import data, the current section, the motion file's frames, and why
// damaged data after the cube list was dropped.
int runProjectInfo(const std::string& file) {
    // Declared outside the try block because the printing below still needs both after loading.
    ProjectFileContents contents;
    SectionHeader plainHeader;
    try {
        contents = readProject(readProjectToOpen(file), file);
        // The template is fetched even when the project stores its own sections, so a failure here
        // ends the command as a failed read does. front() needs the template to have at least one
        // section.
        plainHeader = templateDocument()->Sections.front()->Header;
    } catch (const std::exception& error) {
        return reportFailure(failureReport(error));
    }
    // An empty section list still stands for one section, so 0 is printed as 1. The type is
    // spelled out because std::max can't deduce one from a std::size_t and an int.
    const std::size_t count = std::max<std::size_t>(contents.Sections.size(), 1);
    std::printf("project %s\nsections %zu\ncurrent %d\nframes %u\n", file.c_str(), count,
                contents.Current, contents.Frames);
    // Without stored sections the single section is put together from the project-wide fields: the
    // size from contents, the cubes from contents.Project, and the name from the first import or,
    // failing that, the template.
    if (contents.Sections.empty()) {
        const ImportedSection* imported =
            contents.Imported.empty() ? nullptr : &contents.Imported.front();
        SectionTailer tailer;
        // Only the three sizes are set, since printProjectSection reads nothing else from the
        // tailer.
        tailer.XSize = contents.XSize, tailer.YSize = contents.YSize, tailer.ZSize = contents.ZSize;
        printProjectSection(0, imported ? imported->Header : plainHeader, tailer,
                            contents.Project.Cubes.size(), imported);
    }
    for (std::size_t n = 0; n < contents.Sections.size(); ++n) {
        const ProjectSection& section = contents.Sections[n];
        // The first section's cubes are held in contents.Project and the others' in their own
        // entry: with two sections, n = 0 counts contents.Project.Cubes and n = 1 counts
        // contents.Sections[1].Cubes.Cubes.
        printProjectSection(n, section.Header, section.Tailer,
                            n == 0 ? contents.Project.Cubes.size() : section.Cubes.Cubes.size(),
                            section.Imported.get());
    }
    if (!contents.DroppedImport.empty())
        std::printf("dropped %s\n", contents.DroppedImport.c_str());
    return kExitOk;
}

// Prints the file header's counters and, per section, its name (as
// sectionNameText shows it), sizes, normals type, scale, bounds and number
// of used cells, then the file's total of used cells ("N voxels"). An
// exported empty model is read too. A project file (.svxl, unless its
// first bytes are a model's) is shown by runProjectInfo.
int runInfo(const CliArguments& arguments) {
    const std::string& file = arguments.file(0);
    // The name is tested first, so the file's kind is looked up only for .svxl names. A model
    // saved under such a name falls through to the voxel reader below.
    if (isProjectFile(file) && modelFileKindAt(file) == ModelFileKind::NoModel)
        return runProjectInfo(file);
    VxlModel voxel;
    // The status is passed on unchanged, and voxel is read only after kExitOk.
    if (const int status = describeVoxelFile(voxel, file); status != kExitOk) {
        return status;
    }
    const VxlHeader& header = voxel.Header;
    std::printf("file %s\n", file.c_str());
    std::printf("palettes %d\nsections %d\ntailers %d\nbody size %d\nremap %u %u\n",
                header.NumPalettes, header.NumSections, header.NumTailers, header.BodySize,
                header.RemapStart, header.RemapEnd);
    std::size_t total = 0;
    for (std::size_t n = 0; n < voxel.Sections.size(); ++n) {
        const VoxelSection& section = *voxel.Sections[n];
        const SectionTailer& tailer = section.Tailer;
        std::size_t used = 0;
        // The count comes from the cells themselves, not from a stored counter: a cell adds 1 when
        // kUsedBit is set, so three cells with the bit set in two of them give 2.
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
    // A file without sections skips the loop and ends with "0 voxels".
    std::printf("%zu voxels\n", total);
    return kExitOk;
}

} // namespace

// fileCount has to match what runInfo reads, here file(0) alone. Designated initializers must keep
// the order in which CliCommand declares its members.
const CliCommand kInfoCommand{
    .name = "info",
    .files = "FILE.vxl|FILE.svxl",
    .fileCount = 1,
    .summary = "print the header counters and each section's records, or a project's sections",
    .description =
        "Prints the file header's counters (palettes, sections, tailers, body size, "
        "remap range), then for each section its number and name, its size, normals "
        "type, scale, bounds and number of used cells, and last the file's total of "
        "used cells (\"N voxels\"). A section's name is printed as stored, spaces "
        "included; a backslash shows as \\\\ and any other byte that is not printable "
        "ASCII as \\xNN. The export of a model whose every cell was erased is read "
        "too (\"0 voxels\"). For a project (a file ending in .svxl) it prints the number of "
        "sections, the current one (counted from 0) and the motion file's frames, "
        "then for each section its number and name, size, number of cubes and what it "
        "was imported from (the imported name and used cells, or \"no\"), and, when "
        "data after the cube list was damaged, \"dropped\" with what was dropped. A "
        "project without stored sections shows its one section by the built-in "
        "template's name.",
    .options = {},
    .run = runInfo,
};
