// Section names in the output of info and dump: printed as stored, spaces
// included; a backslash and bytes that are not printable ASCII escaped; in
// dump one field, quoted when it is not a plain word, so that a script can
// read the names back.

#include "CliRunner.h"

#include "TemplateVxl.h"
#include "VxlModel.h"
#include "VxlOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace {

// A file of the template's section once per name, written by the project's
// writer; a name of 16 bytes has no terminator.
std::vector<uint8_t> namedSections(const std::vector<std::string>& names) {
    const auto bytes = templateVxl();
    VxlModel voxel;
    EXPECT_TRUE(voxel.loadFromBytes(bytes.data(), bytes.size(), "template.vxl"));
    for (std::size_t n = 1; n < names.size(); ++n) {
        VxlModel copy;
        EXPECT_TRUE(copy.loadFromBytes(bytes.data(), bytes.size(), "template.vxl"));
        voxel.Sections.push_back(std::move(copy.Sections.front()));
    }
    for (std::size_t n = 0; n < names.size(); ++n) {
        char* name = voxel.Sections[n]->Header.Name;
        std::memset(name, 0, sizeof voxel.Sections[n]->Header.Name);
        std::memcpy(name, names[n].data(), std::min<std::size_t>(names[n].size(), 16));
    }
    voxel.Header.NumSections = voxel.Header.NumTailers = static_cast<int32_t>(names.size());
    MemoryOutput out;
    EXPECT_EQ(voxel.saveToFile("names.vxl", out).ErrorCode, 0);
    return out.bytes();
}

// Reads the name field of a dump section line "section N NAME ...": a plain
// word, or a quoted name with \" \\ \xNN escapes. Written from the manual
// page's rule, independently of the program.
std::string nameField(const std::string& line) {
    std::size_t at = line.find(' ', line.find(' ') + 1) + 1;
    if (line[at] != '"')
        return line.substr(at, line.find(' ', at) - at);
    std::string name;
    for (++at; line.at(at) != '"'; ++at) {
        if (line[at] != '\\') {
            name += line[at];
        } else if (line.at(at + 1) == 'x') {
            name += static_cast<char>(std::stoi(line.substr(at + 2, 2), nullptr, 16));
            at += 3;
        } else {
            name += line[++at];
        }
    }
    EXPECT_EQ(line.at(at + 1), ' ') << line;
    return name;
}

} // namespace

TEST(SectionNameOutput, infoAndDumpShowNamesAsStored) {
    const std::vector<std::string> names = {
        "FOOT R REAR",      "DUMMY01", "A\"B\\C", std::string("TAB\tX\xE9\x7F", 7), "",
        "SIXTEEN BYTES XX", " EDGES "};
    ScratchFolder scratch("kvadrel-cli-names-");
    const std::string path = (scratch.path() / "names.vxl").string();
    writeFile(path, namedSections(names));

    const CliRun info = runKvadrelCli({"info", path}, scratch.path());
    ASSERT_EQ(info.status, 0) << info.err;
    for (const char* line :
         {"sections 7\n", "section 0 FOOT R REAR\n", "section 1 DUMMY01\n", "section 2 A\"B\\\\C\n",
          "section 3 TAB\\x09X\\xE9\\x7F\n", "section 4 \n", "section 5 SIXTEEN BYTES XX\n",
          "section 6  EDGES \n", "\n28 voxels\n"})
        EXPECT_NE(info.out.find(line), std::string::npos) << line << info.out;

    const CliRun dump = runKvadrelCli({"dump", path}, scratch.path());
    ASSERT_EQ(dump.status, 0) << dump.err;
    std::vector<std::string> sectionLines;
    std::istringstream lines(dump.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("section ", 0) == 0)
            sectionLines.push_back(line);
    }
    const std::vector<std::string> expected = {
        "section 0 \"FOOT R REAR\" 10x10x10 normals 4",
        "section 1 DUMMY01 10x10x10 normals 4",
        "section 2 \"A\\\"B\\\\C\" 10x10x10 normals 4",
        "section 3 \"TAB\\x09X\\xE9\\x7F\" 10x10x10 normals 4",
        "section 4 \"\" 10x10x10 normals 4",
        "section 5 \"SIXTEEN BYTES XX\" 10x10x10 normals 4",
        "section 6 \" EDGES \" 10x10x10 normals 4",
    };
    EXPECT_EQ(sectionLines, expected);
    for (std::size_t n = 0; n < names.size(); ++n)
        EXPECT_EQ(nameField(sectionLines.at(n)), names[n]) << n;
}
