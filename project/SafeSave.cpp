/*
 * Wraps QSaveFile as a VxlOutput and builds on it the saving of plain bytes, of a voxel document
 * and of several files as one step. Failures come in two kinds: opening, seeking and committing
 * throw IoError, while a refused write returns a short count and leaves its reason for
 * writeError(). The saving functions turn a short count into a message and cancel the output.
 */
#include "SafeSave.h"

#include "Errors.h"
#include "VxlModel.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

IoError saveError(const QString& path, const QString& reason) {
    return IoError(QStringLiteral("Could not save \"%1\". %2").arg(path, reason).toStdString());
}

} // namespace

SafeSaveOutput::SafeSaveOutput(const QString& path) : m_file(path), m_path(path) {
    // Unbuffered, so that a write the disk refuses comes back short at once.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        throw saveError(m_path, m_file.errorString());
    }
}

// QSaveFile discards an uncommitted temporary file when it is destroyed.
SafeSaveOutput::~SafeSaveOutput() = default;

// Repeats until everything is taken, because one call may accept only a part. If 60 of 100 bytes
// are taken and the next call fails, the result is 60.
std::size_t SafeSaveOutput::write(const uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const qint64 written = m_file.write(reinterpret_cast<const char*>(data + done),
                                            static_cast<qint64>(size - done));
        // A write of 0 bytes ends the loop too, which would otherwise spin forever. Without a
        // device error no reason is stored, and writeError() falls back to its general sentence.
        if (written <= 0) {
            if (m_file.error() != QFileDevice::NoError)
                m_writeError = m_file.errorString();
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    return done;
}

void SafeSaveOutput::seek(uint64_t position) {
    if (!m_file.seek(static_cast<qint64>(position))) {
        throw saveError(m_path, m_file.errorString());
    }
}

uint64_t SafeSaveOutput::position() const {
    return static_cast<uint64_t>(m_file.pos());
}

void SafeSaveOutput::commit() {
    if (!m_file.commit()) {
        throw saveError(m_path, m_file.errorString());
    }
}

void SafeSaveOutput::cancel() {
    // A file already committed or cancelled is closed, so calling this again does nothing.
    if (m_file.isOpen()) {
        m_file.cancelWriting();
        m_file.commit(); // after cancelWriting this only removes the temporary file
    }
}

QString SafeSaveOutput::writeError() const {
    return m_writeError.isEmpty() ? QStringLiteral("Not every byte could be written.")
                                  : m_writeError;
}

void safeSave(const QString& path, std::span<const uint8_t> bytes) {
    SafeSaveOutput out(path);
    // An empty span compares 0 with 0 and goes on to commit an empty file.
    if (out.write(bytes.data(), bytes.size()) != bytes.size()) {
        const QString reason = out.writeError();
        out.cancel();
        throw saveError(path, reason);
    }
    out.commit();
}

namespace {

// What the file at path holds now, to be put back; nothing when there is no
// such file. Throws IoError when it exists but cannot be read.
std::optional<QByteArray> heldBytes(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw saveError(path, file.errorString());
    return file.readAll();
}

void putBack(const QString& path, const std::optional<QByteArray>& held) {
    try {
        // A file that existed with no bytes is held as an empty array and written back empty; only
        // a missing one is removed.
        if (held)
            safeSave(path,
                     std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(held->constData()),
                                              static_cast<std::size_t>(held->size())));
        else
            QFile::remove(path);
    } catch (const IoError&) {
        // The failure that started this is the one reported.
    }
}

} // namespace

void commitTogether(std::span<SafeSaveOutput* const> outputs) {
    std::vector<std::optional<QByteArray>> held;
    // Every target is read before the first commit, since a commit replaces what would have to be
    // restored. The old contents all stay in memory until the end.
    for (const SafeSaveOutput* out : outputs)
        held.push_back(heldBytes(out->path()));
    for (std::size_t n = 0; n < outputs.size(); ++n) {
        try {
            outputs[n]->commit();
        } catch (const IoError&) {
            // If the third of three commits fails, the first two targets are restored. The third
            // was not replaced, and later ones were not reached.
            for (std::size_t done = 0; done < n; ++done)
                putBack(outputs[done]->path(), held[done]);
            throw;
        }
    }
}

// A ShortWriteError becomes an IoError, while a failed result is returned with a longer text. On
// success out stays open, so the caller can commit it alone or through commitTogether.
VxlResult writeVoxelInto(VxlModel& voxel, SafeSaveOutput& out, VxlCellSource* firstSectionCells) {
    VxlResult result;
    try {
        result = voxel.saveToFile(out.path().toStdString(), out, firstSectionCells);
    } catch (const ShortWriteError& error) {
        const QString reason = out.writeError();
        out.cancel();
        throw IoError(std::string(error.what()) + ": " + reason.toStdString());
    }
    if (!result) {
        // The writer's own message, then why the medium took fewer bytes.
        result.ErrorText += ": " + out.writeError().toStdString();
        out.cancel();
    }
    return result;
}

VxlResult saveVoxelFile(VxlModel& voxel, const QString& path, VxlCellSource* firstSectionCells) {
    // Tested before the output exists, so that no temporary file is created.
    if (!voxel.isLoaded()) {
        return VxlResult{kVxlNotLoaded, {}, false};
    }
    SafeSaveOutput out(path);
    const VxlResult result = writeVoxelInto(voxel, out, firstSectionCells);
    if (result)
        out.commit();
    return result;
}
