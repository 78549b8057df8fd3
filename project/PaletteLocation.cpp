/*
 * Finds the palette file from the folder of the running program: that folder gives two candidate
 * paths, and the first that exists as a file wins. The folder comes from Qt when an application
 * object exists and from the system otherwise.
 */
#include "PaletteLocation.h"

#include "PaletteFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifdef _WIN32
#include <string>

#include <windows.h>
#endif

#ifndef KVADREL_DATA_FROM_BIN
#error "the build sets KVADREL_DATA_FROM_BIN: the data folder as seen from the programs' folder"
#endif

std::vector<std::string> paletteFileCandidates(const std::string& programDirectory) {
    const QDir program(QString::fromStdString(programDirectory));
    const QString name = QString::fromLatin1(kPaletteFileName);
    // Joined and cleaned as text, without looking at the disk: from /opt/k/bin, a relative
    // "../share/kvadrel" gives /opt/k/share/kvadrel/morkaii.vpal.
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

namespace {

// The running executable's path as the system tells it, canonical; empty when
// it cannot be told.
QString runningExecutable() {
#ifdef _WIN32
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A path that does not fit is cut and the buffer's size returned, so only a smaller length
        // proves it whole; otherwise the buffer doubles and the call is repeated.
        if (length < path.size())
            return QFileInfo(QString::fromWCharArray(path.data(), static_cast<qsizetype>(length)))
                .canonicalFilePath();
        path.resize(path.size() * 2);
    }
#else
    // The entry is a symbolic link to the executable; the canonical path follows it to the real
    // file.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
#endif
}

} // namespace

std::string runningProgramDirectory() {
    // Qt can tell the application's folder only while an application object exists.
    if (QCoreApplication::instance() != nullptr)
        return QCoreApplication::applicationDirPath().toStdString();
    const QString program = runningExecutable();
    return program.isEmpty() ? QDir::currentPath().toStdString()
                             : QFileInfo(program).absolutePath().toStdString();
}
