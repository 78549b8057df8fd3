/*
 * Keeps one on/off choice in an INI file; each call opens the file through its own QSettings, so
 * both functions must use the same path and key to see the same value.
 */
#include "ComputeNormalsSetting.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>

namespace {

const char kComputeNormalsKey[] = "Export/ComputeNormals";

QString settingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/kvadrel.ini");
}

} // namespace

bool storedComputeNormals() {
    const QSettings settings(settingsPath(), QSettings::IniFormat);
    return settings.value(kComputeNormalsKey, false).toBool();
}

void storeComputeNormals(bool on) {
    QSettings settings(settingsPath(), QSettings::IniFormat);
    settings.setValue(kComputeNormalsKey, on);
    settings.sync();
}
