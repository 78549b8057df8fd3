/*
 * Runs loadTemplateFile, which hands its callback the path of a temporary copy of the template and
 * removes that file when the callback returns or throws.
 */
#include "TempFile.h"

#include <Errors.h>
#include <TemplateVxl.h>

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(TempFile, templateFileIsPrivateAndRemovedEvenWhenLoadingFails) {
    std::string seen;
    EXPECT_THROW(loadTemplateFile([&](const std::string& path) {
                     seen = path;
                     const QFileInfo info(QString::fromStdString(path));
                     EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("TIH")));
                     EXPECT_EQ(info.size(), static_cast<qint64>(kTemplateVxlSize));
                     EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup |
                                                     QFile::ReadOther | QFile::WriteOther),
                               QFile::Permissions());
                     // Thrown after the checks on the file, which exists only until this exception
                     // leaves loadTemplateFile.
                     throw IoError("loader failed");
                 }),
                 IoError);
    ASSERT_FALSE(seen.empty());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(seen)));
}

TEST(TempFile, eachLoadGetsItsOwnFile) {
    std::string first, second;
    loadTemplateFile([&](const std::string& path) {
        first = path;
        // The second load runs inside the first one's callback, while the first file still exists,
        // so a shared name would show.
        loadTemplateFile([&](const std::string& inner) { second = inner; });
    });
    EXPECT_NE(first, second);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(first)));
}

} // namespace
