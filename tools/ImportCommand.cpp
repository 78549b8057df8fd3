#include "Cli.h"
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

// import [--section N] IN.vxl OUT.svxl: section N (0 by default) of the VXL
// file as a project whose cubes build exactly its used cells with their
// colours, carrying the section's name, tailer and normals as import data.
// Prints "NAME: C used cells in K cubes". Nothing is written when the file
// does not load or the section cannot be imported.
int runImport(const std::vector<std::string>& arguments) {
    std::vector<std::string> files;
    int section = 0;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--section") {
            const std::string text = i + 1 < arguments.size() ? arguments[++i] : std::string();
            const std::optional<int> number = parseSectionOption("import", text);
            if (!number)
                return kExitUsage;
            section = *number;
        } else {
            files.push_back(arguments[i]);
        }
    }
    if (!expectArguments(files, 2, "import"))
        return kExitUsage;
    try {
        const std::unique_ptr<TVoxel> document = readVxlForImport(files[0]);
        const ProjectFileContents contents = importSection(*document, section);
        safeSave(QString::fromStdString(files[1]),
                 writeProjectFile(contents.Project, contents.XSize, contents.YSize, contents.ZSize,
                                  contents.Imported));
        const ImportedSection& imported = contents.Imported.front();
        std::printf("%s: %zu used cells in %d %s\n", imported.name().c_str(),
                    imported.Cells.count(), contents.Project.Count,
                    contents.Project.Count == 1 ? "cube" : "cubes");
    } catch (const IoError& error) {
        return reportFailure(error.what()); // names the file
    } catch (const VxlFailure& error) {
        return reportFailure(files[0], error.what());
    } catch (const std::exception& error) {
        return reportFailure(files[0], failureReport(error));
    }
    return kExitOk;
}
