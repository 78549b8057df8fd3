#include "PaletteLocation.h"

#include "PaletteFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef KVADREL_DATA_FROM_BIN
#error "the build sets KVADREL_DATA_FROM_BIN: the data folder as seen from the programs' folder"
#endif

std::vector<std::string> paletteFileCandidates(const std::string& programDirectory) {
    const QDir program(QString::fromStdString(programDirectory));
    const QString name = QString::fromLatin1(kPaletteFileName);
    const QString installed =
        QDir::cleanPath(program.filePath(QStringLiteral(KVADREL_DATA_FROM_BIN "/") + name));
    return {program.filePath(name).toStdString(), installed.toStdString()};
}

std::optional<std::string> findPaletteFile(const std::string& programDirectory) {
    for (const std::string& candidate : paletteFileCandidates(programDirectory)) {
        if (QFileInfo(QString::fromStdString(candidate)).isFile()) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::string runningProgramDirectory() {
    if (QCoreApplication::instance() != nullptr)
        return QCoreApplication::applicationDirPath().toStdString();
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return program.isEmpty() ? QDir::currentPath().toStdString()
                             : QFileInfo(program).absolutePath().toStdString();
}
