#include "ProjectDrop.h"

#include <QFileInfo>
#include <QList>
#include <QMimeData>
#include <QUrl>

std::optional<std::string> droppedProjectFile(const QMimeData& data) {
    if (!data.hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return std::nullopt;
    const QString path = urls.front().toLocalFile();
    const QFileInfo file(path);
    if (path.isEmpty() || file.suffix().compare(QLatin1String("svxl"), Qt::CaseInsensitive) != 0 ||
        file.isDir())
        return std::nullopt;
    return path.toStdString();
}
