// Starting on a file: the project named on the command line is opened once the
// window is shown, as File > Open opens it; a VXL file ("*.vxl") or a
// MagicaVoxel file ("*.vox") is imported as File > "Import VXL..." imports it,
// and so is a model of any other name (Open tells it by its first bytes).

#include "EditorCore.h"

#include <QFileInfo>
#include <QString>

void ProjectFiles::setStartupProject(const std::string& path) {
    m_startupProject = path;
}

bool ProjectFiles::openStartupProject() {
    if (!m_startupProject)
        return false;
    const std::string path = std::move(*m_startupProject);
    m_startupProject.reset();
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix();
    if (suffix.compare(QLatin1String("vxl"), Qt::CaseInsensitive) == 0 ||
        suffix.compare(QLatin1String("vox"), Qt::CaseInsensitive) == 0)
        return importVxl(path);
    return openProject(path);
}
