#pragma once

// The words after a command's name, read against its options.
//
// The rules, the same for every command:
// - A word that starts with "-" is an option, before the word "--"; after
//   "--" every word is a file, whatever it starts with.
// - "--help" or "-h" anywhere among the options asks for the command's help,
//   which wins over every other word and problem on the line.
// - An option that is not the command's is refused, never taken as a file.
// - An option with a value takes it as "--name=VALUE" or as the next word.
//   The next word is taken unless it starts with "-" and a digit does not
//   follow ("-90" is a value, "--help" is not); then the value is missing.
//   An empty value is a missing one.
//   An option without a value refuses "--name=VALUE".
// - Given twice, an option's last value holds.
// - The command takes exactly its number of files.

#include "CliCommand.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class CliArguments {
public:
    CliArguments(const CliCommand& command, std::vector<std::string> files,
                 std::vector<std::pair<std::string_view, std::string>> options);

    const CliCommand& command() const { return *m_command; }
    // The files, as many as the command takes.
    const std::vector<std::string>& files() const { return m_files; }
    const std::string& file(std::size_t n) const { return m_files.at(n); }
    // Whether the option (its name with its dashes) was given.
    bool has(std::string_view option) const;
    // The option's last value; nothing when it was not given.
    std::optional<std::string> value(std::string_view option) const;

    // Reports a usage error of the command: "kvadrel-cli: COMMAND: MESSAGE",
    // its usage line and where to find its help, on standard error. Returns
    // kExitUsage.
    int refuse(const std::string& message) const;

private:
    const CliCommand* m_command;
    std::vector<std::string> m_files;
    std::vector<std::pair<std::string_view, std::string>> m_options; // in the order given
};

// What reading the words after a command's name gave.
struct CliReading {
    bool help = false;                     // --help was given: nothing else counts
    std::string problem;                   // why the line is refused; empty when it is not
    std::optional<CliArguments> arguments; // set when neither
};

// Reads words (those after the command's name) by the rules above.
CliReading readCliArguments(const CliCommand& command, const std::vector<std::string>& words);
