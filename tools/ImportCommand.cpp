/*
 * Turns a VXL file into a project file, or hands a MagicaVoxel file to runVoxImport. For VXL input
 * the model is read first, then the motion file beside it, which may be dropped with a warning;
 * the import builds the whole project in memory, safeSave writes it, and only then are the counts
 * printed. Failures while reading the model, importing or saving arrive as exceptions, which
 * runImport turns into a report and its exit status.
 */
#include "Cli.h"
#include "CliArguments.h"
#include "CliNumbers.h"
#include "Commands.h"
#include "VoxCommands.h"

#include "ModelFileKind.h"
#include "ProjectErrors.h"
#include "ProjectExport.h"
#include "SafeSave.h"
#include "VoxImport.h"
#include "VxlImport.h"

#include <Errors.h>
#include <HugePages.h>
#include <VxlModel.h>

#include <QString>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <span>

namespace {

void printSection(const std::string& name, std::size_t cells, std::size_t cubes) {
    std::printf("%s: %zu used cells in %zu %s\n", name.c_str(), cells, cubes,
                cubes == 1 ? "cube" : "cubes");
}

// The contents come in two layouts. With Sections empty, the one imported section is Imported's
// first entry and its cubes lie in Project.Cubes. Otherwise Sections lists every section, yet the
// first one's cubes are still counted in Project.Cubes and only the later ones in their own lists.
void printImported(const ProjectFileContents& contents) {
    if (contents.Sections.empty()) {
        const ImportedSection& imported = contents.Imported.front();
        printSection(imported.name(), imported.Cells.count(), contents.Project.Cubes.size());
        return;
    }
    for (std::size_t n = 0; n < contents.Sections.size(); ++n) {
        const ProjectSection& section = contents.Sections[n];
        printSection(section.name(), section.Imported->Cells.count(),
                     n == 0 ? contents.Project.Cubes.size() : section.Cubes.Cubes.size());
    }
    if (contents.Frames > 0)
        std::printf("motion: %u %s\n", contents.Frames, contents.Frames == 1 ? "frame" : "frames");
}

// The motion file beside input, read; nothing (after a warning naming why)
// when there is none or it cannot be used.
std::optional<HvaContents> motionBeside(const std::string& input) {
    const std::string path = motionFileBeside(input);
    if (path.empty())
        return std::nullopt;
    // Declared outside the try block because readHva reads these bytes through a span after the
    // block has ended.
    HugePageBytes bytes;
    try {
        bytes = readVxlFileBytes(path);
    } catch (const IoError& error) {
        std::fprintf(stderr, "kvadrel-cli: %s The model is imported without it.\n", error.what());
        return std::nullopt;
    }
    std::string problem;
    std::optional<HvaContents> motion =
        readHva(std::span<const uint8_t>(bytes.data(), bytes.size()), problem);
    if (!motion)
        std::fprintf(stderr, "kvadrel-cli: %s: %s The model is imported without it.\n",
                     path.c_str(), problem.c_str());
    return motion;
}

// import [--section N] IN.vxl OUT.svxl: every section of the VXL file (or
// with --section only section N) as a project whose cubes build exactly the
// used cells with their colours, carrying each section's name, tailer and
// normals as import data, and every frame of the motion file beside it.
// Prints "NAME: C used cells in K cubes" for each section. Nothing is
// written when the file does not load or a section cannot be imported. A
// MagicaVoxel file (by its first bytes, or a .vox that is no model) goes to
// runVoxImport.
int runImport(const CliArguments& arguments) {
    // The kind found in the file decides first, and the name only when no model is recognised, so
    // a MagicaVoxel file named "a.vxl" still goes to runVoxImport.
    const ModelFileKind kind = modelFileKindAt(arguments.file(0));
    if (kind == ModelFileKind::Vox || (kind == ModelFileKind::NoModel && isVoxPath(arguments.file(0))))
        return runVoxImport(arguments);
    // The command's option table is shared by both file kinds, so options that mean nothing for a
    // VXL file are refused here rather than ignored.
    if (arguments.has("--palette") || arguments.has("--keep-palette") || arguments.has("--flatten"))
        return arguments.refuse("--palette, --keep-palette and --flatten are for .vox files");
    std::optional<int> section;
    if (const auto text = arguments.value("--section")) {
        // The upper limit keeps the number within int for the cast below; whether the model has
        // such a section is not checked here.
        const auto number = parseWhole(*text, 0, 65535);
        if (!number)
            return arguments.refuse("--section needs a section number (0 for the first), not \"" +
                                    *text + "\"");
        section = static_cast<int>(*number);
    }
    const std::string& input = arguments.file(0);
    try {
        const std::unique_ptr<VxlModel> document = readVxlForImport(input);
        std::optional<HvaContents> motion;
        // A single section is imported without motion, so the motion file is not even opened and
        // cannot cause a warning.
        if (!section)
            motion = motionBeside(input);
        // Motion is used only with one entry for each section. A file for 2 sections beside a
        // model of 3 is reported and dropped, and the import goes on as if there were none.
        if (motion && motion->Motion.size() != document->Sections.size()) {
            std::fprintf(stderr,
                         "kvadrel-cli: %s: The motion file has %zu sections and the model %zu. "
                         "The model is imported without it.\n",
                         motionFileBeside(input).c_str(), motion->Motion.size(),
                         document->Sections.size());
            motion.reset();
        }
        // A null pointer tells importModel that there is no motion. The contents are complete
        // before the save below, so an import that throws leaves OUT.svxl as it was.
        const ProjectFileContents contents =
            section ? importSection(*document, *section)
                    : importModel(*document, motion ? &*motion : nullptr);
        safeSave(QString::fromStdString(arguments.file(1)), projectFileBytes(contents));
        // Printed after the save, so the counts on standard output stand for a project that was
        // written.
        printImported(contents);
    } catch (const IoError& error) {
        return reportFailure(error.what()); // names the file
    } catch (const VxlFailure& error) {
        return reportFailure(input, error.what());
    } catch (const std::exception& error) {
        // Other standard exceptions, a failed allocation for instance, are put into words by
        // failureReport and end in a reported failure too.
        return reportFailure(input, failureReport(error));
    }
    return kExitOk;
}

} // namespace

// One table serves both kinds of input, and runImport sorts out which options fit the file. The
// description states limits as plain text, such as 64 sections and 1,000,000 cubes, so a changed
// limit needs a changed sentence here.
const CliCommand kImportCommand{
    .name = "import",
    .files = "IN.vxl|IN.vox OUT.svxl",
    .fileCount = 2,
    .summary = "import a VXL file's sections or a MagicaVoxel file's models as a project",
    .description =
        "Turns every section of IN.vxl into a section of the project OUT.svxl: a list of cubes "
        "that builds exactly the section's used cells with their colours, on a grid of the "
        "section's size. The project keeps each section's name, tailer and every cell's colour "
        "and normal, so an export for the same game gives them back. The motion file beside "
        "IN.vxl (the same name with .hva), if there is one with a column for every section, "
        "comes along with every frame; one that cannot be read is reported and left out. "
        "Prints each section's name, its used cells and the number of cubes, and the motion "
        "file's frames. A file of more than 64 sections, or a section that would need more "
        "than 1,000,000 cubes, is refused, and nothing is written. "
        "A MagicaVoxel file (IN.vox) gives every placement of a model in its scene a section, "
        "the models in file order, each named by its node's name or \"Model N\" (its later "
        "placements with \" 2\", \" 3\"...), sized to the model, its voxels as cubes and its "
        "place in the scene as the section's placement; a scene of more than 64 placements is "
        "refused unless --flatten merges them all into one section. Each colour becomes the nearest colour of the "
        "project's palette (exactly where the palette holds it, never index 0, never a house "
        "colour 16-31 unless exact), and the import prints the models and placements, how many colours matched exactly and "
        "the largest difference. A .vox file that is not MagicaVoxel's, has a model over 255 on "
        "an axis, more than 4096 models, chunks that run past their parent, counts that cannot fit "
        "or voxels in a chunk other than XYZI is refused, and nothing is written.",
    .options =
        {
            {"--section", "N",
             "import only section N, counted from 0, without the motion file (all sections); "
             "VXL only"},
            {"--palette", "FILE.pal",
             "match a .vox file's colours to this game palette (the default palette)"},
            {"--flatten", "",
             "merge every placement of a .vox file's scene into one section, later placements "
             "over earlier ones (refused when the scene spans more than 255 cells on an axis)"},
            {"--keep-palette", "",
             "keep a .vox file's colour indices unchanged: its palette becomes the project's "
             "(load it in the editor to see the colours)"},
        },
    .run = runImport,
};
