// kvadrel-cli import and render of a VXL file: a section becomes a project
// that exports back to the same cells, normals and records; a section is
// drawn lit by its own normals.

#include "CanonicalSections.h"
#include "NormalEstimator.h"
#include "NormalTables.h"
#include "SectionNormals.h"
#include "VxlModel.h"

#include "CliRunner.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using vxltest::CellGrid;
using vxltest::SectionSpec;

// A lumpy shape with cells shaded and normals set one by one.
CellGrid lumpy(int sx, int sy, int sz, uint32_t seed) {
    CellGrid grid = vxltest::randomGrid(sx, sy, sz, seed);
    // Only filled cells are touched. Their colour stays and the normal is folded into 0 to 243, so
    // 250 becomes 6.
    for (uint32_t& c : grid.cells)
        if (c & 0x10000u)
            c = 0x10000u | (c & 0xFF00u) | ((c & 0xFFu) % 244);
    return grid;
}

// Each test gets a scratch folder of its own; run takes the whole command line, since these tests
// mix import, export and render.
class ImportCommand : public testing::Test {
protected:
    std::string file(const std::string& name) const { return (m_scratch.path() / name).string(); }
    CliRun run(const std::vector<std::string>& arguments) {
        return runKvadrelCli(arguments, m_scratch.path());
    }
    static std::unique_ptr<VxlModel> load(const std::string& path) {
        auto document = std::make_unique<VxlModel>();
        // An ASSERT would not compile in a function that returns a value, so a failed load is
        // recorded with its path and the document is returned all the same.
        EXPECT_TRUE(document->loadFromFile(path).ok()) << path;
        return document;
    }

    ScratchFolder m_scratch{"kvadrel-import-"};
};

TEST_F(ImportCommand, aSectionImportsAndExportsBackToItsCellsNormalsAndRecords) {
    std::vector<std::vector<vxltest::NormalByte>> normals;
    // The two sections differ in size, shape and name, so importing the wrong one cannot pass.
    // --section counts from 0, which makes 1 the left track.
    const std::vector<SectionSpec> specs = {{lumpy(12, 9, 14, 1), "HULL", 4},
                                            {lumpy(20, 17, 9, 2), "left track", 4}};
    writeFile(file("tank.vxl"), vxltest::buildCanonicalVxl(specs, normals));

    const CliRun imported = run({"import", "--section", "1", file("tank.vxl"), file("tank.svxl")});
    ASSERT_EQ(imported.status, 0) << imported.err;
    // rfind with position 0 matches at the very start only, so the line has to begin with the
    // section's name.
    EXPECT_EQ(imported.out.rfind("left track: ", 0), 0u) << imported.out;
    EXPECT_NE(imported.out.find(" cubes"), std::string::npos);

    const CliRun exported = run({"export", file("tank.svxl"), file("back.vxl")});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::unique_ptr<VxlModel> sourceFile = load(file("tank.vxl"));
    const std::unique_ptr<VxlModel> back = load(file("back.vxl"));
    ASSERT_EQ(back->Sections.size(), 1u);
    const VoxelSection& in = *sourceFile->Sections[1];
    const VoxelSection& out = *back->Sections.front();
    // The cell words hold colour and normal together, so this one comparison covers both. The
    // export above names no --normals, so the imported normals have to come through by default.
    EXPECT_EQ(out.Data, in.Data);
    EXPECT_EQ(std::memcmp(&out.Header, &in.Header, sizeof in.Header.Name), 0);
    // Compares 4 * 19 = 76 bytes from Scale onward, which relies on the fields after it lying next
    // to each other without gaps.
    EXPECT_EQ(std::memcmp(&out.Tailer.Scale, &in.Tailer.Scale, 4 * (1 + 12 + 3 + 3)), 0);

    // Computed on request: the cells stay, the normals are the estimate's.
    const CliRun computed =
        run({"export", "--normals", "computed", file("tank.svxl"), file("computed.vxl")});
    ASSERT_EQ(computed.status, 0) << computed.err;
    // Shows that the file's normals are not what the estimate gives; otherwise the comparison
    // above could not tell kept normals from computed ones.
    EXPECT_NE(load(file("computed.vxl"))->Sections.front()->Data, in.Data);
}

TEST_F(ImportCommand, refusalsReportOneLineAndWriteNothing) {
    std::vector<std::vector<vxltest::NormalByte>> normals;
    writeFile(file("one.vxl"),
              vxltest::buildCanonicalVxl({{lumpy(6, 6, 6, 3), "ONE", 4}}, normals));
    const CliRun missing = run({"import", "--section", "3", file("one.vxl"), file("o.svxl")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("there is no section 3"), std::string::npos) << missing.err;

    std::vector<uint8_t> cut = readFile(file("one.vxl"));
    // Dropping 40 bytes from the end leaves the beginning of the file intact, so the shortage has
    // to be noticed from the total length or at the last records.
    cut.resize(cut.size() - 40);
    writeFile(file("cut.vxl"), cut);
    const CliRun refused = run({"import", file("cut.vxl"), file("o.svxl")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "kvadrel-cli: " + file("cut.vxl") + " is cut short\n");
    EXPECT_EQ(run({"import", file("nothing.vxl"), file("o.svxl")}).status, 1);
    EXPECT_FALSE(fs::exists(file("o.svxl")));

    // These are usage errors with status 2: a missing target, a section that is no number and an
    // unknown word for --normals.
    EXPECT_EQ(run({"import", file("one.vxl")}).status, 2);
    EXPECT_EQ(run({"import", "--section", "first", file("one.vxl"), file("o.svxl")}).status, 2);
    EXPECT_EQ(run({"export", "--normals", "kept", file("a.svxl"), file("a.vxl")}).status, 2);
    EXPECT_FALSE(fs::exists(file("o.svxl")));
}

// The picture of a VXL section under --lighting is shaded by the cells' own
// normal bytes: with the computed normals written into the file it is the
// picture of its imported project, which the preview lights by computed
// normals; a file whose normals differ gives another picture.
TEST_F(ImportCommand, renderLightsAVxlSectionByItsOwnNormals) {
    CellGrid grid = lumpy(14, 12, 10, 4);
    VoxelSection section;
    section.resizeGrid(grid.sizeX, grid.sizeY, grid.sizeZ);
    section.Data = grid.cells;
    // Data was assigned directly, so the section has to be told before normals are computed from
    // it.
    section.cellsChanged();
    const std::vector<uint8_t> computed =
        computedNormalBytes(section, redAlert2Normals(), defaultNormalRadius(4));
    // computed is indexed like the cells. Only the lowest byte of filled cells is replaced, so
    // empty cells stay as they were.
    for (std::size_t i = 0; i < grid.cells.size(); ++i)
        if (grid.cells[i] & 0x10000u)
            grid.cells[i] = (grid.cells[i] & ~0xFFu) | computed[i];
    // Captures grid by reference, so the second call writes the normals changed in between. The
    // small section in front makes the picture depend on --section being obeyed.
    const auto write = [&](const std::string& name) {
        std::vector<std::vector<vxltest::NormalByte>> normals;
        const CellGrid small{2, 2, 2, std::vector<uint32_t>(8, 0x11000u)};
        writeFile(file(name),
                  vxltest::buildCanonicalVxl({{small, "A", 4}, {grid, "LIT", 4}}, normals));
    };
    const auto render = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"render", "--lighting", "ra2", "--size", "120x100"});
        return run(arguments).status;
    };
    write("own.vxl");
    ASSERT_EQ(render({"--section", "1", file("own.vxl"), file("own.png")}), 0);
    ASSERT_EQ(run({"import", "--section", "1", file("own.vxl"), file("own.svxl")}).status, 0);
    ASSERT_EQ(render({file("own.svxl"), file("project.png")}), 0);
    const QImage own(QString::fromStdString(file("own.png")));
    ASSERT_FALSE(own.isNull());
    EXPECT_EQ(own, QImage(QString::fromStdString(file("project.png"))));

    for (uint32_t& c : grid.cells)
        if (c & 0x10000u)
            c = (c & ~0xFFu) | ((c & 0xFFu) + 97) % 244;
    write("other.vxl");
    ASSERT_EQ(render({"--section", "1", file("other.vxl"), file("other.png")}), 0);
    EXPECT_NE(QImage(QString::fromStdString(file("other.png"))), own);

    // The file has sections 0 and 1, so 2 is a failure with status 1. A project takes no --section
    // at all, which is a usage error with status 2.
    EXPECT_EQ(render({"--section", "2", file("own.vxl"), file("none.png")}), 1);
    EXPECT_EQ(render({"--section", "1", file("own.svxl"), file("none.png")}), 2);
    EXPECT_FALSE(fs::exists(file("none.png")));
}

} // namespace
