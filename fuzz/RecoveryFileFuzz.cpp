// A recovery copy's bytes read as the editor reads a copy left behind at
// start-up. A refused copy must be refused as a typed error with a reason;
// a copy that reads must write back to a copy that reads to the same
// header and project.

#include "RecoveryFile.h"

#include <Errors.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace {

[[noreturn]] void mismatch(const char* what) {
    std::fprintf(stderr, "fuzz_recovery: %s\n", what);
    __builtin_trap();
}

bool sameHeader(const RecoveryHeader& a, const RecoveryHeader& b) {
    return a.Taken == b.Taken && a.Frame == b.Frame && a.FileName == b.FileName &&
           a.UnwrittenFolder == b.UnwrittenFolder && a.ImportedFrom == b.ImportedFrom;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    RecoveryContents read;
    try {
        read = readRecoveryFile(std::span<const uint8_t>(data, size));
    } catch (const IoError& error) {
        if (std::string(error.what()).empty())
            mismatch("a refused copy did not say why");
        return 0;
    }
    const std::vector<uint8_t> project = projectFileBytes(read.Project);
    const std::vector<uint8_t> again = recoveryFileBytes(read.Header, project);
    RecoveryContents back;
    try {
        back = readRecoveryFile(again);
    } catch (const IoError&) {
        mismatch("a copy that read did not read again once written");
    }
    if (!sameHeader(read.Header, back.Header))
        mismatch("the header changed on the way back");
    if (back.Project.Project != read.Project.Project || back.Project.XSize != read.Project.XSize ||
        back.Project.YSize != read.Project.YSize || back.Project.ZSize != read.Project.ZSize ||
        back.Project.Sections.size() != read.Project.Sections.size())
        mismatch("the project changed on the way back");
    return 0;
}
