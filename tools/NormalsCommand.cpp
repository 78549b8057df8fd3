#include "Cli.h"
#include "Commands.h"

#include "Errors.h"
#include "NormalEstimator.h"
#include "NormalTables.h"
#include "SafeSave.h"
#include "Voxel.h"
#include "VxlNormalsPatch.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// Reading and writing the file, kept together in these two functions. Each
// returns kExitOk or reports the failure and returns kExitFailure. The bytes
// are read once; the patch reads its sections from them as the document
// reader would, with the same failures.
int readDocument(HugePageBytes& bytes, VxlNormalsPatch& patch, const std::string& path) {
    return runVoxelFileLoad(path, [&] {
        bytes = readVxlFileBytes(path);
        return patch.read(bytes);
    });
}

// The safe save: a failed write leaves an existing file as it was.
int writeDocument(std::span<const uint8_t> bytes, const std::string& path) {
    try {
        safeSave(QString::fromLocal8Bit(path.c_str()), bytes);
    } catch (const IoError& error) {
        return reportFailure(error.what()); // the message names the file
    }
    return kExitOk;
}

std::string sectionName(const TVoxelSectionHeader& header) {
    return std::string(header.Name, strnlen(header.Name, sizeof header.Name));
}

} // namespace

// normals [--game ts|ra2] [--radius N] IN.vxl OUT.vxl: recomputes the normal
// byte of every used cell of every section from the shape of the section
// (computeNormals) within the file's own bytes (VxlNormalsPatch); nothing
// else in the file changes, its layout included. With --game every
// section gets that game's normals type and table; without it each section
// keeps its own type, and a type other than 2 or 4 stops the command before
// anything is written. The radius defaults to the game's default radius.
int runNormals(const std::vector<std::string>& arguments) {
    std::vector<std::string> files;
    std::optional<uint8_t> game;
    std::optional<int> radius;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--game") {
            if (i + 1 >= arguments.size())
                return usageError("normals: --game needs ts or ra2");
            const std::string& name = arguments[++i];
            if (name == "ts")
                game = kNormalsTypeTiberianSun;
            else if (name == "ra2")
                game = kNormalsTypeRedAlert2;
            else
                return usageError("normals: unknown game \"" + name + "\" (ts or ra2)");
        } else if (arguments[i] == "--radius") {
            const std::string text = i + 1 < arguments.size() ? arguments[++i] : std::string();
            radius = parseRadiusOption("normals", text);
            if (!radius)
                return kExitUsage;
        } else {
            files.push_back(arguments[i]);
        }
    }
    if (!expectArguments(files, 2, "normals"))
        return kExitUsage;

    HugePageBytes bytes;
    VxlNormalsPatch patch;
    if (const int status = readDocument(bytes, patch, files[0]); status != kExitOk)
        return status;
    // Every section's table is settled before any normal is computed.
    std::vector<SectionNormalsChoice> choices;
    for (std::size_t n = 0; n < patch.sectionCount(); ++n) {
        const uint8_t type = game.value_or(patch.sectionTailer(n).NormalsType);
        if (normalTableFor(type).empty()) {
            return reportFailure(
                files[0], "section " + std::to_string(n + 1) + " (\"" +
                              sectionName(patch.sectionHeader(n)) + "\") has normals type " +
                              std::to_string(type) +
                              ", which has no normal table (2 is Tiberian Sun, 4 is Red Alert 2); "
                              "give --game ts or --game ra2 to choose one");
        }
        choices.push_back({type, radius.value_or(defaultNormalRadius(type))});
    }
    patch.patchInPlace(bytes, choices);
    return writeDocument(bytes, files[1]);
}
