#pragma once

// The projects most recently opened or saved, newest first, as File >
// "Open Recent" lists them.
//
// Invariants: at most kMaxRecentFiles paths, each one absolute, clean
// (no "." or ".." parts, no doubled separators) and present once.
//
// The list lives in memory until it is given a settings store (keepIn);
// from then on it starts from the store's list and writes every change
// there at once, under the key "RecentFiles" (UserSettings.h); an empty list
// removes the key. A store that cannot be written keeps the list in memory
// for the rest of the run.

#include "UserSettings.h"

#include <QSettings>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

inline constexpr std::size_t kMaxRecentFiles = 8;

class RecentFiles {
public:
    RecentFiles();
    ~RecentFiles();
    RecentFiles(const RecentFiles&) = delete;
    RecentFiles& operator=(const RecentFiles&) = delete;

    // Reads the list kept in settings (entries that are not usable paths are
    // dropped, the rest capped) and keeps every later change there.
    void keepIn(std::unique_ptr<QSettings> settings);

    // Puts path first: an entry of the same file moves up, the oldest one
    // beyond kMaxRecentFiles drops out. Relative paths are taken from the
    // current folder; an empty path is ignored.
    void add(const std::string& path);
    void remove(const std::string& path);
    void clear();

    // Newest first.
    const std::vector<std::string>& paths() const { return m_paths; }
    bool empty() const { return m_paths.empty(); }

    // The form in which every entry is kept: absolute and clean.
    static std::string normalised(const std::string& path);

private:
    void store();

    std::vector<std::string> m_paths;
    std::unique_ptr<QSettings> m_settings;
};

// An entry as the menu shows it: the file name, then its folder in brackets,
// "model.svxl (/home/me/models)".
std::string recentFileCaption(const std::string& path);
