// kvadrel-cli import and export of MagicaVoxel files: models to sections and
// back voxel for voxel, colours matched to the palette given, refusals that
// name the file and the reason and write nothing.

#include "CliRunner.h"
#include "VoxBytes.h"

#include <TemplatePalette.h>
#include <VoxFile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

using namespace voxbytes;

namespace {

// Colour index i of the file is the default palette's entry 100 + i for
// i = 1, 2 (exact) and a colour it does not hold for i = 3.
Bytes walker() {
    // Models are numbered in the order they are appended, so this is model 0 and the next one
    // model 1; the shape nodes below refer to them by these numbers.
    Bytes children = model(4, 3, 2, {{0, 0, 0, 1}, {3, 2, 1, 2}, {1, 1, 1, 3}});
    append(children, model(2, 2, 2, {{1, 1, 1, 2}}));
    // The nodes form a tree: transform 0 leads to group 1, which holds transforms 2 and 4, and
    // these lead to shapes 3 and 5. The ids here must match the child ids given to the parents.
    append(children, transform(0, {}, 1, -1, {}));
    append(children, group(1, {2, 4}));
    append(children, transform(2, {{"_name", "chassis"}}, 3, 0, {{"_t", "1 2 3"}}));
    append(children, shape(3, 0));
    append(children, transform(4, {{"_name", "gun"}}, 5, 0, {{"_t", "0 0 4"}, {"_r", "20"}}));
    append(children, shape(5, 1));
    append(children, palette([](int i) {
               if (i == 1 || i == 2)
                   return std::array<int, 3>{kTemplatePalette[100 + i][0],
                                             kTemplatePalette[100 + i][1],
                                             kTemplatePalette[100 + i][2]};
               return std::array<int, 3>{17, 201, 93};
           }));
    return file(200, children);
}

// The function returns a value, so gtest's ASSERT macros cannot be used in it. A file that cannot
// be read marks the test as failed and gives back empty contents.
VoxContents readBack(const std::string& path) {
    std::string problem;
    std::optional<VoxContents> contents = readVox(readFile(path), problem);
    EXPECT_TRUE(contents) << problem;
    return contents ? std::move(*contents) : VoxContents{};
}

class VoxCommands : public testing::Test {
protected:
    std::string path(const std::string& name) const { return (m_scratch.path() / name).string(); }
    CliRun run(const std::vector<std::string>& arguments) {
        return runKvadrelCli(arguments, m_scratch.path());
    }
    ScratchFolder m_scratch{"kvadrel-vox-"};
};

TEST_F(VoxCommands, aFileImportsAndExportsBackVoxelForVoxel) {
    writeFile(path("walker.vox"), walker());
    const CliRun imported = run({"import", path("walker.vox"), path("walker.svxl")});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.out.find("chassis: 4 x 3 x 2 cells in "), std::string::npos) << imported.out;
    // The gun has a single voxel, so its cube count is certain; the chassis line above is checked
    // only up to its count.
    EXPECT_NE(imported.out.find("gun: 2 x 2 x 2 cells in 1 cube\n"), std::string::npos);
    EXPECT_NE(
        imported.out.find("colours: 2 of 3 colours matched exactly; the largest difference is "),
        std::string::npos)
        << imported.out;

    const CliRun exported = run({"export", path("walker.svxl"), path("back.vox")});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const VoxContents source = readBack(path("walker.vox"));
    const VoxContents back = readBack(path("back.vox"));
    // This has to stop the test on a wrong count, because the lines below index both models.
    ASSERT_EQ(back.Models.size(), 2u);
    EXPECT_EQ(back.Models[0].Name, "chassis");
    EXPECT_EQ(back.Models[1].Place, source.Models[1].Place);
    EXPECT_EQ(back.Models[0].Place, source.Models[0].Place);
    // The exact colours come back as the default palette's indices 101, 102.
    EXPECT_EQ(back.Models[1].Voxels, (std::vector<VoxVoxel>{{1, 1, 1, 102}}));
    // The Palette array starts at colour index 1, so element 1 is the gun's index 2 and element
    // 101 is index 102, the one its voxel has after the export.
    EXPECT_EQ((*back.Palette)[101], (*source.Palette)[1]);

    // --keep-palette keeps the indices.
    ASSERT_EQ(run({"import", "--keep-palette", path("walker.vox"), path("kept.svxl")}).status, 0);
    ASSERT_EQ(run({"export", path("kept.svxl"), path("kept.vox")}).status, 0);
    std::vector<VoxVoxel> kept = readBack(path("kept.vox")).Models[0].Voxels;
    std::vector<VoxVoxel> given = source.Models[0].Voxels;
    // The export may list voxels in another order, so both lists are sorted by position before
    // they are compared. Colour can stay out of the key because no two voxels of the model share a
    // cell; the comparison itself still covers it.
    const auto order = [](const VoxVoxel& a, const VoxVoxel& b) {
        return std::tie(a.X, a.Y, a.Z) < std::tie(b.X, b.Y, b.Z);
    };
    std::sort(kept.begin(), kept.end(), order);
    std::sort(given.begin(), given.end(), order);
    EXPECT_EQ(kept, given);
}

TEST_F(VoxCommands, aGamePaletteGivesTheColours) {
    // Entry n of the game palette is (n % 64, 0, 0): colour 3 of the walker
    // holds none of them, but index 1's colour is entry 5 exactly.
    std::vector<uint8_t> pal;
    // The third value, n / 64, keeps the 256 entries distinct: entry 5 is (5, 0, 0) and entry 69
    // is (5, 0, 1). So exactly one entry fits the voxel's colour.
    for (int n = 0; n < 256; ++n)
        pal.insert(pal.end(), {uint8_t(n % 64), 0, uint8_t(n / 64)});
    writeFile(path("unit.pal"), pal);
    Bytes children = model(1, 1, 1, {{0, 0, 0, 1}});
    append(children, palette([](int) { return std::array<int, 3>{20, 0, 0}; })); // 5 widened
    writeFile(path("red.vox"), file(150, children));
    const CliRun imported =
        run({"import", "--palette", path("unit.pal"), path("red.vox"), path("red.svxl")});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.out.find("1 of 1 colour matched exactly"), std::string::npos);
    ASSERT_EQ(
        run({"export", "--palette", path("unit.pal"), path("red.svxl"), path("red2.vox")}).status,
        0);
    const VoxContents back = readBack(path("red2.vox"));
    EXPECT_EQ(back.Models[0].Voxels.front().Colour, 5);
    // Element 4 belongs to colour index 5, and the game palette's red value 5 is written as 20.
    EXPECT_EQ((*back.Palette)[4], (VoxColour{20, 0, 0, 255}));
}

TEST_F(VoxCommands, refusalsNameTheFileAndTheReasonAndWriteNothing) {
    Bytes compressed = chunk("SIZE", numbers({2, 2, 2}));
    append(compressed, chunk("TDCZ", numbers({0})));
    Bytes many;
    // One model more than the 64 sections a project can hold.
    for (int n = 0; n < 65; ++n)
        append(many, model(1, 1, 1, {}));
    Bytes past = model(1, 1, 1, {});
    // A chunk starts with a 4-byte id followed by its content size, so byte 4 is the low byte of
    // the first chunk's size. With 100 there, the chunk claims more bytes than the file has left.
    past[4] = 100;
    // Each reason is a fragment expected in stderr next to the file's path. The 256 cells in
    // big.vox are one more than an axis may have.
    const struct {
        const char* name;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"slab6.vox", Bytes(64, 0x20), "does not start with \"VOX \""},
        {"teardown.vox", file(200, compressed), "\"TDCZ\" chunk"},
        {"many.vox", file(150, many), "places 65 models 65 times"},
        {"big.vox", file(150, model(2, 256, 2, {})), "1 to 255 on each axis"},
        {"past.vox", file(150, past), "runs past the MAIN chunk"},
    };
    // These three bytes stand for a file that is already at the target path; a refused import must
    // leave them as they are.
    writeFile(path("kept.svxl"), {1, 2, 3});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path(c.name), c.bytes);
        const CliRun refused = run({"import", path(c.name), path("out.svxl")});
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find(path(c.name)), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find(c.reason), std::string::npos) << refused.err;
        EXPECT_FALSE(std::filesystem::exists(path("out.svxl")));
        // The same refusal is run twice: the first import must not create a new file, this one
        // must not touch an existing one.
        EXPECT_EQ(run({"import", path(c.name), path("kept.svxl")}).status, 1);
        EXPECT_EQ(readFile(path("kept.svxl")), (std::vector<uint8_t>{1, 2, 3}));
    }
}

TEST_F(VoxCommands, optionsOfTheOtherFormatAreRefused) {
    writeFile(path("walker.vox"), walker());
    // Status 2 is for options that do not fit the command, while a file that is refused for its
    // contents gives 1.
    EXPECT_EQ(run({"import", "--section", "0", path("walker.vox"), path("a.svxl")}).status, 2);
    EXPECT_EQ(
        run({"import", "--keep-palette", "--palette", "x.pal", path("walker.vox"), path("a.svxl")})
            .status,
        2);
    // No tank.vxl is written in this test, so the 2 has to come from the option and the file name,
    // not from reading the model.
    EXPECT_EQ(run({"import", "--keep-palette", path("tank.vxl"), path("a.svxl")}).status, 2);
    // The exports below need a project that exists, so that their status 2 can be put down to the
    // options.
    ASSERT_EQ(run({"import", path("walker.vox"), path("a.svxl")}).status, 0);
    EXPECT_EQ(run({"export", "--game", "ts", path("a.svxl"), path("a.vox")}).status, 2);
    EXPECT_EQ(run({"export", "--palette", "x.pal", path("a.svxl"), path("a.vxl")}).status, 2);
    EXPECT_FALSE(std::filesystem::exists(path("a.vox")));
}

// Eight models of 1..8 voxels (in a 2 x 2 x 2 box), placed 80 times in a
// grid four cells apart, each under a turn of its own: like a scene that
// stacks a few parts many times.
Bytes stackedScene() {
    Bytes children;
    for (int m = 0; m < 8; ++m) {
        std::vector<Voxel> voxels;
        // The three low bits of v are the position, so v = 6 gives (1, 1, 0) and no cell is used
        // twice. Model m gets m + 1 voxels, all of colour 10 + m.
        for (int v = 0; v <= m; ++v)
            voxels.push_back({uint8_t(v >> 2 & 1), uint8_t(v >> 1 & 1), uint8_t(v & 1),
                              uint8_t(10 + m)});
        append(children, model(2, 2, 2, voxels));
    }
    append(children, transform(0, {}, 1, -1, {}));
    std::vector<int32_t> parts;
    for (int n = 0; n < 80; ++n)
        parts.push_back(2 + 2 * n);
    append(children, group(1, parts));
    const char* turns[] = {"4", "17", "98", "40"};
    for (int n = 0; n < 80; ++n) {
        // Ten placements to a row, eight rows: n = 37 lands at 28 12 0. The boxes are 2 cells
        // wide, so a step of 4 keeps them apart however they are turned.
        const std::string at = std::to_string(4 * (n % 10)) + " " + std::to_string(4 * (n / 10)) + " 0";
        append(children, transform(2 + 2 * n, {}, 3 + 2 * n, 0, {{"_t", at}, {"_r", turns[n % 4]}}));
        append(children, shape(3 + 2 * n, n % 8));
    }
    return file(200, children);
}

TEST_F(VoxCommands, aSceneOfMorePlacementsThanSectionsImportsFlattened) {
    writeFile(path("stacked.vox"), stackedScene());
    const CliRun refused = run({"import", path("stacked.vox"), path("stacked.svxl")});
    EXPECT_EQ(refused.status, 1);
    // The whole of stderr is compared, so a change to the wording, the counts or the limit in this
    // message has to be made here too.
    EXPECT_EQ(refused.err, "kvadrel-cli: " + path("stacked.vox") +
                               ": The scene places 8 models 80 times; a project holds at most 64 "
                               "sections. Import it with --flatten to merge every placement into "
                               "one section. Nothing was imported.\n");
    EXPECT_FALSE(std::filesystem::exists(path("stacked.svxl")));

    const CliRun flat = run({"import", "--flatten", path("stacked.vox"), path("stacked.svxl")});
    ASSERT_EQ(flat.status, 0) << flat.err;
    EXPECT_NE(flat.out.find("Scene: "), std::string::npos) << flat.out;
    EXPECT_NE(flat.out.find("Imported 8 models in 80 placements, flattened into one section.\n"),
              std::string::npos)
        << flat.out;
    ASSERT_EQ(run({"export", path("stacked.svxl"), path("back.vox")}).status, 0);
    const VoxContents back = readBack(path("back.vox"));
    ASSERT_EQ(back.Models.size(), 1u);
    // Ten placements of each model, none over another: 10 x (1 + ... + 8).
    EXPECT_EQ(back.Models[0].Voxels.size(), 360u);

    // A VXL file is not flattened.
    EXPECT_EQ(run({"import", "--flatten", path("tank.vxl"), path("a.svxl")}).status, 2);
}

} // namespace
