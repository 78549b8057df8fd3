#include "Cli.h"
#include "CliArguments.h"
#include "Commands.h"
#include "GameOptions.h"

#include "ProjectExport.h"
#include "VoxCommands.h"
#include "VoxImport.h"

#include <optional>
#include <string>

namespace {

// export [--game ts|ra2] [--hva OUT.hva | --no-hva] [--normals
// computed|zero|imported] [--radius N] IN.svxl OUT.vxl: the bytes the editor
// writes when the project is opened and exported for that game (for an
// imported project the game whose normals its file holds, else Red Alert 2),
// and the motion file the games load beside the model: OUT.hva beside
// OUT.vxl, or the file --hva names, or none with --no-hva. Both files are
// written as one step: neither changes unless both are written. --normals
// zero writes every normal 0, as the editor does with "Compute Normals" off;
// computed writes the normals computed from the model's shape with the
// game's table, at the game's default radius or --radius N; imported keeps
// the normal of every cell of an imported project that still has its
// imported colour and computes the rest. Without --normals an imported
// project is exported with imported, any other with zero.
int runExport(const CliArguments& arguments) {
    if (const std::optional<int> refused = refuseModelAsProject(arguments.file(0)))
        return *refused;
    if (isVoxPath(arguments.file(1)))
        return runVoxExport(arguments);
    if (arguments.has("--palette"))
        return arguments.refuse("--palette is for .vox files");
    GameOptions game;
    if (const auto problem = readGameOptions(arguments, game))
        return arguments.refuse(*problem);
    if (arguments.has("--no-hva") && arguments.value("--hva"))
        return arguments.refuse("--hva and --no-hva exclude each other");
    const std::string hvaPath =
        arguments.has("--no-hva")
            ? std::string()
            : arguments.value("--hva").value_or(motionFileFor(arguments.file(1)));
    std::optional<ExportNormals> normals;
    if (const auto choice = arguments.value("--normals")) {
        if (*choice != "computed" && *choice != "zero" && *choice != "imported")
            return arguments.refuse("unknown normals \"" + *choice +
                                    "\" (computed, zero or imported)");
        normals.emplace();
        normals->Computed = *choice == "computed";
        normals->Imported = *choice == "imported";
    }
    if (game.radius && !(normals && (normals->Computed || normals->Imported)))
        return arguments.refuse("--radius needs --normals computed or imported");
    if (normals)
        normals->Radius = game.radius.value_or(0);
    if (const auto failure =
            exportProjectFile(arguments.file(0), arguments.file(1), game.game, hvaPath, normals))
        return reportFailure(*failure);
    return kExitOk;
}

} // namespace

const CliCommand kExportCommand{
    .name = "export",
    .files = "IN.svxl OUT.vxl|OUT.vox",
    .fileCount = 2,
    .summary = "export a project as the editor does, with its motion file",
    .description = "Opens the project IN.svxl and writes the VXL file the editor's export "
                   "writes for the game, byte for byte, with every section in order, and the "
                   "motion file the games load beside the model (OUT.hva beside OUT.vxl). Both "
                   "files are written as one step: neither is replaced unless both were "
                   "written whole. An OUT.vox (chosen by the extension) is a MagicaVoxel file "
                   "instead: every section a model with its name and its place in the scene, its "
                   "cells as the VXL export builds them, and the project's palette as the file's "
                   "colours.",
    .options =
        {
            gameOption("the game the file is for: Tiberian Sun (ts) or Red Alert 2 (ra2); for "
                       "an imported project the game whose normals its file holds, for any "
                       "other ra2"),
            {"--hva", "OUT.hva",
             "write the motion file (.hva) there rather than beside OUT.vxl: every frame the "
             "project holds, each section at its transform (one frame at the identity without "
             "motion frames)"},
            {"--no-hva", "", "write the VXL file alone, without the motion file"},
            {"--normals", "computed|zero|imported",
             "zero writes every normal 0, as the editor does with \"Compute Normals\" off; "
             "computed writes normals computed from the model's shape with the game's table; "
             "imported keeps the normal of every cell of an imported project that still has its "
             "imported colour and computes the others (for the other game it computes all). "
             "The default is imported for an imported project, zero for any other"},
            {"--palette", "FILE.pal",
             "the colours of a .vox file: this game palette's (the default palette)"},
            radiusOption("the radius of the normals' computation, 2 to 8 (the game's default, "
                         "3); needs --normals computed or imported"),
        },
    .run = runExport,
};
