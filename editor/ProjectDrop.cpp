#include "ProjectDrop.h"

#include <QFileInfo>
#include <QList>
#include <QMimeData>
#include <QUrl>

namespace {

std::optional<std::string> droppedFileWithSuffix(const QMimeData& data, const char* suffix) {
    if (!data.hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return std::nullopt;
    const QString path = urls.front().toLocalFile();
    const QFileInfo file(path);
    if (path.isEmpty() || file.suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) != 0 ||
        file.isDir())
        return std::nullopt;
    return path.toStdString();
}

} // namespace

std::optional<std::string> droppedProjectFile(const QMimeData& data) {
    return droppedFileWithSuffix(data, "svxl");
}

std::optional<std::string> droppedModelFile(const QMimeData& data) {
    if (std::optional<std::string> vxl = droppedFileWithSuffix(data, "vxl"))
        return vxl;
    return droppedFileWithSuffix(data, "vox");
}
