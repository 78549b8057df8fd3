/*
 * Reads a command's words in one pass into files and options, and ends with exactly one of three
 * results: help, a problem or the arguments. readCliArguments walks the words and hands each
 * option to readOption, which may move the index past a value. Option names are kept as views into
 * the command's record, so that record must outlive the CliArguments made from it.
 */
#include "CliArguments.h"

#include "CliHelp.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

bool isHelp(std::string_view word) {
    return word == "--help" || word == "-h";
}

// Whether the word after an option may be its value.
bool canBeValue(std::string_view word) {
    // An empty word counts as a value here so that readOption consumes it and then reports the
    // value as missing, instead of leaving it to be taken for a file. The cast is needed because
    // isdigit is undefined for negative char values.
    return word.empty() || word[0] != '-' ||
           (word.size() > 1 && std::isdigit(static_cast<unsigned char>(word[1])));
}

const CliOption* findOption(const CliCommand& command, std::string_view name) {
    const auto found = std::find_if(command.options.begin(), command.options.end(),
                                    [&](const CliOption& option) { return option.name == name; });
    return found == command.options.end() ? nullptr : &*found;
}

std::string quoted(std::string_view word) {
    return "\"" + std::string(word) + "\"";
}

// Reads the option at words[i]; moves i past its value. The text of the
// problem when the option is refused.
std::optional<std::string>
readOption(const CliCommand& command, const std::vector<std::string>& words, std::size_t& i,
           std::vector<std::pair<std::string_view, std::string>>& given) {
    const std::string& word = words[i];
    // Only a word starting with "--" is split at "=". "--size=4x4" has it at 6, giving the name
    // "--size"; without one, npos makes substr take the whole word.
    const std::size_t equals = word.rfind("--", 0) == 0 ? word.find('=') : std::string::npos;
    const std::string_view name = std::string_view(word).substr(0, equals);
    const CliOption* option = findOption(command, name);
    if (!option)
        return "unknown option " + quoted(word);
    if (option->value.empty()) {
        if (equals != std::string::npos)
            return "the option " + quoted(name) + " takes no value";
        // Stores the record's name, not the local view, which points into the caller's words.
        given.emplace_back(option->name, std::string());
        return std::nullopt;
    }
    std::string value;
    if (equals != std::string::npos)
        value = word.substr(equals + 1);
    else if (i + 1 < words.size() && canBeValue(words[i + 1]))
        value = words[++i];
    // Catches both "--size=", which does not fall back on the next word, and an option with no
    // usable word after it.
    if (value.empty())
        return "the option " + quoted(name) + " needs a value: " + std::string(option->value);
    given.emplace_back(option->name, std::move(value));
    return std::nullopt;
}

} // namespace

CliArguments::CliArguments(const CliCommand& command, std::vector<std::string> files,
                           std::vector<std::pair<std::string_view, std::string>> options)
    : m_command(&command), m_files(std::move(files)), m_options(std::move(options)) {}

CliReading readCliArguments(const CliCommand& command, const std::vector<std::string>& words) {
    CliReading reading;
    std::vector<std::string> files;
    std::vector<std::pair<std::string_view, std::string>> given;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // The empty test must precede word[0]. An empty word counts as a file, while a lone "-"
        // goes on to be looked up as an option.
        if (optionsEnded || word.empty() || word[0] != '-') {
            files.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (isHelp(word)) {
            reading.help = true;
        } else if (const auto problem = readOption(command, words, i, given)) {
            // The first problem is kept, but the loop goes on, since a later --help still
            // overrides it.
            if (reading.problem.empty())
                reading.problem = *problem;
        }
    }
    if (reading.help) {
        reading.problem.clear();
        return reading;
    }
    // The files are counted only when the options were sound: the value after a misspelt option
    // lands among the files, and the count would then hide the real mistake.
    if (reading.problem.empty() && files.size() != command.fileCount) {
        reading.problem = "expected " + std::to_string(command.fileCount) + " file" +
                          (command.fileCount == 1 ? "" : "s") + " (" + std::string(command.files) +
                          "), got " + std::to_string(files.size());
    }
    if (reading.problem.empty())
        reading.arguments.emplace(command, std::move(files), std::move(given));
    return reading;
}

bool CliArguments::has(std::string_view option) const {
    return std::any_of(m_options.begin(), m_options.end(),
                       [&](const auto& given) { return given.first == option; });
}

std::optional<std::string> CliArguments::value(std::string_view option) const {
    // Searches from the back, so "--size 1x1 --size 2x2" gives "2x2". An option that takes no
    // value gives an empty string when present, not nothing.
    for (auto given = m_options.rbegin(); given != m_options.rend(); ++given) {
        if (given->first == option)
            return given->second;
    }
    return std::nullopt;
}

int CliArguments::refuse(const std::string& message) const {
    return refuseCommandLine(*m_command, message);
}
