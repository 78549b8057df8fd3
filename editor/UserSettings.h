#pragma once

// Every setting the editor keeps between runs lies in one settings file,
// reached through one QSettings set-up: the program names the organisation
// and the application once at start-up (nameUserSettings), and every reader
// and writer then opens userSettings(), Qt's native format in the user's
// scope: "~/.config/Kvadrel/Kvadrel.conf" on Linux. Tests name an
// application of their own and switch on QStandardPaths' test mode.
//
// The keys, each with what it holds:
// - "RecentFiles": File > "Open Recent", absolute paths, newest first
//   (RecentFiles.h); "Clear List" removes the key.
// - "LastFolder": the folder of the last file chosen in a file dialog, where
//   the next dialog opens when the project has no folder of its own.
// - "Export/ComputeNormals": File > Export > "Compute Normals", true or false.

#include <QSettings>

#include <memory>
#include <string>

inline constexpr char kRecentFilesKey[] = "RecentFiles";
inline constexpr char kLastFolderKey[] = "LastFolder";
inline constexpr char kComputeNormalsKey[] = "Export/ComputeNormals";

// Names the organisation and the application "Kvadrel" (the program's
// start-up, once).
void nameUserSettings();
// The settings file of the named application.
std::unique_ptr<QSettings> userSettings();

// "Export/ComputeNormals": false when nothing is stored or it cannot be read.
bool storedComputeNormals();
// Stores the choice; a settings file that cannot be written keeps the old one.
void storeComputeNormals(bool on);

// "LastFolder": empty when none is stored.
std::string storedLastFolder();
// Stores the folder of the chosen file; a settings file that cannot be
// written keeps the old one.
void storeLastFolder(const std::string& chosenFile);
