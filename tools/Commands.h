#pragma once

// The subcommands of kvadrel-cli, one file each; main.cpp lists them.

#include <string>
#include <vector>

int runInfo(const std::vector<std::string>& arguments);
int runDump(const std::vector<std::string>& arguments);
int runResave(const std::vector<std::string>& arguments);
int runTemplate(const std::vector<std::string>& arguments);
int runExport(const std::vector<std::string>& arguments);
int runRender(const std::vector<std::string>& arguments);
int runNormals(const std::vector<std::string>& arguments);
int runImport(const std::vector<std::string>& arguments);
