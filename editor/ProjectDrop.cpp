/*
 * Reduces a drop to at most one local path and decides what it may be used for. droppedPath does
 * the common part, and each public function adds its own test of suffix, content or folder,
 * returning nothing as soon as one fails.
 */
#include "ProjectDrop.h"

#include "ModelFileKind.h"

#include <QFileInfo>
#include <QList>
#include <QMimeData>
#include <QUrl>

namespace {

// The one local path the drop carries.
std::optional<QString> droppedPath(const QMimeData& data) {
    if (!data.hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data.urls();
    // The count is tested first, so front() is not called on an empty list.
    if (urls.size() != 1 || !urls.front().isLocalFile() || urls.front().toLocalFile().isEmpty())
        return std::nullopt;
    return urls.front().toLocalFile();
}

std::optional<std::string> droppedFileWithSuffix(const QMimeData& data, const char* suffix) {
    const std::optional<QString> path = droppedPath(data);
    if (!path)
        return std::nullopt;
    const QFileInfo file(*path);
    // suffix() is the part after the last dot, without the dot, so "a.b.SVXL" matches "svxl". The
    // path need not exist to pass here, because isDir is false for a missing one.
    if (file.suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) != 0 || file.isDir())
        return std::nullopt;
    return path->toStdString();
}

} // namespace

std::optional<std::string> droppedProjectFile(const QMimeData& data) {
    return droppedFileWithSuffix(data, "svxl");
}

std::optional<std::string> droppedModelFile(const QMimeData& data) {
    if (std::optional<std::string> vxl = droppedFileWithSuffix(data, "vxl"))
        return vxl;
    if (std::optional<std::string> vox = droppedFileWithSuffix(data, "vox"))
        return vox;
    // Any other name (a project's included: Open imports it) by its first bytes.
    const std::optional<QString> path = droppedPath(data);
    // isFile comes before modelFileKindAt, so a folder or missing path is refused without trying
    // to read its first bytes.
    if (!path || !QFileInfo(*path).isFile() ||
        modelFileKindAt(path->toStdString()) == ModelFileKind::NoModel)
        return std::nullopt;
    return path->toStdString();
}

std::optional<std::string> droppedFolder(const QMimeData& data) {
    const std::optional<QString> path = droppedPath(data);
    if (!path || !QFileInfo(*path).isDir())
        return std::nullopt;
    return path->toStdString();
}
