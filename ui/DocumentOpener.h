#pragma once

// Opens a document with the desktop's opener: a fixed program (xdg-open on
// Linux) given the document's address and nothing else. The opener counts
// as failed when it cannot be started, crashes or ends with a non-zero exit
// status (xdg-open exits 3 when it finds no program for the page); one still
// running is left to run, since some wait for the viewer they started. On
// Windows the shell opens it and answers at once.

#include <QObject>
#include <QString>

#include <functional>

class DocumentOpener : public QObject {
public:
    explicit DocumentOpener(QObject* parent);

    // Starts the opener on the file at path. False when it could not be
    // started; otherwise failed is called if it ends in failure.
    bool open(const QString& path, std::function<void()> failed);

    // The opener's program; tests set one that fails.
    QString Program;
};
