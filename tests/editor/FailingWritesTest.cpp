// Save, Save As and both exports onto a folder that refuses the write: a
// read-only file system, a full one, and a target that is a folder. Each
// must report the system's reason, leave the file that was there byte for
// byte, leave no temporary file behind and keep the editor as it was.
//
// Read-only and full file systems are small tmpfs mounts, which needs root
// (as in CI); elsewhere those cases are skipped with a message.

#include "FakeDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

// A tmpfs of a few pages mounted on a fresh folder for the test's lifetime,
// unmounted (lazily, so an open file cannot keep it) even when the test fails.
class SmallTmpfs {
public:
    SmallTmpfs() {
        if (geteuid() != 0 || !m_folder.isValid()) {
            m_why = "needs root to mount a tmpfs";
            return;
        }
        const std::string dir = m_folder.path().toStdString();
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0) {
            m_why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
            return;
        }
        m_mounted = true;
    }
    ~SmallTmpfs() {
        if (m_mounted)
            ::umount2(m_folder.path().toStdString().c_str(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return m_mounted; }
    const std::string& why() const { return m_why; }
    std::string path(const std::string& name) const {
        return QDir(m_folder.path()).filePath(QString::fromStdString(name)).toStdString();
    }
    std::string folder() const { return m_folder.path().toStdString(); }

    bool makeReadOnly() {
        const std::string dir = folder();
        return ::mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                       "size=64k,mode=0700") == 0;
    }
    // Fills every free byte with one file; later writes fail with ENOSPC.
    bool fill() {
        std::FILE* file = std::fopen(path(".filler").c_str(), "wb");
        if (file == nullptr)
            return false;
        std::setvbuf(file, nullptr, _IONBF, 0);
        const char block[4096] = {};
        while (std::fwrite(block, 1, sizeof block, file) == sizeof block) {
        }
        while (std::fwrite(block, 1, 1, file) == 1) {
        }
        const bool full = errno == ENOSPC;
        std::fclose(file);
        return full;
    }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
    std::string m_why;
};

// The file's bytes; nothing for a folder or a missing file.
std::vector<uint8_t> contentOf(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).isFile() ? readBytes(path)
                                                            : std::vector<uint8_t>{};
}

QStringList entriesOf(const std::string& folder) {
    return QDir(QString::fromStdString(folder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

enum class Command { Save, SaveAs, ExportTiberianSun, ExportRedAlert2 };

const char* nameOf(Command command) {
    switch (command) {
    case Command::Save:
        return "Save";
    case Command::SaveAs:
        return "Save As";
    case Command::ExportTiberianSun:
        return "Tiberian Sun export";
    case Command::ExportRedAlert2:
        return "Red Alert 2 export";
    }
    return "";
}

// An editor with a project of one cube, named after a file in a private
// folder that Save writes to.
struct EditedProject : EditorFixture {
    std::string projectPath;

    EditedProject() {
        newVoxel(6, 5, 4);
        dragCells(core, 2, 1, 1, 3, 2);
        core.createCubeFromBox();
        projectPath = path("work.svxl");
        dialogs.saveAnswers.push_back(projectPath);
        core.saveAs();
    }

    void run(Command command, const std::string& target) {
        switch (command) {
        case Command::Save:
            core.save();
            break;
        case Command::SaveAs:
            dialogs.saveAnswers.push_back(target);
            core.saveAs();
            break;
        case Command::ExportTiberianSun:
            dialogs.exportAnswers.push_back(target);
            core.exportFor(Game::TiberianSun);
            break;
        case Command::ExportRedAlert2:
            dialogs.exportAnswers.push_back(target);
            core.exportFor(Game::RedAlert2);
            break;
        }
    }
};

// Runs command against target in folder once `spoil` has made writes fail
// there, and checks everything the user relies on afterwards.
void expectRefusedWrite(Command command, const std::string& folder, const std::string& target,
                        const std::function<void(EditedProject&)>& spoil,
                        const std::vector<std::string>& reasons) {
    SCOPED_TRACE(nameOf(command));
    EditedProject editor;
    ASSERT_TRUE(editor.dialogs.messages.empty());
    if (command == Command::Save) {
        // Save writes to the project's own name: make that the target.
        editor.dialogs.saveAnswers.push_back(target);
        editor.core.saveAs();
        ASSERT_TRUE(editor.dialogs.messages.empty());
    }
    const std::vector<uint8_t> old = contentOf(target);
    spoil(editor);
    const QStringList before = entriesOf(folder);
    const std::string fileName = editor.core.fileName();
    const std::string caption = editor.core.controls().Caption;
    const std::vector<TCube> cubes = editor.core.cubes().Cubes;
    editor.dialogs.messages.clear();

    editor.run(command, target);

    ASSERT_EQ(editor.dialogs.messages.size(), 1u);
    const std::string& text = editor.dialogs.messages[0].Text;
    EXPECT_TRUE(std::any_of(reasons.begin(), reasons.end(), [&](const std::string& reason) {
        return text.find(reason) != std::string::npos;
    })) << text;
    EXPECT_EQ(contentOf(target), old);
    EXPECT_EQ(entriesOf(folder), before); // no temporary file left
    EXPECT_EQ(editor.core.fileName(), fileName);
    EXPECT_EQ(editor.core.controls().Caption, caption);
    EXPECT_EQ(editor.core.cubes().Cubes, cubes);
    EXPECT_TRUE(editor.core.isEditable());
    EXPECT_TRUE(editor.core.controls().Save1.Enabled);
    EXPECT_TRUE(editor.core.controls().Export1.Enabled);
    // Still editable: another cube goes in, and Save As elsewhere works.
    dragCells(editor.core, 2, 0, 0, 1, 1);
    editor.core.createCubeFromBox();
    EXPECT_EQ(editor.core.cubes().Count, static_cast<int32_t>(cubes.size()));
    const std::string elsewhere = editor.path("rescued.svxl");
    editor.dialogs.saveAnswers.push_back(elsewhere);
    editor.core.saveAs();
    EXPECT_EQ(readBytes(elsewhere).size(), 7u + 28u * cubes.size());
    EXPECT_EQ(editor.dialogs.messages.size(), 1u);
}

const Command kAllCommands[] = {Command::Save, Command::SaveAs, Command::ExportTiberianSun,
                                Command::ExportRedAlert2};

std::string targetNameFor(Command command) {
    return command == Command::Save || command == Command::SaveAs ? "old.svxl" : "old.vxl";
}

const std::vector<uint8_t> kOldContent = {'o', 'l', 'd', 0, 1, 2, 3, 0xFF, '\n'};

TEST(FailingWrites, readOnlyFolderKeepsTheOldFile) {
    for (Command command : kAllCommands) {
        SmallTmpfs disk;
        if (!disk.mounted())
            GTEST_SKIP() << "read-only folder: " << disk.why();
        const std::string target = disk.path(targetNameFor(command));
        writeBytes(target, kOldContent);
        expectRefusedWrite(
            command, disk.folder(), target,
            [&](EditedProject&) { ASSERT_TRUE(disk.makeReadOnly()) << std::strerror(errno); },
            // Qt refuses before the system would: either text is the reason.
            {std::strerror(EROFS), "is not writable"});
    }
}

TEST(FailingWrites, fullDiskKeepsTheOldFile) {
    for (Command command : kAllCommands) {
        SmallTmpfs disk;
        if (!disk.mounted())
            GTEST_SKIP() << "full disk: " << disk.why();
        const std::string target = disk.path(targetNameFor(command));
        writeBytes(target, kOldContent);
        expectRefusedWrite(
            command, disk.folder(), target,
            [&](EditedProject&) { ASSERT_TRUE(disk.fill()) << std::strerror(errno); },
            {std::strerror(ENOSPC)});
    }
}

TEST(FailingWrites, targetThatIsAFolderIsReported) {
    // Save writes only to an existing file, so only the commands that take a
    // chosen name can meet a folder.
    for (Command command :
         {Command::SaveAs, Command::ExportTiberianSun, Command::ExportRedAlert2}) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const std::string target = QDir(folder.path()).filePath("taken.svxl").toStdString();
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(target)));
        writeBytes(target + "/inside", kOldContent);
        expectRefusedWrite(command, folder.path().toStdString(), target, [](EditedProject&) {},
                           {std::strerror(EISDIR), "refers to a directory"});
        EXPECT_TRUE(QFileInfo(QString::fromStdString(target)).isDir());
        EXPECT_EQ(readBytes(target + "/inside"), kOldContent);
    }
}

} // namespace
