/*
 * Reads project files in stages, where the bytes of one stage tell how many the next should ask
 * for. A file that ends early is no error here: the caller gets the bytes there were and has to
 * judge them. IoError is thrown only when opening or reading fails.
 */
#include "ProjectStorage.h"

#include "ImportExtension.h"
#include "ImportedFile.h"
#include "ProjectFile.h"

#include <Errors.h>

#include <QFile>

#include <algorithm>
#include <cstdint>

namespace {

// The buffer is capped by the size of the whole file, so a huge limit from a file's head cannot
// allocate more than that. Near the end fewer bytes may remain: at position 96 of 100 with limit
// 50, the buffer starts at 50 bytes and is cut to 4.
std::vector<uint8_t> readUpTo(QFile& file, uint64_t limit) {
    std::vector<uint8_t> bytes;
    const qint64 size = file.size();
    bytes.resize(
        static_cast<std::size_t>(std::min<uint64_t>(limit, size > 0 ? uint64_t(size) : 0)));
    qint64 done = 0;
    while (done < static_cast<qint64>(bytes.size())) {
        const qint64 got = file.read(reinterpret_cast<char*>(bytes.data()) + done,
                                     static_cast<qint64>(bytes.size()) - done);
        if (got < 0)
            throw IoError(file.errorString().toStdString());
        if (got == 0)
            break;
        done += got;
    }
    bytes.resize(static_cast<std::size_t>(done));
    return bytes;
}

} // namespace

std::vector<uint8_t> readProjectBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(file.errorString().toStdString());
    std::vector<uint8_t> head = readUpTo(file, kProjectCountSize);
    if (head.size() < kProjectCountSize)
        return head;
    // The count is stored lowest byte first: 2, 1, 0, 0 gives 258.
    const int32_t count = static_cast<int32_t>(
        static_cast<uint32_t>(head[0]) | static_cast<uint32_t>(head[1]) << 8 |
        static_cast<uint32_t>(head[2]) << 16 | static_cast<uint32_t>(head[3]) << 24);
    // A negative count would turn into an enormous unsigned one in the size below.
    if (count < 0)
        return head;
    const uint64_t announced = kCubeRecordSize * static_cast<uint64_t>(count) + kProjectSizesSize;
    std::vector<uint8_t> rest = readUpTo(file, announced);
    head.insert(head.end(), rest.begin(), rest.end());
    if (rest.size() < announced)
        return head;
    // Import data after the sizes: its head, then as much as it says it
    // takes, never more than the file holds.
    std::vector<uint8_t> extension = readUpTo(file, kImportHeadSize);
    const uint64_t size = importExtensionSize(extension);
    if (size > extension.size()) {
        const std::vector<uint8_t> records = readUpTo(file, size - extension.size());
        extension.insert(extension.end(), records.begin(), records.end());
    }
    head.insert(head.end(), extension.begin(), extension.end());
    // The next block starts where the extension ends, so it is looked for only after a complete
    // extension.
    if (size == 0 || extension.size() < size)
        return head;
    // The imported file's block after the extension, as long as its head says.
    std::vector<uint8_t> block = readUpTo(file, kImportHeadSize);
    const uint64_t blockSize = importedFileSize(block);
    if (blockSize > block.size()) {
        const std::vector<uint8_t> body = readUpTo(file, blockSize - block.size());
        block.insert(block.end(), body.begin(), body.end());
    }
    head.insert(head.end(), block.begin(), block.end());
    return head;
}

std::vector<uint8_t> readFilePrefix(const std::string& path, std::size_t maxBytes) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(file.errorString().toStdString());
    return readUpTo(file, maxBytes);
}

std::vector<uint8_t> readProjectToOpen(const std::string& path) {
    try {
        return readProjectBytes(path);
    } catch (const IoError& error) {
        // Adds the path, which the messages from below do not put in themselves.
        throw IoError("Could not open the project \"" + path + "\": " + error.what());
    }
}
