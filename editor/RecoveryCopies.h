#pragma once

// The recovery copies in the editor's own folder (the user's state folder,
// never beside the user's files): one per running editor, named
// "<process id>-<start time>.recovery", beside a lock file of the same name
// with ".lock" that the editor holds while it runs. A copy whose lock no
// running editor holds is left over from an editor that crashed or was
// killed; two editors never take each other's copy.
//
// Writing and removing the editor's own copy happen on a thread of their
// own, in the order asked, so the editing never waits for them; a newer
// request replaces one that has not started. Each copy is written by a safe
// save. Destroying the object (a clean exit) removes the copy.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class QLockFile;

class RecoveryCopies {
public:
    RecoveryCopies();
    ~RecoveryCopies();
    RecoveryCopies(const RecoveryCopies&) = delete;
    RecoveryCopies& operator=(const RecoveryCopies&) = delete;

    // Starts keeping the copy in folder (made when missing). False, and
    // nothing kept, when the folder or the lock cannot be made.
    bool start(const std::string& folder);
    bool on() const { return m_lock != nullptr; }
    // The editor's own copy.
    const std::string& path() const { return m_path; }

    // Writes the bytes make gives (made on the worker) as the copy.
    void write(std::function<std::vector<uint8_t>()> make);
    // Removes the copy.
    void remove();
    // Waits until every write and removal asked for is done.
    void wait();
    // Why the last write failed, in the system's words; empty when it did not.
    std::string lastError() const;

    // ---- Copies left over -----------------------------------------------------
    // The copies in the folder that no running editor holds, newest first.
    // Each is locked for this editor until it is adopted, discarded, set
    // aside or released.
    std::vector<std::string> leftOver();
    // The left-over copy becomes this editor's own.
    bool adopt(const std::string& copy);
    // Deletes it (the user chose to discard it).
    void discard(const std::string& copy);
    // Renames it "<name>.damaged" (numbered when taken) and gives the new
    // path; empty when it could not be renamed.
    std::string setAside(const std::string& copy);
    // Leaves it for the next start.
    void release(const std::string& copy);

private:
    struct Job {
        bool Remove = false;
        std::function<std::vector<uint8_t>()> Make;
    };
    void post(Job job);
    void work();
    void stop();

    std::string m_folder;
    std::string m_path;
    std::unique_ptr<QLockFile> m_lock;
    std::map<std::string, std::unique_ptr<QLockFile>> m_leftOverLocks;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::optional<Job> m_pending;
    bool m_busy = false;
    bool m_stopping = false;
    std::string m_lastError;
    std::thread m_worker;
};
