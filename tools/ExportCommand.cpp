#include "Cli.h"
#include "Commands.h"

#include "ProjectExport.h"

// export [--game ts|ra2] [--hva OUT.hva] IN.svxl OUT.vxl: the bytes the editor
// writes when the project is opened and exported for that game (Red Alert 2 by
// default), and with --hva the motion file the games load beside the model.
int runExport(const std::vector<std::string>& arguments) {
    std::vector<std::string> files;
    Game target = Game::RedAlert2;
    std::string hvaPath;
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
        } else {
            files.push_back(arguments[i]);
        }
    }
    if (!expectArguments(files, 2, "export"))
        return kExitUsage;
    if (const auto failure = exportProjectFile(files[0], files[1], target, hvaPath))
        return reportFailure(*failure);
    return kExitOk;
}
