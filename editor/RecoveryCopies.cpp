/*
 * Owns this editor's recovery file with the lock beside it, and finds and locks the copies that no
 * running editor holds. write() and remove() both go through post(), which keeps at most one
 * waiting job in m_pending; the thread started by start() takes that job and runs it with the
 * mutex released. m_mutex guards m_pending, m_busy, m_stopping and m_lastError. The functions for
 * left-over copies work on the files directly, on the caller's thread.
 */
#include "RecoveryCopies.h"

#include "SafeSave.h"

#include <Errors.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace {

const char* const kCopySuffix = ".recovery";

// Only the last suffix is replaced, so "12-345.recovery" is paired with "12-345.lock".
QString lockPathOf(const QString& copy) {
    const QFileInfo info(copy);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".lock"));
}

std::unique_ptr<QLockFile> lockFor(const QString& copy) {
    auto lock = std::make_unique<QLockFile>(lockPathOf(copy));
    // Held as long as its editor runs: stale only when that editor is gone.
    lock->setStaleLockTime(0);
    // A timeout of 0 means no waiting: a lock held by another editor gives null at once.
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

} // namespace

RecoveryCopies::RecoveryCopies() = default;

RecoveryCopies::~RecoveryCopies() {
    // Posted before stop(), because post() needs the lock and a running worker. work() finishes a
    // waiting job before it returns, so the removal is attempted before the thread is joined.
    if (on())
        remove();
    stop();
}

bool RecoveryCopies::start(const std::string& folder) {
    if (on())
        return true;
    const QString where = QString::fromStdString(folder);
    if (!QDir().mkpath(where))
        return false;
    const QString name = QStringLiteral("%1-%2%3")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QDateTime::currentMSecsSinceEpoch())
                             .arg(QLatin1String(kCopySuffix));
    const QString copy = QDir(where).filePath(name);
    std::unique_ptr<QLockFile> lock = lockFor(copy);
    if (!lock)
        return false;
    m_folder = folder;
    m_path = copy.toStdString();
    m_lock = std::move(lock);
    // Started last, once m_path is set: the worker reads the path without holding the mutex.
    m_worker = std::thread([this] { work(); });
    return true;
}

// ---- The worker -----------------------------------------------------------------

void RecoveryCopies::write(std::function<std::vector<uint8_t>()> make) {
    post(Job{false, std::move(make)});
}

void RecoveryCopies::remove() {
    post(Job{true, {}});
}

void RecoveryCopies::post(Job job) {
    if (!on())
        return;
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        // Overwrites a job that has not started. If two writes and a removal are asked for while
        // the worker is busy, only the removal still runs.
        m_pending = std::move(job);
    }
    m_wake.notify_one();
}

void RecoveryCopies::wait() {
    std::unique_lock<std::mutex> hold(m_mutex);
    // m_busy is needed as well: m_pending is already empty while the worker is still writing the
    // job it took.
    m_idle.wait(hold, [this] { return !m_pending && !m_busy; });
}

std::string RecoveryCopies::lastError() const {
    const std::lock_guard<std::mutex> hold(m_mutex);
    return m_lastError;
}

void RecoveryCopies::work() {
    std::unique_lock<std::mutex> hold(m_mutex);
    for (;;) {
        m_wake.wait(hold, [this] { return m_pending || m_stopping; });
        // Reached with nothing pending only when stopping, so a job posted before stop() is still
        // carried out.
        if (!m_pending)
            return;
        const Job job = std::move(*m_pending);
        m_pending.reset();
        m_busy = true;
        // Encoding and disk access run without the mutex, so post() and lastError() do not wait
        // for them.
        hold.unlock();
        std::string error;
        const QString path = QString::fromStdString(m_path);
        try {
            if (job.Remove)
                QFile::remove(path);
            else
                safeSave(path, job.Make());
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        hold.lock();
        // Set after each job, so a job that raises no exception clears the message of an earlier
        // one.
        m_lastError = error;
        m_busy = false;
        if (!m_pending)
            m_idle.notify_all();
    }
}

void RecoveryCopies::stop() {
    if (!m_worker.joinable())
        return;
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_worker.join();
}

// ---- Copies left over ---------------------------------------------------------------

std::vector<std::string> RecoveryCopies::leftOver() {
    std::vector<std::string> copies;
    if (!on())
        return copies;
    const QFileInfoList found =
        QDir(QString::fromStdString(m_folder))
            .entryInfoList({QStringLiteral("*") + QLatin1String(kCopySuffix)}, QDir::Files,
                           QDir::Time);
    for (const QFileInfo& file : found) {
        const std::string copy = file.absoluteFilePath().toStdString();
        // Copies locked by an earlier call are skipped, so one that is still undecided is not
        // listed twice.
        if (copy == m_path || m_leftOverLocks.count(copy) != 0)
            continue;
        std::unique_ptr<QLockFile> lock = lockFor(file.absoluteFilePath());
        if (!lock)
            continue; // its editor runs
        m_leftOverLocks[copy] = std::move(lock);
        copies.push_back(copy);
    }
    return copies;
}

bool RecoveryCopies::adopt(const std::string& copy) {
    // The worker must be idle here, or a write or removal under way could hit the same path during
    // the swap.
    wait();
    const QString own = QString::fromStdString(m_path);
    // QFile::rename() does not overwrite an existing file, so this editor's own copy has to go
    // first.
    QFile::remove(own);
    const bool moved = QFile::rename(QString::fromStdString(copy), own);
    release(copy);
    return moved;
}

void RecoveryCopies::discard(const std::string& copy) {
    // Deleted while the lock is still held, so that another editor starting now cannot pick the
    // copy up in between.
    QFile::remove(QString::fromStdString(copy));
    release(copy);
}

std::string RecoveryCopies::setAside(const std::string& copy) {
    const QString from = QString::fromStdString(copy);
    QString aside = from + QStringLiteral(".damaged");
    // With "x.damaged" and "x.damaged-2" already there, the loop ends at "x.damaged-3".
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = from + QStringLiteral(".damaged-%1").arg(n);
    const bool renamed = QFile::rename(from, aside);
    release(copy);
    return renamed ? aside.toStdString() : std::string();
}

void RecoveryCopies::release(const std::string& copy) {
    // Destroying the QLockFile gives up the lock; the copy itself is not touched. A path that is
    // not in the map is ignored.
    m_leftOverLocks.erase(copy);
}
