#pragma once

// A subcommand of kvadrel-cli as the front sees it: its name, the files it
// takes, its options with their help, and the function that runs it. The
// front (CliFront) reads the words after the command's name against this
// record: it answers --help, refuses an unknown option or a wrong number of
// files, and only then calls run. Each command's file defines its record;
// the table of all of them is in main.cpp.
//
// Adding a command: a file with its record and its run function, one line
// in main.cpp's table, and its entry in docs/man/kvadrel-cli.1.

#include <cstddef>
#include <string_view>
#include <vector>

class CliArguments;

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // a file could not be read, decoded or written
inline constexpr int kExitUsage = 2;   // the command line was refused

// An option of a command: "--size WxH".
struct CliOption {
    std::string_view name;  // with its dashes: "--size"
    std::string_view value; // what the value is called in the help ("WxH"); empty: no value
    std::string_view help;  // what it does, with its default; wrapped by the help
};

struct CliCommand {
    std::string_view name;          // "render"
    std::string_view files;         // the files as the usage shows them: "IN.svxl OUT.png"
    std::size_t fileCount = 0;      // how many files it takes, no more, no fewer
    std::string_view summary;       // one line for the list of commands
    std::string_view description;   // a paragraph for its help; wrapped
    std::vector<CliOption> options; // --help, which every command has, is not listed
    int (*run)(const CliArguments& arguments) = nullptr;
};
