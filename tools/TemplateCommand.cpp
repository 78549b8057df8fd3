/*
 * Defines the command that writes the built-in template's bytes to the file named on the command
 * line. The program's command table points at kTemplateCommand; once its name matches and the
 * arguments are read, runCommand() calls runTemplate() through the run member, with the output
 * path as file 0.
 */
#include "Cli.h"
#include "CliArguments.h"
#include "Commands.h"

#include "SafeSave.h"
#include "TemplateVxl.h"

namespace {

// Writes the built-in template's bytes.
int runTemplate(const CliArguments& arguments) {
    safeSave(QString::fromStdString(arguments.file(0)), templateVxl());
    return kExitOk;
}

} // namespace

const CliCommand kTemplateCommand{
    .name = "template",
    .files = "OUT.vxl",
    .fileCount = 1,
    .summary = "write the built-in template VXL",
    .description = "Writes the built-in template, the VXL file every new project starts from "
                   "(one section \"DUMMY01\" of 10 x 10 x 10 cells). OUT.vxl is replaced only "
                   "when every byte was written.",
    .options = {},
    .run = runTemplate,
};
