#include "Cli.h"
#include "CliArguments.h"
#include "CliNumbers.h"
#include "Commands.h"

#include "ProjectErrors.h"
#include "ProjectExport.h"
#include "SafeSave.h"
#include "VxlImport.h"

#include <Errors.h>
#include <Voxel.h>

#include <QString>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

// import [--section N] IN.vxl OUT.svxl: section N (0 by default) of the VXL
// file as a project whose cubes build exactly its used cells with their
// colours, carrying the section's name, tailer and normals as import data.
// Prints "NAME: C used cells in K cubes". Nothing is written when the file
// does not load or the section cannot be imported.
int runImport(const CliArguments& arguments) {
    int section = 0;
    if (const auto text = arguments.value("--section")) {
        const auto number = parseWhole(*text, 0, 65535);
        if (!number)
            return arguments.refuse("--section needs a section number (0 for the first), not \"" +
                                    *text + "\"");
        section = static_cast<int>(*number);
    }
    const std::string& input = arguments.file(0);
    try {
        const std::unique_ptr<TVoxel> document = readVxlForImport(input);
        const ProjectFileContents contents = importSection(*document, section);
        safeSave(QString::fromStdString(arguments.file(1)),
                 writeProjectFile(contents.Project, contents.XSize, contents.YSize, contents.ZSize,
                                  contents.Imported));
        const ImportedSection& imported = contents.Imported.front();
        const std::size_t cubes = contents.Project.Cubes.size();
        std::printf("%s: %zu used cells in %zu %s\n", imported.name().c_str(),
                    imported.Cells.count(), cubes, cubes == 1 ? "cube" : "cubes");
    } catch (const IoError& error) {
        return reportFailure(error.what()); // names the file
    } catch (const VxlFailure& error) {
        return reportFailure(input, error.what());
    } catch (const std::exception& error) {
        return reportFailure(input, failureReport(error));
    }
    return kExitOk;
}

} // namespace

const CliCommand kImportCommand{
    .name = "import",
    .files = "IN.vxl OUT.svxl",
    .fileCount = 2,
    .summary = "import a VXL file's section as a project of cubes",
    .description =
        "Turns one section of IN.vxl into the project OUT.svxl: a list of cubes that builds "
        "exactly the section's used cells with their colours, on a grid of the section's size. "
        "The project keeps the section's name, tailer and every cell's colour and normal, so an "
        "export for the same game gives them back. Prints the section's name, its used cells "
        "and the number of cubes. A section that would need more than 1,000,000 cubes is "
        "refused, and nothing is written.",
    .options =
        {
            {"--section", "N", "the section to import, counted from 0 (0)"},
        },
    .run = runImport,
};
