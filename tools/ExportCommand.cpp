#include "Cli.h"
#include "CliArguments.h"
#include "Commands.h"
#include "GameOptions.h"

#include "ProjectExport.h"

#include <optional>
#include <string>

namespace {

// export [--game ts|ra2] [--hva OUT.hva] [--normals computed|zero] [--radius N]
// IN.svxl OUT.vxl: the bytes the editor writes when the project is opened and
// exported for that game (Red Alert 2 by default), and with --hva the motion
// file the games load beside the model. --normals zero (the default) writes
// every normal 0, as the editor does with "Compute Normals" off; computed
// writes the normals computed from the model's shape with the game's table,
// at the game's default radius or --radius N.
int runExport(const CliArguments& arguments) {
    GameOptions game;
    if (const auto problem = readGameOptions(arguments, game))
        return arguments.refuse(*problem);
    const std::string hvaPath = arguments.value("--hva").value_or(std::string());
    ExportNormals normals;
    if (const auto choice = arguments.value("--normals")) {
        if (*choice != "computed" && *choice != "zero")
            return arguments.refuse("unknown normals \"" + *choice + "\" (computed or zero)");
        normals.Computed = *choice == "computed";
    }
    if (game.radius && !normals.Computed)
        return arguments.refuse("--radius needs --normals computed");
    normals.Radius = game.radius.value_or(0);
    if (const auto failure =
            exportProjectFile(arguments.file(0), arguments.file(1),
                              game.game.value_or(Game::RedAlert2), hvaPath, normals))
        return reportFailure(*failure);
    return kExitOk;
}

} // namespace

const CliCommand kExportCommand{
    .name = "export",
    .files = "IN.svxl OUT.vxl",
    .fileCount = 2,
    .summary = "export a project as the editor does, with --hva also its motion file",
    .description = "Opens the project IN.svxl and writes the VXL file the editor's export "
                   "writes for the game, byte for byte, and with --hva also the motion file "
                   "the games load beside the model. A file is replaced only when every byte "
                   "was written.",
    .options =
        {
            gameOption(
                "the game the file is for: Tiberian Sun (ts) or Red Alert 2 (ra2, the default)"),
            {"--hva", "OUT.hva", "also write the motion file (.hva) there"},
            {"--normals", "computed|zero",
             "zero writes every normal 0, as the editor does with \"Compute Normals\" off (the "
             "default); computed writes normals computed from the model's shape with the game's "
             "table"},
            radiusOption("the radius of the normals' computation, 2 to 8 (the game's default, "
                         "3); needs --normals computed"),
        },
    .run = runExport,
};
