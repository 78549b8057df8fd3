/*
 * Decides when the unsaved project is copied and asks about copies left from earlier runs. A
 * change seen by noticeChange() sets a due time and starts a single-shot timer; takeCopy() then
 * takes a snapshot and hands it to RecoveryCopies, whose worker encodes and writes it. m_seen is
 * the history's change count used to spot new changes, m_savedAt the one used to tell whether the
 * project differs from its last save. keepCopies() has to succeed first, since the other steps do
 * nothing while m_copies is off.
 */
#include "RecoveryCommands.h"

#include "EditorCore.h"
#include "RecoveryFile.h"

#include <Errors.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

std::string defaultRecoveryFolder() {
#ifdef Q_OS_WIN
    const QString state = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
#else
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is treated as unset, as the XDG base directory rules ask;
    // otherwise the folder would depend on where the program was started.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    state += QStringLiteral("/kvadrel");
#endif
    return QDir(state).filePath(QStringLiteral("recovery")).toStdString();
}

std::string restoreQuestion(const std::string& fileName, int64_t taken) {
    const QString time =
        QDateTime::fromMSecsSinceEpoch(taken).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return "Restore the unsaved work of " + fileName + " from " + time.toStdString() + "?";
}

RecoveryCommands::RecoveryCommands(EditorCore& core) : m_core(core) {
    m_timer.setSingleShot(true);
    m_timer.callOnTimeout([this] { takeCopy(); });
}

bool RecoveryCommands::keepCopies(const std::string& folder, RecoveryTiming timing) {
    m_timing = timing;
    // Both counts start at the present state, so changes made before this call do not schedule a
    // copy by themselves.
    m_seen = m_savedAt = m_core.m_project.history().changeCount();
    return m_copies.start(folder);
}

void RecoveryCommands::noticeChange() {
    if (!m_copies.on())
        return;
    const uint64_t count = m_core.m_project.history().changeCount();
    if (count == m_seen)
        return;
    m_seen = count;
    // Later changes do not push back a copy that is already due, so steady editing cannot postpone
    // it; the copy takes in whatever the project holds by then.
    if (m_due)
        return;
    using namespace std::chrono;
    milliseconds delay = m_timing.FirstDelay;
    if (m_copied) {
        const auto since = duration_cast<milliseconds>(steady_clock::now() - m_lastCopy);
        // With the default timing, a change 10 s after the last copy waits max(2 s, 30 s - 10 s) =
        // 20 s. After 40 s the remainder is -10 s, so FirstDelay applies.
        delay = std::max(delay, m_timing.Interval - since);
    }
    m_due = steady_clock::now() + delay;
    // Without an event loop (the command-line tool's, a test's) the copy is
    // taken only when asked.
    if (QCoreApplication::instance() != nullptr)
        m_timer.start(delay);
}

void RecoveryCommands::projectSaved() {
    if (!m_copies.on())
        return;
    // The timer and the due time are cleared together: a due time left behind would make
    // noticeChange() return early and schedule nothing for the next change.
    m_timer.stop();
    m_due.reset();
    m_seen = m_savedAt = m_core.m_project.history().changeCount();
    m_copies.remove();
}

void RecoveryCommands::takeCopy() {
    if (!m_copies.on())
        return;
    m_timer.stop();
    m_due.reset();
    EditorCore& core = m_core;
    const bool changed = core.m_project.history().changeCount() != m_savedAt ||
                         core.files().hasUnsavedChanges();
    // A project that is unchanged or not loaded has its copy removed, so that no outdated one is
    // offered at the next start.
    if (!changed || !core.m_project.loaded()) {
        m_copies.remove();
        return;
    }
    // The snapshot copies the cube lists here; the bytes are made and written
    // on the worker.
    RecoveryHeader header;
    header.Taken = QDateTime::currentMSecsSinceEpoch();
    header.Frame = core.m_project.motion().currentFrame();
    header.FileName = core.m_fileName;
    header.UnwrittenFolder = core.m_unwrittenFolder.value_or(std::string());
    header.ImportedFrom = core.m_importedFrom.value_or(std::string());
    // The header and the snapshot are moved into the closure, which refers to neither this object
    // nor the core, so editing can go on while the worker turns them into bytes.
    m_copies.write([header = std::move(header), project = projectSnapshot(core.m_project)] {
        return recoveryFileBytes(header, project);
    });
    m_lastCopy = std::chrono::steady_clock::now();
    m_copied = true;
}

void EditorCore::restoreProject(RecoveryContents contents) {
    const RecoveryHeader& header = contents.Header;
    openContents(header.FileName, std::move(contents.Project));
    const QFileInfo file(QString::fromStdString(header.FileName));
    if (!header.UnwrittenFolder.empty())
        m_unwrittenFolder = header.UnwrittenFolder;
    else if (header.FileName != kUnnamedProject && !file.isFile())
        // Its file is gone (or was never written): Save asks for a name,
        // offering this one in its folder.
        m_unwrittenFolder = file.absolutePath().toStdString();
    if (!header.ImportedFrom.empty())
        m_importedFrom = header.ImportedFrom;
    // The stored frame is used only if the opened project has it: with 5 shown frames, 1 to 4 are
    // selected and 5 is ignored.
    if (header.Frame > 0 && header.Frame < m_project.motion().shownFrames())
        m_project.motion().selectFrame(header.Frame);
    m_saved.markUnsaved();
    refreshAll();
}

// ---- At start-up ---------------------------------------------------------------------

bool RecoveryCommands::offerRestore() {
    // leftOver() locks each copy it returns, so each has to end in adopt, discard, setAside or
    // release, including those passed over once a restore has succeeded.
    const std::vector<std::string> copies = m_copies.leftOver();
    bool restored = false;
    for (const std::string& copy : copies) {
        if (restored)
            m_copies.release(copy); // offered at the next start
        else
            restored = offer(copy);
    }
    return restored;
}

bool RecoveryCommands::offer(const std::string& copy) {
    RecoveryContents contents;
    try {
        QFile file(QString::fromStdString(copy));
        if (!file.open(QIODevice::ReadOnly))
            throw IoError(file.errorString().toStdString());
        const QByteArray bytes = file.readAll();
        contents = readRecoveryFile(std::span<const uint8_t>(
            reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
    } catch (const IoError& damaged) {
        const std::string aside = m_copies.setAside(copy);
        m_core.showWarning("The recovery copy " + copy + " could not be read (" + damaged.what() +
                           "). " +
                           (aside.empty() ? "It was left where it is."
                                          : "It was set aside as " + aside + "."));
        return false;
    }
    const std::string name =
        QFileInfo(QString::fromStdString(contents.Header.FileName)).fileName().toStdString();
    switch (m_core.m_dialogs.askRestore(restoreQuestion(name, contents.Header.Taken))) {
    case RestoreAnswer::Restore:
        break;
    case RestoreAnswer::Discard:
        m_copies.discard(copy);
        return false;
    case RestoreAnswer::Later:
        m_copies.release(copy);
        return false;
    }
    const bool restored = m_core.runCommand([&] { m_core.restoreProject(std::move(contents)); });
    // The copy is adopted only after the restore went through; until then the file stays untouched
    // and is merely released for the next start.
    if (!restored) {
        m_copies.release(copy);
        return false;
    }
    // The copy is this editor's now, and holds the project as it stands.
    m_copies.adopt(copy);
    // Counts the restore's own changes as seen, so a later noticeChange() does not take them for a
    // new edit.
    m_seen = m_core.m_project.history().changeCount();
    return true;
}
