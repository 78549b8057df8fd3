#include "ProjectExport.h"

#include "ProjectStorage.h"

#include <Errors.h>

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <new>

namespace {

// Messages fit one line of a report.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// A report ends with a full stop, as the editor's error box does.
std::string report(std::string text) {
    return oneLine(withFullStop(std::move(text)));
}

} // namespace

std::string failureReport(const std::exception& error) {
    if (dynamic_cast<const VxlFailure*>(&error) != nullptr)
        return oneLine(std::string("Debug: ") + error.what());
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
        return report("Out of memory");
    return report(error.what());
}

VoxelProject openProjectFile(const std::string& path) {
    return projectFromBytes(readProjectToOpen(path), path);
}

std::optional<std::string> exportProjectFile(const std::string& projectPath,
                                             const std::string& vxlPath, std::optional<Game> game,
                                             const std::string& hvaPath,
                                             std::optional<ExportNormals> normals) {
    try {
        const std::vector<uint8_t> bytes = readProjectToOpen(projectPath);
        if (!normals) {
            normals.emplace();
            normals->Imported = readProject(bytes, projectPath).isImported();
        }
        // Without computed normals the file is written column by column from
        // the cube list and the grid is never built; computing normals needs it.
        VoxelProject project = normals->Computed || normals->Imported
                                   ? projectFromBytes(bytes, projectPath)
                                   : projectForExport(bytes, projectPath);
        writeModel(project, vxlPath, hvaPath,
                   game.value_or(project.sections().importedGame().value_or(Game::RedAlert2)),
                   *normals);
    } catch (const std::exception& error) {
        return failureReport(error);
    }
    return std::nullopt;
}

std::string motionFileFor(const std::string& vxlPath) {
    const QFileInfo vxl(QString::fromStdString(vxlPath));
    return vxl.dir().filePath(vxl.completeBaseName() + QStringLiteral(".hva")).toStdString();
}
