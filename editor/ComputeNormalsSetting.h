#pragma once

// Where File > Export > "Compute Normals" is remembered between runs: the
// key "Export/ComputeNormals" of the settings file "kvadrel.ini" (QSettings,
// INI format) in the application's configuration folder
// (QStandardPaths::AppConfigLocation; tests switch on
// QStandardPaths::setTestModeEnabled for a folder of their own).

// The stored choice; false when nothing is stored or it cannot be read.
bool storedComputeNormals();
// Stores the choice; a settings file that cannot be written keeps the old one.
void storeComputeNormals(bool on);
