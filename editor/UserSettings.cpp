/*
 * Reads and writes the stored choices through a QSettings opened anew for each call, which takes
 * its file from the names set by nameUserSettings, so that has to run first.
 */
#include "UserSettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

void nameUserSettings() {
    QCoreApplication::setOrganizationName(QStringLiteral("Kvadrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Kvadrel"));
}

std::unique_ptr<QSettings> userSettings() {
    return std::make_unique<QSettings>();
}

bool storedComputeNormals() {
    return userSettings()->value(QString::fromLatin1(kComputeNormalsKey), false).toBool();
}

void storeComputeNormals(bool on) {
    const std::unique_ptr<QSettings> settings = userSettings();
    settings->setValue(QString::fromLatin1(kComputeNormalsKey), on);
    settings->sync();
}

std::string storedLastFolder() {
    // A missing key yields an invalid QVariant, whose toString is empty.
    return userSettings()->value(QString::fromLatin1(kLastFolderKey)).toString().toStdString();
}

void storeLastFolder(const std::string& chosenFile) {
    const std::unique_ptr<QSettings> settings = userSettings();
    // Only the folder is kept: for /a/b/model.vxl the stored value is /a/b.
    settings->setValue(QString::fromLatin1(kLastFolderKey),
                       QFileInfo(QString::fromStdString(chosenFile)).absolutePath());
    settings->sync();
}
