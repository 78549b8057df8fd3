/*
 * Checks that a file is either replaced as a whole or left exactly as it was. safeSave swaps in a
 * range of bytes in one call, SafeSaveOutput takes writes and seeks that count for nothing unless
 * committed, and saveVoxelFile writes a loaded model. Each test works in a temporary folder of its
 * own, and two of them list that folder to show that no helper file stays behind.
 */
#include "SafeSave.h"

#include "Errors.h"
#include "TemplateVxl.h"
#include "VxlModel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The QFile closes at the end of this function, so the bytes are on disk before the code under
// test opens the same path.
void writePlain(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(SafeSave, replacesTheWholeFileAndLeavesNothingElse) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    // The old file is far longer than the three new bytes, so a tail left over from it would show.
    writePlain(path, QByteArray(4000, 'x'));
    const uint8_t bytes[] = {1, 2, 3};
    safeSave(path, bytes);
    EXPECT_EQ(contentOf(path), QByteArray("\x01\x02\x03", 3));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.bin"});
}

TEST(SafeSave, uncommittedWritesKeepTheOldFileByteForByte) {
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.vxl");
    // The length is given because of the embedded zero: 11 characters, the zero and 11 more make
    // 23, while a plain C string would stop after 11.
    const QByteArray old("old content\0with a zero", 23);
    writePlain(path, old);
    const uint8_t junk[64] = {};
    {
        SafeSaveOutput out(path);
        ASSERT_EQ(out.write(junk, sizeof junk), sizeof junk);
        out.seek(3);
        EXPECT_EQ(out.position(), 3u);
        out.cancel();
    }
    EXPECT_EQ(contentOf(path), old);
    {
        SafeSaveOutput abandoned(path);
        abandoned.write(junk, sizeof junk);
    }
    EXPECT_EQ(contentOf(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.vxl"});
}

TEST(SafeSave, voxelFileIsWrittenThroughTheVxlWriter) {
    QTemporaryDir dir;
    const QString path = dir.filePath("template.vxl");
    VxlModel voxel;
    const VxlResult unloaded = saveVoxelFile(voxel, path); // nothing is created
    EXPECT_EQ(unloaded.ErrorCode, kVxlNotLoaded);
    EXPECT_FALSE(unloaded.DebugFailure);
    EXPECT_FALSE(QFile::exists(path));
    const auto bytes = templateVxl();
    ASSERT_TRUE(voxel.loadFromBytes(bytes.data(), bytes.size(), "template.vxl"));
    ASSERT_TRUE(saveVoxelFile(voxel, path));
    EXPECT_EQ(contentOf(path), QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                          static_cast<int>(bytes.size())));
    EXPECT_EQ(voxel.FileName, path.toStdString());
}

TEST(SafeSave, missingFolderThrowsIoErrorNamingTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("absent/out.vxl");
    try {
        safeSave(path, {});
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_NE(QString::fromStdString(error.what()).indexOf(path), -1) << error.what();
    }
    EXPECT_FALSE(QFile::exists(path));
}
