#include "Cli.h"
#include "Commands.h"

#include "ProjectExport.h"

#include <NormalEstimator.h>

#include <exception>
#include <optional>
#include <string>

// export [--game ts|ra2] [--hva OUT.hva] [--normals computed|zero|imported]
// [--radius N] IN.svxl OUT.vxl: the bytes the editor writes when the project
// is opened and exported for that game (Red Alert 2 by default), and with
// --hva the motion file the games load beside the model. --normals zero
// writes every normal 0, as the editor does with "Compute Normals" off;
// computed writes the normals computed from the model's shape with the
// game's table, at the game's default radius or --radius N; imported keeps
// the normal of every cell of an imported project that still has its
// imported colour and computes the rest. Without --normals an imported
// project is exported with imported, any other with zero.
int runExport(const std::vector<std::string>& arguments) {
    std::vector<std::string> files;
    Game target = Game::RedAlert2;
    std::string hvaPath;
    std::optional<ExportNormals> normals;
    std::optional<int> radius;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--game") {
            if (i + 1 >= arguments.size())
                return usageError("export: --game needs ts or ra2");
            const std::string& game = arguments[++i];
            if (game == "ts")
                target = Game::TiberianSun;
            else if (game == "ra2")
                target = Game::RedAlert2;
            else
                return usageError("export: unknown game \"" + game + "\" (ts or ra2)");
        } else if (arguments[i] == "--hva") {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty())
                return usageError("export: --hva needs a file name");
            hvaPath = arguments[++i];
        } else if (arguments[i] == "--normals") {
            if (i + 1 >= arguments.size())
                return usageError("export: --normals needs computed, zero or imported");
            const std::string& choice = arguments[++i];
            normals.emplace();
            if (choice == "computed")
                normals->Computed = true;
            else if (choice == "imported")
                normals->Imported = true;
            else if (choice != "zero")
                return usageError("export: unknown normals \"" + choice +
                                  "\" (computed, zero or imported)");
        } else if (arguments[i] == "--radius") {
            const std::string text = i + 1 < arguments.size() ? arguments[++i] : std::string();
            radius = parseRadiusOption("export", text);
            if (!radius)
                return kExitUsage;
        } else {
            files.push_back(arguments[i]);
        }
    }
    if (!expectArguments(files, 2, "export"))
        return kExitUsage;
    if (radius && !(normals && (normals->Computed || normals->Imported)))
        return usageError("export: --radius needs --normals computed or imported");
    if (normals)
        normals->Radius = radius.value_or(0);
    if (const auto failure = exportProjectFile(files[0], files[1], target, hvaPath, normals))
        return reportFailure(*failure);
    return kExitOk;
}
