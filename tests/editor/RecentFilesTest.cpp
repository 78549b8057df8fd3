// The list of recent projects: order, duplicates, the cap of 8, removal and
// what is kept in settings (a settings file in a private folder).

#include "RecentFiles.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each test gets a new fixture and so its own folder and settings file. The list under test writes
// through one QSettings object while stored() reads through another, so the checks see what was
// really put into the settings and not the list's own memory.
class RecentFilesTest : public ::testing::Test {
protected:
    QTemporaryDir folder;

    QString settingsFile() const {
        return QDir(folder.path()).filePath(QStringLiteral("recent.ini"));
    }
    // Makes a new object on every call, which the list takes over. QSettings objects on the same
    // file within one process see each other's changes at once, so no sync() is needed between
    // writing and reading.
    std::unique_ptr<QSettings> settings() const {
        return std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat);
    }
    // "/tmp/.../<name>", written out independently of the list's own cleaning.
    std::string file(const std::string& name) const {
        return folder.path().toStdString() + "/" + name;
    }
    // A missing key or a value that can't be turned into a string list reads as an empty list.
    std::vector<std::string> stored() const {
        std::vector<std::string> paths;
        for (const QString& p : settings()->value(QStringLiteral("RecentFiles")).toStringList())
            paths.push_back(p.toStdString());
        return paths;
    }
};

TEST_F(RecentFilesTest, newestFirstAndAFileOnlyOnce) {
    RecentFiles list;
    list.keepIn(settings());
    list.add(file("a.svxl"));
    list.add(file("b.svxl"));
    list.add(file("c.svxl"));
    list.add(file("a.svxl"));
    // Adding a again moves it from the oldest place to the front: b and c keep their order behind
    // it.
    const std::vector<std::string> expected = {file("a.svxl"), file("c.svxl"), file("b.svxl")};
    EXPECT_EQ(list.paths(), expected);
    EXPECT_EQ(stored(), expected);
}

TEST_F(RecentFilesTest, theNinthFileDropsTheOldest) {
    RecentFiles list;
    list.keepIn(settings());
    // After nine additions the list runs from 9 down to 2; file 1 was the oldest and fell out.
    for (int i = 1; i <= 9; ++i)
        list.add(file(std::to_string(i) + ".svxl"));
    ASSERT_EQ(list.paths().size(), 8u);
    EXPECT_EQ(list.paths().front(), file("9.svxl"));
    EXPECT_EQ(list.paths().back(), file("2.svxl"));
    // Opening one of the 8 again keeps them all.
    list.add(file("5.svxl"));
    EXPECT_EQ(list.paths().size(), 8u);
    EXPECT_EQ(list.paths().front(), file("5.svxl"));
    EXPECT_EQ(list.paths().back(), file("2.svxl"));
    EXPECT_EQ(stored(), list.paths());
}

TEST_F(RecentFilesTest, samePlaceWrittenDifferentlyIsOneEntry) {
    RecentFiles list;
    const std::string sub = file("sub");
    QDir().mkpath(QString::fromStdString(sub));
    list.add(file("m.svxl"));
    list.add(sub + "/../m.svxl");
    list.add(folder.path().toStdString() + "//./m.svxl");
    EXPECT_EQ(list.paths(), std::vector<std::string>{file("m.svxl")});

    // A relative name is taken from the current folder.
    const QString before = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back right after the one call
    // that needs it; otherwise later tests would run inside a folder that is about to be deleted.
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(sub)));
    list.add("rel.svxl");
    QDir::setCurrent(before);
    EXPECT_EQ(list.paths().front(), sub + "/rel.svxl");
    list.add("");
    // The empty name added nothing: m.svxl and rel.svxl are still the only two entries.
    EXPECT_EQ(list.paths().size(), 2u);
}

TEST_F(RecentFilesTest, removeAndClearAreKept) {
    RecentFiles list;
    list.keepIn(settings());
    list.add(file("a.svxl"));
    list.add(file("b.svxl"));
    list.remove(file("a.svxl"));
    // Removing a path that isn't in the list must leave the other entries alone.
    list.remove(file("never.svxl"));
    EXPECT_EQ(stored(), std::vector<std::string>{file("b.svxl")});
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(stored().empty());
}

TEST_F(RecentFilesTest, aNewListStartsFromTheStoredOne) {
    {
        RecentFiles first;
        first.keepIn(settings());
        first.add(file("old.svxl"));
        first.add(file("new.svxl"));
    }
    RecentFiles second;
    second.keepIn(settings());
    EXPECT_EQ(second.paths(), (std::vector<std::string>{file("new.svxl"), file("old.svxl")}));
}

TEST_F(RecentFilesTest, storedListEditedByHandIsCleanedOnReading) {
    QStringList hand;
    // The relative and the empty entry are dropped and the two spellings of x.svxl become one.
    // That leaves x and n0 to n11, 13 paths, of which the cap keeps x and n0 to n6.
    hand << QStringLiteral("relative.svxl") << QString() << QString::fromStdString(file("x.svxl"))
         << QString::fromStdString(file("sub/../x.svxl"));
    for (int i = 0; i < 12; ++i)
        hand << QString::fromStdString(file("n" + std::to_string(i) + ".svxl"));
    settings()->setValue(QStringLiteral("RecentFiles"), hand);

    RecentFiles list;
    list.keepIn(settings());
    ASSERT_EQ(list.paths().size(), 8u);
    EXPECT_EQ(list.paths()[0], file("x.svxl"));
    EXPECT_EQ(list.paths()[1], file("n0.svxl"));
    EXPECT_EQ(list.paths()[7], file("n6.svxl"));

    // A value that is no list of paths at all gives an empty list.
    settings()->setValue(QStringLiteral("RecentFiles"), 42);
    RecentFiles other;
    other.keepIn(settings());
    EXPECT_TRUE(other.empty());
}

TEST(RecentFileCaption, fileNameThenFolder) {
    EXPECT_EQ(recentFileCaption("/home/me/models/tank.svxl"), "tank.svxl (/home/me/models)");
    // For a file in the root the folder is a lone slash, not an empty text.
    EXPECT_EQ(recentFileCaption("/top.svxl"), "top.svxl (/)");
}

} // namespace
