#pragma once

// Shared pieces of kvadrel-cli's subcommands: exit statuses, the one-line
// error report, and loading a VXL file with its failure reported.

#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TVoxel;
struct VxlResult;

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // a file could not be read, decoded or written
inline constexpr int kExitUsage = 2;

// A subcommand: its name, its arguments as shown in the usage, one line
// saying what it does, and the function that runs it with the arguments that
// follow the name. The table of all of them is in main.cpp.
struct CliCommand {
    const char* name;
    const char* arguments;
    const char* summary;
    int (*run)(const std::vector<std::string>& arguments);
};

// Prints "kvadrel-cli: FILE: MESSAGE" on standard error; returns kExitFailure.
int reportFailure(const std::string& file, const std::string& message);
// Prints "kvadrel-cli: MESSAGE" on standard error; returns kExitFailure.
int reportFailure(const std::string& message);
// Prints the message and the usage on standard error; returns kExitUsage.
int usageError(const std::string& message);
// Checks the argument count of a subcommand; false after reporting a usage error.
bool expectArguments(const std::vector<std::string>& arguments, std::size_t count,
                     const char* command);

// Loads the file into voxel. Returns kExitOk, or reports why it failed and
// returns kExitFailure.
int loadVoxelFile(TVoxel& voxel, const std::string& file);
// Runs load (a read of the file and a VXL reader's check of its bytes) and
// reports its failure as loadVoxelFile does: the reader's message, the short
// header's, the system's for IoError, one for std::bad_alloc. Returns
// kExitOk or kExitFailure.
int runVoxelFileLoad(const std::string& file, const std::function<VxlResult()>& load);
// As loadVoxelFile, but an exported empty model (EmptyVxlModel.h), which the
// reader refuses, is taken for what it is: voxel then holds its file header
// and one section per tailer with that section's header and tailer and no
// cells, and stays not Loaded. Any other file the reader refuses is reported
// with the reader's message. For the commands that only describe a file.
int describeVoxelFile(TVoxel& voxel, const std::string& file);

// Prints the usage: one line per subcommand.
void printUsage(std::FILE* stream);

// A whole number in [low, high] and nothing else.
std::optional<int64_t> parseWhole(std::string_view text, int64_t low, int64_t high);
// The value of a --section option: a section number counted from 0; nothing
// after reporting the usage error for command.
std::optional<int> parseSectionOption(const std::string& command, const std::string& text);
// The value of a --radius option (kMinNormalRadius..kMaxNormalRadius), or
// nothing after reporting the usage error for command.
std::optional<int> parseRadiusOption(const std::string& command, const std::string& text);
