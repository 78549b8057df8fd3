// The template's temporary files over a long session: a thousand New and
// Open commands, successful and failing, leave no "TIH" file behind, and
// each file, while it exists, is the only one and is readable by its owner
// alone, even with a umask that would let anyone read a plainly created file.

#include "FakeDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

namespace {

// Points TMPDIR at a private folder (or any path) for the test's lifetime.
class TemporaryFolderOverride {
public:
    explicit TemporaryFolderOverride(const QString& path) {
        if (const char* old = std::getenv("TMPDIR"))
            m_old = old;
        m_hadOld = std::getenv("TMPDIR") != nullptr;
        set(path);
    }
    ~TemporaryFolderOverride() {
        if (m_hadOld)
            ::setenv("TMPDIR", m_old.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    void set(const QString& path) { ::setenv("TMPDIR", path.toLocal8Bit().constData(), 1); }

private:
    std::string m_old;
    bool m_hadOld = false;
};

class UmaskOverride {
public:
    explicit UmaskOverride(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskOverride() { ::umask(m_old); }

private:
    mode_t m_old;
};

QStringList templateFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("TIH*")}, QDir::Files | QDir::Hidden);
}

TEST(TemplateTempFiles, aThousandNewAndOpenCommandsLeaveNoneAndEachIsPrivate) {
    EditorFixture editor; // its own files live in a folder made before TMPDIR changes
    QTemporaryDir privateFolder;
    ASSERT_TRUE(privateFolder.isValid());
    const QString folder = privateFolder.path();
    TemporaryFolderOverride tmpdir(folder);
    UmaskOverride umask(0);
    int seen = 0, badModes = 0, crowded = 0;
    editor.core.setChangeListener([&](EditorChange) {
        const QStringList files = templateFiles(folder);
        if (files.isEmpty())
            return;
        ++seen;
        crowded += files.size() > 1 ? 1 : 0;
        struct stat info {};
        const std::string path = QDir(folder).filePath(files.front()).toStdString();
        if (::stat(path.c_str(), &info) != 0 || (info.st_mode & 0777) != 0600 ||
            info.st_uid != ::geteuid())
            ++badModes;
    });

    const std::string good = editor.path("good.svxl");
    writeBytes(good, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 2, 0,
                      0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 30, 1, 0, 0, 3, 3, 3});
    const std::string refused = editor.path("refused.svxl");
    writeBytes(refused, {1, 0, 0, 0, 3, 3, 3});
    const std::string missing = editor.path("missing.svxl");

    std::mt19937 random(7);
    int succeeded = 0, failed = 0;
    for (int step = 0; step < 1000; ++step) {
        const std::size_t messagesBefore = editor.dialogs.messages.size();
        switch (random() % 6) {
        case 0: // New, cancelled
            editor.core.files().newProject();
            break;
        case 1: // New with another size
            editor.dialogs.newVoxelAnswers.push_back({true, 3, 4, 5});
            editor.core.files().newProject();
            break;
        case 2:
            editor.open(good);
            break;
        case 3:
            editor.open(refused);
            break;
        case 4:
            editor.open(missing);
            break;
        default: // no temporary folder at all: New and Open both fail
            tmpdir.set(folder + QStringLiteral("/absent"));
            if (random() % 2 == 0)
                editor.core.files().newProject();
            else
                editor.open(good);
            tmpdir.set(folder);
            break;
        }
        (editor.dialogs.messages.size() == messagesBefore ? succeeded : failed) += 1;
        ASSERT_TRUE(templateFiles(folder).isEmpty()) << "after step " << step;
    }
    EXPECT_GT(succeeded, 300);
    EXPECT_GT(failed, 300);
    EXPECT_GT(seen, 100); // New shows the loaded template while its file exists
    EXPECT_EQ(badModes, 0);
    EXPECT_EQ(crowded, 0);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

} // namespace
