#pragma once

// The .vox side of kvadrel-cli's import (chosen by the file's first bytes)
// and export (by the file's extension).

#include "CliArguments.h"

// import [--palette FILE.pal] [--keep-palette] [--flatten] IN.vox OUT.svxl
int runVoxImport(const CliArguments& arguments);
// export [--palette FILE.pal] IN.svxl OUT.vox
int runVoxExport(const CliArguments& arguments);
