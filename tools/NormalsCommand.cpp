#include "Cli.h"
#include "CliArguments.h"
#include "Commands.h"
#include "GameOptions.h"
#include "SectionText.h"

#include "Errors.h"
#include "NormalEstimator.h"
#include "NormalTables.h"
#include "SafeSave.h"
#include "VxlFileCheck.h"
#include "VxlModel.h"
#include "VxlNormalsPatch.h"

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
        requireVxlFile(std::span<const uint8_t>(bytes.data(), bytes.size()), path);
        return patch.read(bytes);
    });
}

// The safe save: a failed write leaves an existing file as it was.
int writeDocument(std::span<const uint8_t> bytes, const std::string& path) {
    try {
        safeSave(QString::fromStdString(path), bytes);
    } catch (const IoError& error) {
        return reportFailure(error.what()); // the message names the file
    }
    return kExitOk;
}

// normals [--game ts|ra2] [--radius N] IN.vxl OUT.vxl: recomputes the normal
// byte of every used cell of every section from the shape of the section
// (computeNormals) within the file's own bytes (VxlNormalsPatch); nothing
// else in the file changes, its layout included. With --game every
// section gets that game's normals type and table; without it each section
// keeps its own type, and a type other than 2 or 4 stops the command before
// anything is written. The radius defaults to the game's default radius.
int runNormals(const CliArguments& arguments) {
    GameOptions options;
    if (const auto problem = readGameOptions(arguments, options))
        return arguments.refuse(*problem);
    const std::optional<uint8_t> game =
        options.game ? std::optional<uint8_t>(normalsTypeFor(*options.game)) : std::nullopt;
    const std::string& input = arguments.file(0);

    HugePageBytes bytes;
    VxlNormalsPatch patch;
    if (const int status = readDocument(bytes, patch, input); status != kExitOk)
        return status;
    // Every section's table is settled before any normal is computed.
    std::vector<SectionNormalsChoice> choices;
    for (std::size_t n = 0; n < patch.sectionCount(); ++n) {
        const uint8_t type = game.value_or(patch.sectionTailer(n).NormalsType);
        if (normalTableFor(type).empty()) {
            return reportFailure(
                input, "section " + std::to_string(n + 1) + " (" +
                           quotedSectionName(patch.sectionHeader(n)) + ") has normals type " +
                           std::to_string(type) +
                           ", which has no normal table (2 is Tiberian Sun, 4 is Red Alert 2); "
                           "give --game ts or --game ra2 to choose one");
        }
        choices.push_back({type, options.radius.value_or(defaultNormalRadius(type))});
    }
    patch.patchInPlace(bytes, choices);
    return writeDocument(bytes, arguments.file(1));
}

} // namespace

const CliCommand kNormalsCommand{
    .name = "normals",
    .files = "IN.vxl OUT.vxl",
    .fileCount = 2,
    .summary = "recompute the normals of every section from its shape",
    .description = "Recomputes the normal of every used cell of every section of IN.vxl from "
                   "the section's shape and writes the file to OUT.vxl; nothing else in the "
                   "file changes, its layout included. Without --game each section keeps its "
                   "own normals type, and a type other than 2 (Tiberian Sun) or 4 (Red Alert 2) "
                   "stops the command before anything is written. OUT.vxl is replaced only when "
                   "every byte was written.",
    .options =
        {
            gameOption("give every section that game's normals type and table"),
            radiusOption("the radius of the computation, 2 to 8 (the game's default, 3)"),
        },
    .run = runNormals,
};
