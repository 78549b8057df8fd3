// Save, Save As and both exports onto a folder that refuses the write: a
// read-only file system, a full one, and a target that is a folder. Each
// must report the system's reason, leave the file that was there byte for
// byte, leave no temporary file behind and keep the editor as it was.
//
// Read-only and full file systems are small tmpfs mounts, which needs root
// (as in CI); elsewhere those cases are skipped with a message. Writes cut
// short at a chosen byte need no root: the command runs in a child process
// whose files may not grow past that byte.

#include "FakeDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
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
        core.edit().createCubeFromBox();
        projectPath = path("work.svxl");
        dialogs.saveAnswers.push_back(projectPath);
        core.files().saveAs();
    }

    void run(Command command, const std::string& target) {
        switch (command) {
        case Command::Save:
            core.files().save();
            break;
        case Command::SaveAs:
            dialogs.saveAnswers.push_back(target);
            core.files().saveAs();
            break;
        case Command::ExportTiberianSun:
            dialogs.exportAnswers.push_back(target);
            core.files().exportFor(Game::TiberianSun);
            break;
        case Command::ExportRedAlert2:
            dialogs.exportAnswers.push_back(target);
            core.files().exportFor(Game::RedAlert2);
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
        editor.core.files().saveAs();
        ASSERT_TRUE(editor.dialogs.messages.empty());
    }
    const std::vector<uint8_t> old = contentOf(target);
    spoil(editor);
    const QStringList before = entriesOf(folder);
    const std::string fileName = editor.core.fileName();
    const std::string caption = editor.core.controls().Caption;
    const std::vector<Cube> cubes = editor.core.cubes().Cubes;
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
    EXPECT_TRUE(editor.core.controls().command("file.save").Enabled);
    EXPECT_TRUE(editor.core.controls().menu("menu.export").Enabled);
    // Still editable: another cube goes in, and Save As elsewhere works.
    dragCells(editor.core, 2, 0, 0, 1, 1);
    editor.core.edit().createCubeFromBox();
    EXPECT_EQ(editor.core.cubes().Cubes.size(), cubes.size() + 1);
    const std::string elsewhere = editor.path("rescued.svxl");
    editor.dialogs.saveAnswers.push_back(elsewhere);
    editor.core.files().saveAs();
    EXPECT_EQ(readBytes(elsewhere).size(), 7u + 28u * (cubes.size() + 1));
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

// ---- Writes cut short at a chosen byte -----------------------------------------------------

// Runs command in a child process whose files may not grow past limit bytes.
// SIGXFSZ is ignored there, so the write that would cross the limit takes
// what fits and the next one fails with EFBIG ("File too large"), as writes
// on a disk that fills up do. Returns the text the command gives, or why the
// child could not give one.
std::string inChildWithFileSizeLimit(rlim_t limit, const std::function<std::string()>& command) {
    int channel[2];
    if (::pipe(channel) != 0)
        return std::string("pipe: ") + std::strerror(errno);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return std::string("fork: ") + std::strerror(errno);
    if (child == 0) {
        ::close(channel[0]);
        std::string report;
        rlimit size{};
        if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::getrlimit(RLIMIT_FSIZE, &size) != 0) {
            report = "child: cannot ignore SIGXFSZ or read the file-size limit";
        } else {
            size.rlim_cur = limit;
            if (::setrlimit(RLIMIT_FSIZE, &size) != 0) {
                report = std::string("child: setrlimit: ") + std::strerror(errno);
            } else {
                try {
                    report = command();
                } catch (const std::exception& error) {
                    report = std::string("child: uncaught exception: ") + error.what();
                }
            }
        }
        std::size_t sent = 0;
        while (sent < report.size()) {
            const ssize_t n = ::write(channel[1], report.data() + sent, report.size() - sent);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        ::_exit(0); // no destructors: the parent owns the folders
    }
    ::close(channel[1]);
    std::string report;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        report += "\nchild: ended abnormally";
    return report;
}

// Every box the editor showed from the first one on, then its file name, title
// and whether it is editable.
std::string boxesAndState(const EditedProject& editor, std::size_t firstBox) {
    std::string text;
    for (std::size_t i = firstBox; i < editor.dialogs.messages.size(); ++i)
        text += "box [" + editor.dialogs.messages[i].Caption + "] " +
                editor.dialogs.messages[i].Text + "\n";
    return text + "file " + editor.core.fileName() + "\ntitle " + editor.core.controls().Caption +
           "\neditable " + (editor.core.isEditable() ? "yes" : "no");
}

// Runs command in a child limited to limit bytes per file, and checks that it
// showed exactly the box expected (caption, then text) and kept the editor as
// it was, that target still holds its old bytes and that the folder holds
// what it held before.
void expectCutShort(EditedProject& editor, Command command, const std::string& target, rlim_t limit,
                    const std::string& expectedBox) {
    const std::vector<uint8_t> old = contentOf(target);
    ASSERT_FALSE(old.empty());
    const std::string folder = editor.folder.path().toStdString();
    const QStringList before = entriesOf(folder);
    const std::size_t firstBox = editor.dialogs.messages.size();
    const std::string expected = "box " + expectedBox + "\n" + boxesAndState(editor, firstBox);

    const std::string report = inChildWithFileSizeLimit(limit, [&] {
        editor.run(command, target);
        return boxesAndState(editor, firstBox);
    });

    EXPECT_EQ(report, expected);
    EXPECT_EQ(contentOf(target), old);
    EXPECT_EQ(entriesOf(folder), before); // no temporary file left
}

std::string debugBox(const std::string& message) {
    return "[Error] Debug:\n" + message + ": " + std::strerror(EFBIG);
}

std::string errorReport(const std::string& message) {
    return "[Kvadrel] " + message + ": " + std::strerror(EFBIG) + ".";
}

// The project file of one cube that fills a grid of the given sizes, byte by
// byte as the format lays it out.
std::vector<uint8_t> fullGridProject(uint8_t x, uint8_t y, uint8_t z) {
    std::vector<uint8_t> bytes;
    const auto put32 = [&bytes](int32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
    };
    put32(1);
    for (int32_t corner : {0, 0, 0, x - 1, y - 1, z - 1})
        put32(corner);
    bytes.insert(bytes.end(), {5, 1, 0, 0, x, y, z});
    return bytes;
}

TEST(FailingWrites, exportCutShortAtAnyByteGivesTheSystemsReasonAndKeepsTheOldFile) {
    // 64 x 64 columns of 255 used cells: each column is one span of
    // 2 + 2 x 255 + 1 bytes, so the span data (2 MB) goes out in many blocks.
    constexpr uint64_t kColumns = 64 * 64;
    constexpr uint64_t kTables = 830;                   // file header 802, one section header 28
    constexpr uint64_t kSpans = kTables + 8 * kColumns; // two tables of 4 bytes per column
    constexpr uint64_t kTailer = kSpans + kColumns * (2 + 2 * 255 + 1);
    constexpr uint64_t kSize = kTailer + 92;
    EditedProject editor;
    const std::string project = editor.path("large.svxl");
    writeBytes(project, fullGridProject(64, 64, 255));
    ASSERT_TRUE(editor.open(project));
    const std::string target = editor.path(targetNameFor(Command::ExportRedAlert2));

    struct Case {
        const char* where;
        Command command;
        rlim_t limit;
        std::string box;
    };
    const std::string header = debugBox("Could not write Voxel Header (pass 2)");
    const std::string spanData = errorReport(
        "Could not write Voxel Section Body #1: the medium took fewer bytes than given");
    const std::vector<Case> cases = {
        {"no byte", Command::ExportRedAlert2, 0, header},
        {"file header", Command::ExportTiberianSun, 401, header},
        {"section header", Command::ExportRedAlert2, 802 + 13,
         debugBox("Could not write Voxel Section Header #1(pass 2)")},
        {"tables", Command::ExportRedAlert2, kTables + 4 * kColumns,
         debugBox("Could not write Voxel Section Body #1 (pass 1)")},
        {"first byte of span data", Command::ExportTiberianSun, kSpans, spanData},
        {"first block of span data", Command::ExportRedAlert2, kSpans + 1000, spanData},
        {"middle of the span data", Command::ExportRedAlert2, kSpans + (kTailer - kSpans) / 2,
         spanData},
        {"last byte of span data", Command::ExportTiberianSun, kTailer - 1, spanData},
        {"tailer", Command::ExportRedAlert2, kTailer + 45,
         debugBox("Could not write Voxel Section Tailer #0(pass 2)")},
        {"last byte", Command::ExportRedAlert2, kSize - 1,
         debugBox("Could not write Voxel Section Tailer #0(pass 2)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.where << ", limit " << c.limit);
        writeBytes(target, kOldContent);
        expectCutShort(editor, c.command, target, c.limit, c.box);
    }

    // With room for every byte the same export goes through: the sizes above
    // are the file's.
    const std::string report = inChildWithFileSizeLimit(kSize, [&] {
        editor.run(Command::ExportRedAlert2, target);
        return std::to_string(editor.dialogs.messages.size()) + " " +
               std::to_string(contentOf(target).size());
    });
    EXPECT_EQ(report, std::to_string(editor.dialogs.messages.size()) + " " + std::to_string(kSize));
}

TEST(FailingWrites, projectAndMotionFileCutShortGiveTheSystemsReason) {
    EditedProject editor; // one cube: the project file is 7 + 28 bytes
    const std::string saved = editor.path("saved.svxl");
    editor.dialogs.saveAnswers.push_back(saved);
    editor.core.files().saveAs();
    ASSERT_EQ(readBytes(saved).size(), 35u);
    const std::string other = editor.path(targetNameFor(Command::SaveAs));
    const std::string motion = editor.path("old.hva");
    writeBytes(other, kOldContent);
    writeBytes(motion, kOldContent);
    const auto refused = [](const std::string& path) {
        return "[Kvadrel] Could not save \"" + path + "\". " + std::strerror(EFBIG) + ".";
    };
    for (rlim_t limit : {rlim_t{0}, rlim_t{4}, rlim_t{34}}) {
        SCOPED_TRACE(testing::Message() << "limit " << limit);
        {
            SCOPED_TRACE("Save");
            editor.dialogs.saveAnswers.push_back(saved);
            editor.core.files().saveAs(); // Save writes to the project's own name
            expectCutShort(editor, Command::Save, saved, limit, refused(saved));
        }
        {
            SCOPED_TRACE("Save As");
            expectCutShort(editor, Command::SaveAs, other, limit, refused(other));
        }
    }
    // The motion file of one section: 24 + 16 + 48 bytes.
    for (rlim_t limit : {rlim_t{0}, rlim_t{30}, rlim_t{87}}) {
        SCOPED_TRACE(testing::Message() << "motion file, limit " << limit);
        const std::size_t firstBox = editor.dialogs.messages.size();
        const std::string report = inChildWithFileSizeLimit(limit, [&] {
            editor.dialogs.exportAnswers.push_back(motion);
            editor.core.files().exportMotionFile();
            return boxesAndState(editor, firstBox);
        });
        EXPECT_EQ(report, "box " + refused(motion) + "\n" + boxesAndState(editor, firstBox));
        EXPECT_EQ(contentOf(motion), kOldContent);
    }
    EXPECT_EQ(entriesOf(editor.folder.path().toStdString()),
              (QStringList{"old.hva", "old.svxl", "saved.svxl", "work.svxl"}));
}

} // namespace
