#pragma once

// The recovery copy the editor keeps of a project with unsaved changes, so
// that the work survives a crash (little-endian):
//
//   offset  size  field
//        0    16  Magic "Kvadrel recovery"
//       16     4  Version 1
//       20     8  Taken: when the copy was taken, milliseconds since
//                 1970-01-01 UTC (signed)
//       28     4  Frame: the current motion frame (signed)
//       32        three texts, each a 4-byte length (at most 4096) and as
//                 many bytes of UTF-8: the project's file name, the folder
//                 its dialogs open in while it has no file (empty: none) and
//                 the file it was imported from (empty: none)
//        P     4  Length L of the project
//      P+4     L  the project, exactly as its project file would hold it
//                 (ProjectFile.h, with its extensions)
//    P+4+L     4  Length H of the undo history (0: none)
//    P+8+L     H  the undo history (HistoryRecords.h)
//
// Nothing may follow. A project file is never written in this form: the
// editor keeps the copy in its own folder (RecoveryCopies).

#include "ProjectFile.h"
#include "ProjectOutput.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr char kRecoveryMagic[] = "Kvadrel recovery"; // 16 bytes, no zero
inline constexpr uint32_t kRecoveryVersion = 1;
inline constexpr uint32_t kMaxRecoveryText = 4096;

// What the copy says besides the project.
struct RecoveryHeader {
    int64_t Taken = 0;
    int32_t Frame = 0;
    std::string FileName;
    std::string UnwrittenFolder;
    std::string ImportedFrom;
};

// A copy as read: its header and the project's contents, checked as Open
// checks a project file.
struct RecoveryContents {
    RecoveryHeader Header;
    ProjectFileContents Project;
};

// The copy's bytes, of the project or of a project file's bytes.
std::vector<uint8_t> recoveryFileBytes(const RecoveryHeader& header,
                                       const ProjectSnapshot& project);
std::vector<uint8_t> recoveryFileBytes(const RecoveryHeader& header,
                                       std::span<const uint8_t> projectFile);

// Reads and checks every byte of a copy. Throws IoError with a phrase saying
// what is wrong ("it is not a recovery copy", "it ends early", "its project:
// ...") when it cannot be used; nothing of it is then trusted.
RecoveryContents readRecoveryFile(std::span<const uint8_t> bytes);
