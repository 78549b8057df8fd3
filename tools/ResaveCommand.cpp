#include "Cli.h"
#include "Commands.h"

#include "SafeSave.h"
#include "Voxel.h"

// Loads a VXL file and writes it again through the VXL writer; the output
// replaces OUT only when every byte was written.
int runResave(const std::vector<std::string>& arguments) {
    if (!expectArguments(arguments, 2, "resave")) {
        return kExitUsage;
    }
    TVoxel voxel;
    if (const int status = loadVoxelFile(voxel, arguments[0]); status != kExitOk) {
        return status;
    }
    const QString target = QString::fromLocal8Bit(arguments[1].c_str());
    if (const VxlResult saved = saveVoxelFile(voxel, target); !saved) {
        return reportFailure(arguments[1], saved.ErrorText);
    }
    return kExitOk;
}
