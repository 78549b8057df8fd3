/*
 * Runs import and export for .vox files. Both first refuse options that do not apply and then load
 * the palette, so a bad command line or palette ends the command before the input is opened.
 * Import reads the file, converts it, hands the project bytes to safeSave() and then prints a
 * summary; export leaves the work to exportProjectAsVox() and reports its failure or warning.
 */
#include "VoxCommands.h"

#include "Cli.h"

#include "GamePalette.h"
#include "ProjectErrors.h"
#include "ProjectExport.h"
#include "SafeSave.h"
#include "VoxExport.h"
#include "VoxImport.h"

#include <Errors.h>

#include <QString>

#include <cstdio>
#include <exception>

namespace {

// The palette of --palette FILE.pal, else the default palette. Reports and
// returns false when the file cannot be loaded.
bool projectPalette(const CliArguments& arguments, GamePalette& palette) {
    // The default is set first, so palette holds a usable value both without the option and after
    // a failed load.
    palette = templatePalette();
    if (const auto path = arguments.value("--palette")) {
        try {
            palette = loadGamePaletteFile(*path);
        } catch (const IoError& error) {
            reportFailure(error.what());
            return false;
        }
    }
    return true;
}

// Prints a line per section, then the import's description and how the colours were treated.
void printImported(const VoxImportResult& result, VoxColours colours) {
    const ProjectFileContents& contents = result.Contents;
    for (std::size_t n = 0; n < contents.Sections.size(); ++n) {
        const ProjectSection& section = contents.Sections[n];
        // The first section's cubes are kept in the project itself, those of later sections in the
        // section, so the count comes from two places.
        const std::size_t cubes =
            n == 0 ? contents.Project.Cubes.size() : section.Cubes.Cubes.size();
        std::printf("%s: %d x %d x %d cells in %zu %s\n", section.name().c_str(),
                    section.Tailer.XSize, section.Tailer.YSize, section.Tailer.ZSize, cubes,
                    cubes == 1 ? "cube" : "cubes");
    }
    std::printf("%s\n", describeVoxImport(result).c_str());
    if (result.DefaultPalette)
        std::printf("The file has no palette: its colours are MagicaVoxel's default palette.\n");
    // With Keep there was no matching to report on, so just the number of kept indices is shown.
    if (colours == VoxColours::Keep)
        std::printf("colours: %zu indices kept as the file has them\n", result.Colours.Colours);
    else
        std::printf("colours: %s\n", describeColourReport(result.Colours).c_str());
}

} // namespace

int runVoxImport(const CliArguments& arguments) {
    if (arguments.has("--section"))
        return arguments.refuse("--section is for VXL files; a .vox file imports every model");
    const VoxColours colours =
        arguments.has("--keep-palette") ? VoxColours::Keep : VoxColours::Match;
    // Keeping the file's indices leaves nothing to match against a palette, so the two options
    // together are refused rather than one being ignored.
    if (colours == VoxColours::Keep && arguments.has("--palette"))
        return arguments.refuse("--keep-palette and --palette exclude each other");
    GamePalette palette;
    if (!projectPalette(arguments, palette))
        return kExitFailure;
    const std::string& input = arguments.file(0);
    // Reading, converting and saving share one try block, so an exception from any of them skips
    // the summary and becomes a failure status. The std::exception handler has to stay last, since
    // it would also take the types derived from it.
    try {
        const VoxContents file = readVoxForImport(input);
        const VoxImportResult result =
            importVox(file, palette, colours,
                      arguments.has("--flatten") ? VoxSceneImport::Flatten : VoxSceneImport::Sections);
        safeSave(QString::fromStdString(arguments.file(1)), projectFileBytes(result.Contents));
        printImported(result, colours);
    } catch (const IoError& error) {
        return reportFailure(error.what()); // names the file
    } catch (const VoxTooManyPlacements& refused) {
        // This message starts with the input's name and is given the option's name, "--flatten",
        // for its text.
        return reportFailure(input,
                             tooManyPlacementsText(refused.Models, refused.Placements, "--flatten"));
    } catch (const std::exception& error) {
        return reportFailure(input, failureReport(error));
    }
    return kExitOk;
}

int runVoxExport(const CliArguments& arguments) {
    // These options exist for the other export formats; naming the first one found gives the user
    // a precise refusal instead of silently dropping it.
    for (const char* option : {"--game", "--hva", "--normals", "--radius"})
        if (arguments.has(option))
            return arguments.refuse(std::string(option) + " is for VXL files, not .vox");
    GamePalette palette;
    if (!projectPalette(arguments, palette))
        return kExitFailure;
    std::string warning;
    // A returned text means failure and ends the command with a failure status.
    if (const auto failure =
            exportProjectAsVox(arguments.file(0), arguments.file(1), palette, warning))
        return reportFailure(*failure);
    // A warning does not change the exit status: the export counts as done, and the line goes to
    // standard error so that standard output stays free of it.
    if (!warning.empty())
        std::fprintf(stderr, "kvadrel-cli: %s: %s\n", arguments.file(1).c_str(), warning.c_str());
    return kExitOk;
}
