#pragma once

// Reads kvadrel-cli's help texts back: the rows of its two-column tables
// ("Commands:", "Options:"), as the tests that check the help and the
// manual page against the program need them.

#include <sstream>
#include <string>
#include <vector>

struct HelpRow {
    std::string head;   // "export [OPTIONS] IN.svxl OUT.vxl", "--size WxH"
    std::size_t column; // where the row's text starts, 0 when the head has its own line
};

// The rows of the table under the line `title` ("Commands:"): each line that
// starts with two spaces and then a character that is not a space, up to the
// first empty line.
inline std::vector<HelpRow> helpRows(const std::string& help, const std::string& title) {
    std::istringstream lines(help);
    std::string line;
    while (std::getline(lines, line) && line != title) {
    }
    std::vector<HelpRow> rows;
    while (std::getline(lines, line) && !line.empty()) {
        if (line.size() < 3 || line.rfind("  ", 0) != 0 || line[2] == ' ')
            continue;
        const std::size_t gap = line.find("  ", 2);
        if (gap == std::string::npos) {
            rows.push_back({line.substr(2), 0});
            continue;
        }
        rows.push_back({line.substr(2, gap - 2), line.find_first_not_of(' ', gap)});
    }
    return rows;
}

// The first word of each row's head: the command names under "Commands:",
// the option names under "Options:" (without "-h," of "-h, --help").
inline std::vector<std::string> helpNames(const std::string& help, const std::string& title) {
    std::vector<std::string> names;
    for (const HelpRow& row : helpRows(help, title))
        names.push_back(row.head.substr(0, row.head.find_first_of(" ,")));
    return names;
}
