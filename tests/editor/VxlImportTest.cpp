// Importing VXL sections as projects: the cube list builds the section
// exactly, with few cubes; the import data keeps the section's records and
// normals through project files and exports.

#include "ImportFixtures.h"

#include "GreedyPartition.h"
#include "ImportModels.h"

#include "ProjectErrors.h"
#include "VoxelProject.h"
#include "VxlFileCheck.h"
#include "VxlImport.h"

#include <Errors.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

namespace {

using importfixtures::SectionCells;
using importfixtures::sectionOf;

// The bit tells a used cell of colour 0 and normal 0, 0x10000, from an empty one, which is plain
// 0.
constexpr uint32_t kUsed = 0x10000;

// cell(40, 7) is 0x10000 | 0x2800 | 7 = 0x12807. Both arguments must stay within 0..255: a larger
// normal would run into the colour bits, and a larger colour into the used bit.
uint32_t cell(int colour, int normal = 0) {
    return kUsed | uint32_t(colour) << 8 | uint32_t(normal);
}

// Asks `at` for each cell in storage order, z fastest, so a callback that draws random numbers
// fills the same grid on each run. In a 9 x 7 x 5 grid, cell (2, 1, 0) lands at (2 * 7 + 1) * 5 +
// 0 = 75.
std::vector<uint32_t> filled(int sx, int sy, int sz,
                             const std::function<uint32_t(int, int, int)>& at) {
    std::vector<uint32_t> cells(std::size_t(sx) * sy * sz, 0);
    for (int x = 0; x < sx; ++x)
        for (int y = 0; y < sy; ++y)
            for (int z = 0; z < sz; ++z)
                cells[(std::size_t(x) * sy + y) * sz + z] = at(x, y, z);
    return cells;
}

SectionCells fromModel(const importmodels::Model& m) {
    return sectionOf(m.name, m.sizeX, m.sizeY, m.sizeZ, m.cells);
}

// The shapes of the import table, each one file.
struct Case {
    std::string name;
    std::vector<SectionCells> sections;
};

// Other tests take entries by position: refusesWhatItCannotImportWithAMessage uses index 4 (single
// cells) and listsEachSectionsNameSizeAndUsedCells uses the last one. A new shape must leave both
// in place.
std::vector<Case> cases() {
    std::vector<Case> table;
    // Empty layers lie at low x, low y and high z, and the three sizes differ, so a mirrored or
    // swapped axis would show. 7 * 6 * 4 = 168 of the 315 cells are used.
    table.push_back({"box", {sectionOf("BOX", 9, 7, 5, filled(9, 7, 5, [](int x, int y, int z) {
                                           return x > 1 && y > 0 && z < 4 ? cell(40, 7) : 0u;
                                       }))}});
    // One colour with normals that change from cell to cell: cubes may join cells by colour
    // although their normals differ. The inside, 10 x 10 x 10, must stay empty.
    table.push_back(
        {"hollow box", {sectionOf("HOLLOW", 12, 12, 12, filled(12, 12, 12, [](int x, int y, int z) {
                                      const bool wall = x == 0 || y == 0 || z == 0 || x == 11 ||
                                                        y == 11 || z == 11;
                                      return wall ? cell(70, (x + y + z) % 200) : 0u;
                                  }))}});
    table.push_back({"shaded sphere", {fromModel(importmodels::shadedSphere(9.0))}});
    // Bands three cells wide: x 0..2 has colour 30, x 3..5 has 17, and so on. The normal follows
    // x, so it also changes inside a band.
    table.push_back(
        {"stripes", {sectionOf("STRIPES", 24, 6, 6, filled(24, 6, 6, [](int x, int, int) {
                                   return cell((x / 3) % 2 ? 17 : 30, x);
                               }))}});
    // Fifty draws into 4096 cells may hit a cell twice, so the section has at most 50 used cells.
    std::mt19937 random(11);
    std::vector<uint32_t> scattered(16 * 16 * 16, 0);
    for (int n = 0; n < 50; ++n)
        scattered[random() % scattered.size()] = cell(int(random() % 256), int(random() % 244));
    table.push_back({"single cells", {sectionOf("SPECKS", 16, 16, 16, scattered)}});
    table.push_back({"full grid",
                     {sectionOf("FULL", 64, 48, 40,
                                filled(64, 48, 40, [](int, int, int) { return cell(200, 3); }))}});
    table.push_back(
        {"several sections",
         {fromModel(importmodels::walkerLeg()), fromModel(importmodels::paintedHull()),
          sectionOf("TURRET BARREL", 5, 3, 20, filled(5, 3, 20, [](int x, int y, int z) {
                        return (x + y + z) % 3 ? cell(16 + z % 8, z) : 0u;
                    }))}});
    return table;
}

// Drops the normal and keeps the colour and the used bit, so 0x12807 becomes 0x12800. A used cell
// of colour 0 stays 0x10000 and still differs from an empty one.
std::vector<uint32_t> usedColours(const std::vector<uint32_t>& cells) {
    std::vector<uint32_t> out(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i)
        out[i] = (cells[i] & kUsed) ? cells[i] & 0x1FF00u : 0;
    return out;
}

VoxelProject openContents(ProjectFileContents contents) {
    VoxelProject project;
    project.open(templateDocument(), std::move(contents), SliceViews::Skip);
    return project;
}

TEST(VxlImport, everySectionBuildsBackExactlyWithFewerCubesThanThePartition) {
    // Each shape goes through the whole path: cells to VXL bytes, decoded document, imported
    // cubes, opened project and back to cells.
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<VxlModel> document =
            decodeVxlForImport(importfixtures::vxlBytes(c.sections), "shape.vxl");
        ASSERT_EQ(document->Sections.size(), c.sections.size());
        for (std::size_t n = 0; n < c.sections.size(); ++n) {
            SCOPED_TRACE(c.sections[n].name);
            const SectionCells& s = c.sections[n];
            ProjectFileContents contents = importSection(*document, int(n));
            EXPECT_EQ(contents.XSize, s.sizeX);
            EXPECT_EQ(contents.ZSize, s.sizeZ);
            // Counted before the contents are moved into the project on the next line; afterwards
            // the list may be empty.
            const std::size_t cubes = contents.Project.Cubes.size();
            const VoxelProject project = openContents(std::move(contents));
            // Empty cells are compared too, so a cube that reaches over a hole fails just as a
            // missing cube does.
            EXPECT_EQ(usedColours(project.section()->Data), usedColours(s.cells));
            // An equal count passes, since a plain block cannot be built from fewer than one cube.
            EXPECT_LE(cubes, greedyPartitionCount(s.cells, s.sizeX, s.sizeY, s.sizeZ));
        }
    }
}

TEST(VxlImport, aFileOfEmptySectionsImportsAsEmptyProjectsOfTheirSizes) {
    const std::vector<uint8_t> bytes =
        importfixtures::vxlBytes({sectionOf("NOTHING", 7, 8, 9, std::vector<uint32_t>(7 * 8 * 9)),
                                  sectionOf("NONE", 3, 2, 1, std::vector<uint32_t>(6))});
    const std::unique_ptr<VxlModel> document = decodeVxlForImport(bytes, "empty.vxl");
    const std::vector<VxlSectionSummary> summaries = summariseSections(*document);
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_EQ(summaries[1].Name, "NONE");
    EXPECT_EQ(summaries[1].UsedCells, 0u);
    // With no cubes to measure, the project's size can only come from the section itself.
    const ProjectFileContents contents = importSection(*document, 0);
    EXPECT_TRUE(contents.Project.Cubes.empty());
    EXPECT_EQ(contents.XSize, 7);
    EXPECT_EQ(contents.YSize, 8);
    EXPECT_EQ(contents.ZSize, 9);
}

// A size of 0 on an axis leaves a section no cells at all; it still imports,
// as the least grid a project holds, and saves and reads back.
TEST(VxlImport, aSectionOfSizeZeroImportsOneCellDeep) {
    // Two empty sections, the second made 3 x 2 x 0 as the reader gives a
    // tailer of z size 0 (fuzz/regressions/import holds such a file).
    const std::unique_ptr<VxlModel> document = decodeVxlForImport(
        importfixtures::vxlBytes({sectionOf("NOTHING", 7, 8, 9, std::vector<uint32_t>(7 * 8 * 9)),
                                  sectionOf("FLAT", 3, 2, 1, std::vector<uint32_t>(6))}),
        "flat.vxl");
    ASSERT_EQ(document->Sections.size(), 2u);
    // The tailer and the grid change together, so the size the section states agrees with the
    // cells it holds: 3 * 2 * 0 = 0.
    document->Sections[1]->Tailer.ZSize = 0;
    document->Sections[1]->allocateGrid(3, 2, 0);
    const ProjectFileContents contents = importSection(*document, 1);
    EXPECT_TRUE(contents.Project.Cubes.empty());
    // Only the axis of size 0 is raised to 1; x and y keep their sizes.
    EXPECT_EQ(std::vector<int>({contents.XSize, contents.YSize, contents.ZSize}),
              std::vector<int>({3, 2, 1}));
    const std::vector<uint8_t> saved = writeProjectFile(
        contents.Project, contents.XSize, contents.YSize, contents.ZSize, contents.Imported);
    ProjectFileContents back;
    std::string error;
    ASSERT_TRUE(readProjectFile(saved.data(), saved.size(), back, error)) << error;
    // A successful read alone does not show that the import data came through, so the dropped
    // data, the record count, the cells and the name are checked one by one.
    EXPECT_TRUE(back.DroppedImport.empty());
    ASSERT_EQ(back.Imported.size(), 1u);
    EXPECT_EQ(back.Imported.front().Cells, contents.Imported.front().Cells);
    EXPECT_EQ(back.Imported.front().name(), "FLAT");
}

TEST(VxlImport, listsEachSectionsNameSizeAndUsedCells) {
    const std::vector<uint8_t> bytes = importfixtures::vxlBytes(cases().back().sections);
    // The decoded document is a temporary that ends with this statement, so the summaries must be
    // readable without it.
    const std::vector<VxlSectionSummary> summaries =
        summariseSections(*decodeVxlForImport(bytes, "units.vxl"));
    ASSERT_EQ(summaries.size(), 3u);
    EXPECT_EQ(summaries[0].Name, "walker leg");
    EXPECT_EQ(summaries[0].UsedCells, importmodels::walkerLeg().usedCells());
    EXPECT_EQ(summaries[2].Name, "TURRET BARREL");
    EXPECT_EQ(summaries[2].SizeX, 5);
    EXPECT_EQ(summaries[2].SizeZ, 20);
}

TEST(VxlImport, refusesWhatItCannotImportWithAMessage) {
    const std::vector<uint8_t> bytes = importfixtures::vxlBytes(cases()[4].sections);
    const std::unique_ptr<VxlModel> document = decodeVxlForImport(bytes, "specks.vxl");
    try {
        // The third argument is the cube limit. The try block, unlike EXPECT_THROW, lets the
        // message be read as well.
        importSection(*document, 0, 10);
        ADD_FAILURE() << "a section needing more cubes than allowed was imported";
    } catch (const ImportRefused& refused) {
        EXPECT_NE(std::string(refused.what()).find("would need more than 10 cubes"),
                  std::string::npos);
    }
    // The file has one section, so 1 is the first index past the end.
    EXPECT_THROW(importSection(*document, 1), ImportRefused);
    EXPECT_THROW(importSection(*document, -1), ImportRefused);
    std::vector<uint8_t> broken = bytes;
    // The header and one section header take 802 + 28 = 830 bytes, so 900 ends inside the body.
    // The 100 bytes below do not even fill the header, which is reported as another type of error.
    broken.resize(900);
    EXPECT_THROW(decodeVxlForImport(broken, "cut.vxl"), VxlFileRefused);
    EXPECT_THROW(decodeVxlForImport(std::vector<uint8_t>(100, 0), "short.vxl"), IoError);
}

TEST(VxlImport, aScatteredSectionImportsUnderItsLimitAndIsRefusedOverIt) {
    // Random colours, one cell in eight empty: more used cells than cubes
    // at either limit, so the import bounds the count before covering.
    std::mt19937 random(30);
    // The two draws are separate statements, so their order is fixed. The colour is drawn for
    // empty cells too, which keeps it at two draws per cell.
    const std::vector<uint32_t> cells = filled(16, 17, 15, [&](int, int, int) {
        const uint32_t colour = random() % 64;
        return random() % 8 == 0 ? 0u : cell(int(colour));
    });
    const std::vector<uint8_t> bytes =
        importfixtures::vxlBytes({sectionOf("NOISE", 16, 17, 15, cells)});
    const std::unique_ptr<VxlModel> document = decodeVxlForImport(bytes, "noise.vxl");
    const std::size_t needed = importSection(*document, 0).Project.Cubes.size();
    const std::size_t used = std::size_t(
        std::count_if(cells.begin(), cells.end(), [](uint32_t c) { return (c & kUsed) != 0; }));
    // The case needs more used cells than the larger limit: then the used count alone cannot show
    // that the section fits. If needed were 2400, the limit would be 2400 + 300 = 2700.
    ASSERT_GT(used, needed + needed / 8);
    EXPECT_EQ(importSection(*document, 0, needed + needed / 8).Project.Cubes.size(), needed);
    EXPECT_EQ(importModel(*document, nullptr, needed + needed / 8).Project.Cubes.size(), needed);

    // This lies below the count needed only while that count is over 2000: 3000 would give 2500.
    // Adding 1000 also gives the limit the four digits that the comma in the expected message
    // relies on.
    const std::size_t limit = needed / 2 + 1000;
    try {
        importModel(*document, nullptr, limit);
        ADD_FAILURE() << "a section needing more cubes than allowed was imported";
    } catch (const ImportRefused& refused) {
        const std::string digits = std::to_string(limit);
        EXPECT_EQ(std::string(refused.what()),
                  "Section \"NOISE\" would need more than " + digits.substr(0, 1) + "," +
                      digits.substr(1) +
                      " cubes: its cells are too scattered to edit as cubes. Nothing was "
                      "imported.");
    }
}

// The folder goes and only the last extension is replaced, whatever its case; earlier dots stay in
// the name.
TEST(VxlImport, importedProjectIsNamedAfterTheFile) {
    EXPECT_EQ(importedProjectName("/mods/units/htnk.vxl"), "htnk.svxl");
    EXPECT_EQ(importedProjectName("my tank.v2.VXL"), "my tank.v2.svxl");
}

} // namespace
