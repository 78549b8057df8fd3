/*
 * Lends the template's bytes to a loader that takes a path, through a temporary file that lives
 * only for the call.
 */
#include "TempFile.h"

#include <Errors.h>
#include <TemplateVxl.h>

#include <QDir>
#include <QTemporaryFile>

void loadTemplateFile(const std::function<void(const std::string& path)>& Loader) {
    // QTemporaryFile creates the file with O_EXCL and mode 0600 and removes it
    // when it goes out of scope.
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("TIHXXXXXX")));
    if (!file.open())
        throw IoError("Could not create a temporary file in \"" + QDir::tempPath().toStdString() +
                      "\": " + file.errorString().toStdString());
    const std::span<const uint8_t> bytes = templateVxl();
    const auto size = static_cast<qint64>(bytes.size());
    // The loader opens the file by name, so bytes still buffered here would be missing from what
    // it reads.
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file.flush())
        throw IoError("Could not write the temporary file \"" + file.fileName().toStdString() +
                      "\": " + file.errorString().toStdString());
    // The path is valid only until Loader returns or throws.
    Loader(file.fileName().toStdString());
}
