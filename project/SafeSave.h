#pragma once

// The one way user files are written: into a temporary file in the target's
// folder, which replaces the target only once every byte is written. A save
// that fails for any reason leaves the old file as it was, byte for byte.

#include "VxlOutput.h"
#include "VxlResult.h"

#include <QSaveFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class VxlModel;
class VxlCellSource;

// A VxlOutput over a safely saved file. Writes go to the temporary file;
// commit() puts it in place of the target. Destroying it without a commit
// discards the temporary file. Opening and committing throw IoError with the
// system's reason and the file's name.
class SafeSaveOutput : public VxlOutput {
public:
    explicit SafeSaveOutput(const QString& path);
    ~SafeSaveOutput() override;

    std::size_t write(const uint8_t* data, std::size_t size) override;
    void seek(uint64_t position) override;
    uint64_t position() const override;

    // Makes the written bytes the target file's content.
    void commit();
    // Drops everything written; the target stays as it was.
    void cancel();
    // Why the last write came up short, in the system's words.
    QString writeError() const;
    const QString& path() const { return m_path; }

private:
    QSaveFile m_file;
    QString m_path;
    QString m_writeError;
};

// Writes bytes as the whole content of path. Throws IoError on failure.
void safeSave(const QString& path, std::span<const uint8_t> bytes);

// Puts every output in place of its target as one step: when a target
// cannot be replaced, the ones already replaced get back what they held (or
// are removed when they did not exist). Throws IoError naming the file that
// failed; the targets then hold what they held before. Every output must
// hold all its bytes.
void commitTogether(std::span<SafeSaveOutput* const> outputs);

// Writes the document into out as saveVoxelFile does, without committing it:
// the same results and exceptions, out cancelled on any failure.
VxlResult writeVoxelInto(VxlModel& voxel, SafeSaveOutput& out,
                         VxlCellSource* firstSectionCells = nullptr);

// Writes the document with VxlModel::SaveToFile, safely, and gives the writer's
// result. When the writer stops on a short write (ErrorCode 2, DebugFailure
// set) the target is left untouched and the result's ErrorText has ": " and
// the system's reason appended; a document that is not loaded writes nothing
// and gives kVxlNotLoaded without touching the target. The file is replaced
// only when the result is ok. Throws IoError when the file cannot be created,
// written or put in place; a short write inside the span data is one of
// those, its text the writer's with ": " and the system's reason appended.
// With firstSectionCells the first section's cells come from it.
VxlResult saveVoxelFile(VxlModel& voxel, const QString& path,
                        VxlCellSource* firstSectionCells = nullptr);
