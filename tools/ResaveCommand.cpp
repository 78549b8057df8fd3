#include "Cli.h"
#include "CliArguments.h"
#include "Commands.h"

#include "SafeSave.h"
#include "VxlModel.h"

namespace {

// Loads a VXL file and writes it again through the VXL writer; the output
// replaces OUT only when every byte was written.
int runResave(const CliArguments& arguments) {
    VxlModel voxel;
    if (const int status = loadVoxelFile(voxel, arguments.file(0)); status != kExitOk) {
        return status;
    }
    const QString target = QString::fromStdString(arguments.file(1));
    if (const VxlResult saved = saveVoxelFile(voxel, target); !saved) {
        return reportFailure(arguments.file(1), saved.ErrorText);
    }
    return kExitOk;
}

} // namespace

const CliCommand kResaveCommand{
    .name = "resave",
    .files = "IN.vxl OUT.vxl",
    .fileCount = 2,
    .summary = "load a VXL file and write it again",
    .description = "Loads a VXL file and writes it again through the VXL writer. OUT.vxl is "
                   "replaced only when every byte was written.",
    .options = {},
    .run = runResave,
};
