/*
 * Opens a local file through the desktop, by the shell on Windows and by a child process
 * elsewhere. A failed start is told by open()'s result, a later failure by the callback, so a
 * caller has to handle both.
 */
#include "DocumentOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include <utility>

DocumentOpener::DocumentOpener(QObject* parent)
    : QObject(parent), Program(QStringLiteral("/usr/bin/xdg-open")) {}

bool DocumentOpener::open(const QString& path, std::function<void()> failed) {
    const QUrl address = QUrl::fromLocalFile(path);
#ifdef Q_OS_WIN
    (void)failed;
    return QDesktopServices::openUrl(address);
#else
    auto* opener = new QProcess(this);
    opener->setProgram(Program);
    opener->setArguments({address.toString()});
    connect(opener, &QProcess::finished, this,
            [opener, failed](int exitCode, QProcess::ExitStatus status) {
                // Deleted later because this runs inside the process object's own signal.
                opener->deleteLater();
                if (status != QProcess::NormalExit || exitCode != 0)
                    failed();
            });
    opener->start(QIODevice::NotOpen);
    // Blocks until the program has started or the wait runs out.
    if (!opener->waitForStarted()) {
        delete opener;
        return false;
    }
    return true;
#endif
}
