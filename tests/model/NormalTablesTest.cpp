/*
 * Compares the built-in normal tables with text files in KVADREL_NORMALS_DATA_DIR. readDataFile
 * parses a file into vectors, and the parameterised test holds them entry by entry against what
 * normalTableFor gives for the same type. Two plain tests tie the named accessors to that lookup
 * and cover types without a table.
 */
#include "NormalTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The vectors of a data file: one "x y z" line per index, '#' lines are notes.
std::vector<NormalVector> readDataFile(const std::string& name) {
    std::ifstream file(std::filesystem::path(KVADREL_NORMALS_DATA_DIR) / name);
    // A missing file does not stop the function: it returns an empty vector, which then fails the
    // entry count in the test.
    EXPECT_TRUE(file) << name;
    std::vector<NormalVector> vectors;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string x, y, z, extra;
        fields >> x >> y >> z;
        EXPECT_FALSE(fields >> extra) << "more than three numbers: " << line;
        // With fewer than three fields a string stays empty and std::stof throws, which fails the
        // test.
        vectors.push_back({std::stof(x), std::stof(y), std::stof(z)});
    }
    return vectors;
}

struct TableCase {
    const char* file;
    uint8_t normalsType;
    std::size_t entries;
};

class NormalTablesTest : public testing::TestWithParam<TableCase> {};

TEST_P(NormalTablesTest, builtInTableEqualsTheDataFile) {
    const TableCase& c = GetParam();
    const std::vector<NormalVector> expected = readDataFile(c.file);
    ASSERT_EQ(expected.size(), c.entries);
    const std::span<const NormalVector> table = normalTableFor(c.normalsType);
    ASSERT_EQ(table.size(), expected.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table[i].X, expected[i].X);
        EXPECT_EQ(table[i].Y, expected[i].Y);
        EXPECT_EQ(table[i].Z, expected[i].Z);
        // Every entry is a unit vector (to the data's six decimals).
        const double length =
            std::sqrt(double(table[i].X) * table[i].X + double(table[i].Y) * table[i].Y +
                      double(table[i].Z) * table[i].Z);
        // Rounding to six decimals moves a component by at most 0.0000005 and so the length by
        // less than 0.000001, well within the tolerance.
        EXPECT_NEAR(length, 1.0, 2e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Games, NormalTablesTest,
                         testing::Values(TableCase{"normals-ts.txt", 2, 36},
                                         TableCase{"normals-ra2.txt", 4, 244}));

TEST(NormalTables, namedTablesAreTheTypesTables) {
    // Equal data pointers mean the same array, not just a copy with equal values.
    EXPECT_EQ(tiberianSunNormals().data(), normalTableFor(kNormalsTypeTiberianSun).data());
    EXPECT_EQ(redAlert2Normals().data(), normalTableFor(kNormalsTypeRedAlert2).data());
}

TEST(NormalTables, otherTypesHaveNoTable) {
    // These are the neighbours of types 2 and 4 and both ends of the byte range.
    for (int type : {0, 1, 3, 5, 255})
        EXPECT_TRUE(normalTableFor(static_cast<uint8_t>(type)).empty()) << type;
}

} // namespace
