#pragma once

// Recovery after a crash: while the project has unsaved changes the editor
// keeps a copy of it (RecoveryCopies), taken on the interface thread and
// written on a worker, first a moment after a change and then at most once
// every 30 seconds; saving, New, Open and a clean exit remove it. At the next
// start a copy an editor left behind is offered: "Restore the unsaved work
// of <project> from <time>?" with Restore, Discard and Later. Restore brings
// back every section, cube, frame, placement, the current section and
// frame and the project's name and folder, and the project counts as
// unsaved (its undo history starts afresh, as after Open); a copy that cannot be read is set aside as
// "<copy>.damaged" and named to the user. The copies live in the editor's
// own folder only: nothing here writes a file of the user's.

#include "RecoveryCopies.h"

#include <QTimer>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

class EditorCore;
struct RecoveryContents;

// When the copy is written after a change: not before FirstDelay has passed
// since the change, and not sooner than Interval after the last copy.
struct RecoveryTiming {
    std::chrono::milliseconds FirstDelay{2000};
    std::chrono::milliseconds Interval{30000};
};

// The editor's own state folder for recovery copies: "$XDG_STATE_HOME/kvadrel/
// recovery" ("~/.local/state/kvadrel/recovery" without it), the local
// application data folder's "recovery" on Windows.
std::string defaultRecoveryFolder();

// "Restore the unsaved work of <project> from <time>?": the project's file
// name, the time as "yyyy-MM-dd HH:mm" in local time.
std::string restoreQuestion(const std::string& fileName, int64_t taken);

class RecoveryCommands {
public:
    explicit RecoveryCommands(EditorCore& core);

    // Starts keeping copies in folder; false (and none kept) when the folder
    // cannot be used. Off until called: an editor without it keeps nothing.
    bool keepCopies(const std::string& folder, RecoveryTiming timing = {});
    // At start-up, once the window is shown: offers the copies left behind,
    // newest first, until one is restored. Returns whether one was.
    bool offerRestore();
    // Takes the copy now, if the project has changed since it was last
    // saved (else removes it); the timer calls it.
    void takeCopy();
    // When the next copy is due; nothing when none is.
    std::optional<std::chrono::steady_clock::time_point> due() const { return m_due; }
    const RecoveryCopies& copies() const { return m_copies; }
    RecoveryCopies& copies() { return m_copies; }

private:
    friend class EditorCore;
    // The core after every change it announces: cheap, whatever the project.
    void noticeChange();
    // The project was saved, created or opened: no copy is needed.
    void projectSaved();
    // Reads one copy left over and asks about it; true when restored.
    bool offer(const std::string& copy);

    EditorCore& m_core;
    RecoveryCopies m_copies;
    RecoveryTiming m_timing;
    QTimer m_timer;
    // The history's change count as last seen and when last saved.
    uint64_t m_seen = 0;
    uint64_t m_savedAt = 0;
    std::optional<std::chrono::steady_clock::time_point> m_due;
    std::chrono::steady_clock::time_point m_lastCopy{};
    bool m_copied = false;
};
