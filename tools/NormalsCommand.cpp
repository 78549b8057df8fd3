#include "Cli.h"
#include "Commands.h"

#include "NormalEstimator.h"
#include "NormalTables.h"
#include "SafeSave.h"
#include "Voxel.h"

#include <cstring>
#include <optional>
#include <string>

namespace {

// Reading and writing the document, kept together in these two functions.
// Each returns kExitOk or reports the failure and returns kExitFailure.
int readDocument(TVoxel& voxel, const std::string& path) {
    return loadVoxelFile(voxel, path);
}

int writeDocument(TVoxel& voxel, const std::string& path) {
    if (const VxlResult saved = saveVoxelFile(voxel, QString::fromLocal8Bit(path.c_str())); !saved) {
        return reportFailure(path, saved.ErrorText);
    }
    return kExitOk;
}

std::string sectionName(const TVoxelSectionHeader& header) {
    return std::string(header.Name, strnlen(header.Name, sizeof header.Name));
}

} // namespace

// normals [--game ts|ra2] [--radius N] IN.vxl OUT.vxl: recomputes the normal
// byte of every used cell of every section from the shape of the section
// (computeNormals); nothing else in the file changes. With --game every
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

    TVoxel voxel;
    if (const int status = readDocument(voxel, files[0]); status != kExitOk)
        return status;
    // Every section's table is settled before any cell changes.
    for (std::size_t n = 0; n < voxel.Sections.size(); ++n) {
        const TVoxelSection& section = *voxel.Sections[n];
        const uint8_t type = game.value_or(section.Tailer.NormalsType);
        if (normalTableFor(type).empty()) {
            return reportFailure(
                files[0], "section " + std::to_string(n + 1) + " (\"" +
                              sectionName(section.Header) + "\") has normals type " +
                              std::to_string(type) +
                              ", which has no normal table (2 is Tiberian Sun, 4 is Red Alert 2); "
                              "give --game ts or --game ra2 to choose one");
        }
    }
    for (const auto& section : voxel.Sections) {
        const uint8_t type = game.value_or(section->Tailer.NormalsType);
        section->Tailer.NormalsType = type;
        computeNormals(*section, normalTableFor(type), radius.value_or(defaultNormalRadius(type)));
    }
    return writeDocument(voxel, files[1]);
}
