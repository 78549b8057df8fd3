#pragma once

// The commands of kvadrel-cli, one file each; main.cpp lists them.

#include "CliCommand.h"

extern const CliCommand kInfoCommand;
extern const CliCommand kDumpCommand;
extern const CliCommand kResaveCommand;
extern const CliCommand kTemplateCommand;
extern const CliCommand kExportCommand;
extern const CliCommand kRenderCommand;
extern const CliCommand kNormalsCommand;
extern const CliCommand kImportCommand;
