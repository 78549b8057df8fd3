/*
 * Builds the possible paths of the guide as text, from the program's folder and paths fixed at
 * build time, and looks on disk for the guide only when findUserGuide tests them in order.
 */
#include "UserGuideLocation.h"

#include <QDir>
#include <QFileInfo>

#if !defined(KVADREL_DOC_FROM_BIN) || !defined(KVADREL_BUILD_BIN) || !defined(KVADREL_BUILD_DOCS)
#error "the build sets KVADREL_DOC_FROM_BIN, KVADREL_BUILD_BIN and KVADREL_BUILD_DOCS"
#endif

std::vector<std::string> userGuideCandidates(const std::string& programDirectory) {
    const QDir program(QString::fromStdString(programDirectory));
    const QString name = QString::fromLatin1(kUserGuideFileName);
    std::vector<std::string> candidates{
        QDir::cleanPath(program.filePath(QStringLiteral(KVADREL_DOC_FROM_BIN "/") + name))
            .toStdString()};
    const QString buildBin = QFileInfo(QStringLiteral(KVADREL_BUILD_BIN)).absoluteFilePath();
    // Both sides are absolute paths compared as text, with symbolic links left unresolved: a build
    // bin/ reached through a link does not match and adds no second candidate.
    if (QFileInfo(program.absolutePath()).absoluteFilePath() == buildBin)
        candidates.push_back(QDir(QStringLiteral(KVADREL_BUILD_DOCS)).filePath(name).toStdString());
    return candidates;
}

std::optional<std::string> findUserGuide(const std::string& programDirectory) {
    for (const std::string& candidate : userGuideCandidates(programDirectory))
        if (QFileInfo(QString::fromStdString(candidate)).isFile())
            return candidate;
    return std::nullopt;
}
