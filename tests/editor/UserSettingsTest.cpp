// Every setting the editor keeps lies in one settings file, reached through
// one QSettings set-up, under the keys the guide lists.

#include "UserSettings.h"
#include "FakeDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Gives the tests a settings location of their own: SetUp swaps in test names, from which Qt
// derives the path of a default QSettings, and TearDown deletes what was written there and puts
// the old names back. The process id in the organisation name keeps test processes that run side
// by side from sharing a file.
class UserSettingsFile : public ::testing::Test, public EditorFixture {
protected:
    void SetUp() override {
        m_organisation = QCoreApplication::organizationName();
        m_application = QCoreApplication::applicationName();
        QCoreApplication::setOrganizationName(
            QStringLiteral("kvadrel-settings-%1").arg(::getpid()));
        QCoreApplication::setApplicationName(QStringLiteral("Kvadrel"));
        // Comes after the names are set, so that the list is kept in the test's file and not in
        // one under the previous names.
        core.files().recentFiles().keepIn(userSettings());
    }
    void TearDown() override {
        // Both paths are worked out from the names in force, so the removal must come before the
        // names are restored; afterwards it would hit the folders of the previous names.
        QDir(QFileInfo(QSettings().fileName()).absolutePath()).removeRecursively();
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
            .removeRecursively();
        QCoreApplication::setOrganizationName(m_organisation);
        QCoreApplication::setApplicationName(m_application);
    }
    QString m_organisation, m_application;
};

TEST_F(UserSettingsFile, everySettingIsAKeyOfTheOneFile) {
    newVoxel();
    dialogs.saveAnswers.push_back(path("tank.svxl"));
    ASSERT_TRUE(core.files().saveAs());
    core.colours().setComputeNormals(true);
    // Takes the path of a file but keeps its folder, as the check of storedLastFolder() below
    // shows.
    storeLastFolder(path("tank.svxl"));

    const QSettings settings;
    EXPECT_TRUE(settings.fileName().endsWith(QStringLiteral("/Kvadrel.conf")));
    QStringList keys = settings.allKeys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"Export/ComputeNormals", "LastFolder", "RecentFiles"}));
    EXPECT_EQ(settings.value("RecentFiles").toStringList(),
              QStringList{QString::fromStdString(path("tank.svxl"))});
    EXPECT_EQ(settings.value("Export/ComputeNormals").toBool(), true);
    EXPECT_EQ(storedLastFolder(), folder.path().toStdString());
    // The file is the only one written, and there is no second one beside it.
    const QDir written = QFileInfo(settings.fileName()).absoluteDir();
    EXPECT_EQ(written.entryList(QDir::Files), QStringList{"Kvadrel.conf"});
    EXPECT_FALSE(QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                     .exists(QStringLiteral("kvadrel.ini")));

    // A new run reads them back.
    FakeDialogs otherDialogs;
    // A second core in the same process stands for the next start of the editor; the values reach
    // it through the settings.
    EditorCore next(otherDialogs);
    next.files().recentFiles().keepIn(userSettings());
    next.colours().loadComputeNormalsSetting();
    EXPECT_EQ(next.files().recentFiles().paths(), std::vector<std::string>{path("tank.svxl")});
    EXPECT_TRUE(next.colours().computeNormals());
}

TEST_F(UserSettingsFile, clearListRemovesTheKey) {
    newVoxel();
    dialogs.saveAnswers.push_back(path("tank.svxl"));
    ASSERT_TRUE(core.files().saveAs());
    ASSERT_TRUE(QSettings().contains("RecentFiles"));
    core.files().clearRecentProjects();
    EXPECT_FALSE(QSettings().contains("RecentFiles"));
    // Not even an empty entry is left in the file.
    QFile written(QSettings().fileName());
    // With its last key gone the file need not exist; then there is nothing to search and the
    // check above stands alone.
    if (written.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(written.readAll().contains("RecentFiles"));
    }
}

} // namespace
