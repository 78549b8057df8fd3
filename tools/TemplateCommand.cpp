#include "Cli.h"
#include "Commands.h"

#include "SafeSave.h"
#include "TemplateVxl.h"

// Writes the built-in template's bytes.
int runTemplate(const std::vector<std::string>& arguments) {
    if (!expectArguments(arguments, 1, "template")) {
        return kExitUsage;
    }
    safeSave(QString::fromLocal8Bit(arguments[0].c_str()), templateVxl());
    return kExitOk;
}
