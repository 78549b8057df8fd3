// The real editor program killed with unsaved work and started again: the
// copy it kept is offered, restored cube for cube, and becomes the new
// editor's own.

#include "ProjectFile.h"
#include "RecoveryFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

struct Copy {
    QString Path;
    RecoveryContents Contents;
};

class KilledEditor : public ::testing::Test {
protected:
    QString stateFolder() const { return m_home.filePath(QStringLiteral("state")); }
    QString copiesFolder() const { return stateFolder() + QStringLiteral("/kvadrel/recovery"); }

    // Starts the editor on the offscreen platform with its own settings and
    // state folders, running the steps of the script once its window is up.
    std::unique_ptr<QProcess> start(const QString& steps, const QStringList& arguments = {}) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), stateFolder());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("KVADREL_TEST_COMMANDS"), steps);
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(KVADREL_BIN_DIR "/kvadrel"), arguments);
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }
    // Waits (up to 40 s) for a copy in the state folder that fits.
    std::optional<Copy> waitForCopy(const std::function<bool(const RecoveryContents&)>& fits) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 40000) {
            const QDir folder(copiesFolder());
            for (const QString& name : folder.entryList({QStringLiteral("*.recovery")})) {
                QFile file(folder.filePath(name));
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                const QByteArray bytes = file.readAll();
                try {
                    Copy copy{file.fileName(),
                              readRecoveryFile(std::span<const uint8_t>(
                                  reinterpret_cast<const uint8_t*>(bytes.constData()),
                                  std::size_t(bytes.size())))};
                    if (fits(copy.Contents))
                        return copy;
                } catch (const std::exception&) {
                    // Not a whole copy yet.
                }
            }
            QThread::msleep(100);
        }
        return std::nullopt;
    }
    static void kill(QProcess& process) {
        process.kill(); // SIGKILL: nothing of the editor runs after it
        process.waitForFinished(10000);
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    }

    QTemporaryDir m_home;
};

TEST_F(KilledEditor, theNextStartRestoresEveryCube) {
    const Cube red{0, 0, 0, 3, 3, 3, 16, 1, {0, 0}};
    const Cube grey{2, 1, 0, 5, 4, 2, 40, 1, {0, 0}};
    const QString project = m_home.filePath(QStringLiteral("tank.svxl"));
    {
        const std::vector<uint8_t> bytes = writeProjectFile(CubeList{{red, grey}}, 8, 8, 8);
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }

    // Edit Mode selects the first cube; it is duplicated and mirrored
    // across Y (8 - 1 - y), each after the selected cube.
    std::unique_ptr<QProcess> first =
        start(QStringLiteral("tools.editMode edit.duplicateCube edit.mirrorCopy"), {project});
    const std::vector<Cube> edited = {red, red, {0, 4, 0, 3, 7, 3, 16, 1, {0, 0}}, grey};
    const std::optional<Copy> kept = waitForCopy(
        [](const RecoveryContents& copy) { return copy.Project.Project.Cubes.size() == 4; });
    kill(*first);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Contents.Header.FileName, project.toStdString());
    EXPECT_EQ(kept->Contents.Project.Project.Cubes, edited);
    // The project file itself is as it was.
    EXPECT_EQ(QFileInfo(project).size(), 7 + 28 * 2);

    // Restored, then changed once more, so that the new editor writes its
    // own copy of what it holds: the same cubes, now with motion frames.
    std::unique_ptr<QProcess> second = start(QStringLiteral("answer:&Restore motion.addFrame"));
    const std::optional<Copy> restored =
        waitForCopy([](const RecoveryContents& copy) { return copy.Project.Frames > 0; });
    kill(*second);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->Contents.Project.Project.Cubes, kept->Contents.Project.Project.Cubes);
    EXPECT_EQ(restored->Contents.Header.FileName, project.toStdString());
    EXPECT_NE(restored->Path, kept->Path);
    EXPECT_FALSE(QFileInfo::exists(kept->Path)) << "the copy restored became the new editor's";
}

} // namespace
