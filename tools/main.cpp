// kvadrel-cli: reads, checks and writes VXL files from the command line.
//
// Exit status 0 on success; 1 when a file cannot be read, decoded or written,
// with one line "kvadrel-cli: ..." on standard error; 2 for a usage error.

#include "Cli.h"
#include "Commands.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace {

// Every subcommand. To add one, add its file and one line here.
const CliCommand kCommands[] = {
    {"info", "FILE.vxl", "print the header counters and each section's records", runInfo},
    {"dump", "FILE.vxl", "print every used cell: x y z colour normal", runDump},
    {"resave", "IN.vxl OUT.vxl", "load a VXL file and write it again", runResave},
    {"template", "OUT.vxl", "write the built-in template VXL", runTemplate},
    {"export",
     "[--game ts|ra2] [--hva OUT.hva] [--normals computed|zero|imported] [--radius N] IN.svxl "
     "OUT.vxl",
     "export a project as the editor does, with --hva also its motion file; --normals computed "
     "writes normals computed from the shape, zero all 0, imported keeps an imported project's "
     "normals where the colour is unchanged (the default: imported for an imported project, "
     "else zero)",
     runExport},
    {"import", "[--section N] IN.vxl OUT.svxl",
     "import section N (0 by default) of a VXL file as a project whose cubes build exactly its "
     "cells; the project keeps the section's name, tailer and normals",
     runImport},
    {"render", "[OPTIONS] IN.svxl|IN.vxl OUT.png",
     "write the project's 3-D preview as PNG, or that of a VXL file's section lit by its own "
     "normals; OPTIONS: --size WxH (400x400), --angles AX,AY,AZ (180,90,0), --magnify 1|2|3|4 "
     "(2), --no-holefix, --palette FILE.vpal, --lighting ts|ra2 (off), --pal FILE.pal (a game "
     "palette for colours 0..255), --section N (of a VXL file; 0)",
     runRender},
    {"normals", "[--game ts|ra2] [--radius N] IN.vxl OUT.vxl",
     "recompute the normals of every section from its shape", runNormals},
};

} // namespace

void printUsage(std::FILE* stream) {
    std::fprintf(stream, "Usage: kvadrel-cli COMMAND ARGUMENTS...\n       kvadrel-cli --help\n\n"
                         "Commands:\n");
    for (const CliCommand& command : kCommands) {
        const std::string head = std::string(command.name) + " " + command.arguments;
        std::fprintf(stream, "  %-28s %s\n", head.c_str(), command.summary);
    }
}

int main(int argc, char** argv) {
    if (argc < 2) {
        return usageError("no command given");
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        printUsage(stdout);
        return kExitOk;
    }
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    for (const CliCommand& command : kCommands) {
        if (std::strcmp(argv[1], command.name) == 0) {
            try {
                return command.run(arguments);
            } catch (const std::exception& error) {
                return reportFailure(error.what());
            }
        }
    }
    return usageError(std::string("unknown command \"") + argv[1] + "\"");
}
