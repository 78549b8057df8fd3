/*
 * Keeps a short list of paths in memory, newest first, and mirrors it to a QSettings object once
 * one is handed over. Paths pass through normalised() before they are compared or stored, so plain
 * string equality finds duplicates. Changes are made in m_paths first and then store() writes the
 * whole list again.
 */
#include "RecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>

RecentFiles::RecentFiles() = default;
RecentFiles::~RecentFiles() = default;

std::string RecentFiles::normalised(const std::string& path) {
    if (path.empty())
        return {};
    return QDir::cleanPath(QFileInfo(QString::fromStdString(path)).absoluteFilePath())
        .toStdString();
}

void RecentFiles::keepIn(std::unique_ptr<QSettings> settings) {
    m_settings = std::move(settings);
    // Paths added before this call are dropped, not merged, and that also happens when settings is
    // null.
    m_paths.clear();
    if (!m_settings)
        return;
    const QStringList stored =
        m_settings->value(QString::fromLatin1(kRecentFilesKey)).toStringList();
    for (const QString& entry : stored) {
        // Only absolute paths were ever written; anything else was edited by hand.
        if (entry.isEmpty() || !QDir::isAbsolutePath(entry))
            continue;
        const std::string path = normalised(entry.toStdString());
        if (std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end())
            m_paths.push_back(path);
        // Tested after each entry, so reading stops at exactly kMaxRecentFiles; surplus stored
        // entries stay in the settings until the next store().
        if (m_paths.size() == kMaxRecentFiles)
            break;
    }
}

void RecentFiles::add(const std::string& path) {
    const std::string entry = normalised(path);
    if (entry.empty())
        return;
    // Erasing first makes a known path move up instead of appearing twice: with A, B, C in the
    // list, adding C gives C, A, B.
    std::erase(m_paths, entry);
    m_paths.insert(m_paths.begin(), entry);
    if (m_paths.size() > kMaxRecentFiles)
        m_paths.resize(kMaxRecentFiles);
    store();
}

void RecentFiles::remove(const std::string& path) {
    // An empty path normalises to an empty string, which no entry equals, so nothing is erased or
    // written.
    if (std::erase(m_paths, normalised(path)) > 0)
        store();
}

void RecentFiles::clear() {
    m_paths.clear();
    store();
}

void RecentFiles::store() {
    if (!m_settings)
        return;
    if (m_paths.empty()) {
        m_settings->remove(QString::fromLatin1(kRecentFilesKey));
    } else {
        QStringList list;
        for (const std::string& path : m_paths)
            list << QString::fromStdString(path);
        m_settings->setValue(QString::fromLatin1(kRecentFilesKey), list);
    }
    m_settings->sync();
}

std::string recentFileCaption(const std::string& path) {
    const QFileInfo file(QString::fromStdString(path));
    return (file.fileName() + QStringLiteral(" (") + QDir::toNativeSeparators(file.absolutePath()) +
            QStringLiteral(")"))
        .toStdString();
}
