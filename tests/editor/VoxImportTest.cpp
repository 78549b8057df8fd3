// MagicaVoxel files through the project library: every model a section whose
// cells are the model's voxels, placed where the scene puts it, its colours
// matched by the rules; and the export, which the import takes back cell for
// cell and colour for colour.

#include "VoxBytes.h"

#include "GamePalette.h"
#include "ProjectErrors.h"
#include "VoxExport.h"
#include "VoxImport.h"
#include "VoxelProject.h"

#include <ColourMatch.h>
#include <FramePlacement.h>
#include <VoxFile.h>
#include <VoxelSection.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace voxbytes;

namespace {

using Cells = std::map<std::array<int, 3>, int>; // used cell -> colour

// Reports a failed read with the reader's reason and returns empty contents, so the caller goes
// on. EXPECT is needed here because GoogleTest's ASSERT macros return without a value and so work
// only in void functions.
VoxContents decode(const Bytes& bytes) {
    std::string problem;
    std::optional<VoxContents> contents = readVox(bytes, problem);
    EXPECT_TRUE(contents) << problem;
    return contents ? std::move(*contents) : VoxContents{};
}

// Turns the import's result into project file bytes and opens those, so the tests judge what
// survives writing and reading a project, not just the contents in memory.
VoxelProject projectOf(const ProjectFileContents& contents) {
    return projectFromBytes(projectFileBytes(contents), "vox.svxl");
}

// Maps the used cells to their colours, which sit in bits 8 to 15: a cell of 0x1401 gives 0x14 =
// 20. Unused cells get no entry, so a used cell of colour 0 stays distinct from an empty one.
Cells cellsOf(const VoxelSection& grid) {
    Cells cells;
    for (int x = 0; x < grid.gridX(); ++x)
        for (int y = 0; y < grid.gridY(); ++y)
            for (int z = 0; z < grid.gridZ(); ++z)
                if (grid.isUsed(x, y, z))
                    cells[{x, y, z}] = int(grid.cell(x, y, z) >> 8 & 0xFF);
    return cells;
}

// The model's voxels as cells, the later of two at one place winning.
Cells cellsOf(const VoxModel& model) {
    Cells cells;
    // Assignment through the index operator overwrites an earlier entry, which is what makes the
    // later voxel win; emplace would keep the first.
    for (const VoxVoxel& voxel : model.Voxels)
        cells[{voxel.X, voxel.Y, voxel.Z}] = voxel.Colour;
    return cells;
}

// A scene of three models: a block with a notch and a voxel given twice,
// a turned and moved turret, and an empty model; a palette of distinct
// colours.
Bytes sceneFile() {
    // The block is 6 x 4 x 3 = 72 cells less the notch of 2 x 4 at the top, so 64 cells. The
    // bottom layer has colour 10, the layers above 20 to 25 by x.
    std::vector<Voxel> block;
    for (uint8_t x = 0; x < 6; ++x)
        for (uint8_t y = 0; y < 4; ++y)
            for (uint8_t z = 0; z < 3; ++z)
                if (!(x > 3 && z == 2))
                    block.push_back({x, y, z, uint8_t(z == 0 ? 10 : 20 + x)});
    block.push_back({0, 0, 0, 99}); // over the first voxel
    Bytes children = model(6, 4, 3, block);
    append(children, model(3, 2, 5, {{1, 0, 4, 7}, {2, 1, 0, 8}}));
    append(children, model(4, 4, 4, {}));
    // The node tree: transform 0 leads to group 1, whose children are the transforms 2, 4 and 6;
    // these lead to the shapes 3, 5 and 7, which show the models 0, 1 and 2. The ids must agree
    // between the calls.
    append(children, transform(0, {}, 1, -1, {}));
    append(children, group(1, {2, 4, 6}));
    append(children, transform(2, {{"_name", "body"}}, 3, 0, {{"_t", "0 0 1"}}));
    append(children, shape(3, 0));
    append(children, transform(4, {{"_name", "a turret name too long"}}, 5, 0,
                               {{"_t", "-2 5 9"}, {"_r", "17"}}));
    append(children, shape(5, 1));
    // Repeats the name of the first model on purpose, to make the import find another name for
    // this section.
    append(children, transform(6, {{"_name", "body"}}, 7, 0, {{"_t", "30 0 0"}}));
    append(children, shape(7, 2));
    // The red part is the index itself, so no two entries are alike and a shifted or swapped
    // palette shows up.
    append(children, palette([](int i) { return std::array<int, 3>{i, (i * 37) % 256, 255 - i}; }));
    return file(200, children);
}

TEST(VoxImport, everyModelBecomesASectionOfItsCellsNamedAndSized) {
    const VoxContents file = decode(sceneFile());
    const VoxImportResult result = importVox(file, templatePalette(), VoxColours::Keep);
    const VoxelProject project = projectOf(result.Contents);
    ASSERT_EQ(project.sections().sectionCount(), 3);
    EXPECT_EQ(project.sections().sectionName(0), "body");
    EXPECT_EQ(project.sections().sectionName(1), "a turret name t"); // cut to 15 bytes
    EXPECT_EQ(project.sections().sectionName(2), "Model 3");         // "body" is taken
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        const VoxelSection& grid = project.sections().gridOf(n);
        const VoxModel& model = file.Models[std::size_t(n)];
        EXPECT_EQ((std::array<int32_t, 3>{grid.Tailer.XSize, grid.Tailer.YSize, grid.Tailer.ZSize}),
                  model.Size);
        // Holds for the empty model too, where both maps are empty.
        EXPECT_EQ(cellsOf(grid), cellsOf(model));
    }
    // The block gives this place colour 10 first and 99 last; the later one must survive.
    EXPECT_EQ(cellsOf(project.sections().gridOf(0)).at({0, 0, 0}), 99);
    // A model without voxels still becomes a section, one with an empty cube list.
    EXPECT_EQ(project.sections().cubesOf(2).Cubes.size(), 0u);
    EXPECT_EQ(result.Colours.Colours, 10u); // 10, 20..25, 99 in the block; 7, 8
}

TEST(VoxImport, showAllSectionsPlacesEveryCellWhereTheSceneDoes) {
    const VoxContents file = decode(sceneFile());
    const VoxelProject project =
        projectOf(importVox(file, templatePalette(), VoxColours::Keep).Contents);
    std::vector<PlacedSection> placed;
    placeProjectSections(project, placed);
    // Stops the test before the loop uses the same index for placements and models, which works
    // because this scene shows each model once, in order.
    ASSERT_EQ(placed.size(), 3u);
    for (std::size_t n = 0; n < placed.size(); ++n) {
        SCOPED_TRACE(n);
        const SectionPlacement placement = placementOf(placed[n]);
        const VoxModel& model = file.Models[n];
        for (const VoxVoxel& voxel : model.Voxels) {
            const std::array<int32_t, 3> cell{voxel.X, voxel.Y, voxel.Z};
            const std::array<double, 3> w = placement.place(voxel.X, voxel.Y, voxel.Z);
            for (std::size_t i = 0; i < 3; ++i) {
                // Expected place by the scene's rule: the cell is taken relative to the middle of
                // the model, turned, then moved. The middle is an integer division, so the 6 x 4 x
                // 3 block turns about (3, 2, 1), and its cell (0, 0, 0), unturned and moved by (0,
                // 0, 1), lands at (-3, -2, 0).
                double scene = model.Place.Translation[i];
                for (std::size_t j = 0; j < 3; ++j)
                    scene += model.Place.Turn[i][j] * (cell[j] - model.Size[j] / 2);
                // Dividing by the section's scale brings the frame's coordinates back to whole
                // cells; the tolerance allows for rounding in the placement.
                EXPECT_NEAR(w[i] / placement.Scale, scene, 1e-4) << i;
            }
        }
    }
}

TEST(VoxImport, coloursGoToExactEntriesOrTheNearestOutsideZeroAndTheHouseColours) {
    // A ramp of greys with three strong colours set into it, so that the red has one clear
    // candidate outside the barred entries.
    GamePalette palette{};
    for (std::size_t n = 0; n < palette.size(); ++n)
        palette[n] = Rgb{uint8_t(n), uint8_t(n), uint8_t(n)};
    palette[0] = Rgb{250, 0, 0};
    palette[20] = Rgb{0, 250, 0};
    palette[60] = Rgb{200, 40, 40};
    // Index 1: exact at 100; 2: red, held nearly by entry 0 only and then
    // by 60; 3: exactly house colour 20; 4: a green next to house colour 20.
    const std::array<std::array<int, 3>, 5> colours{
        {{0, 0, 0}, {100, 100, 100}, {250, 0, 0}, {0, 250, 0}, {10, 240, 10}}};
    Bytes children = model(4, 1, 1, {{0, 0, 0, 1}, {1, 0, 0, 2}, {2, 0, 0, 3}, {3, 0, 0, 4}});
    // The qualifier is needed because the local variable palette hides the function of that name.
    // Indexes from 5 up get a filler colour that no voxel uses.
    append(children, voxbytes::palette([&](int i) {
               return i < 5 ? colours[std::size_t(i)] : std::array<int, 3>{1, 2, 3};
           }));
    const VoxImportResult result =
        importVox(decode(file(150, children)), palette, VoxColours::Match);
    const Cells cells = cellsOf(projectOf(result.Contents).sections().gridOf(0));
    EXPECT_EQ(cells.at({0, 0, 0}), 100);
    EXPECT_EQ(cells.at({1, 0, 0}), 60);
    EXPECT_EQ(cells.at({2, 0, 0}), 20);
    // The exact entry is left open; what counts is that an inexact match avoids entry 0 and the
    // house colours 16 to 31.
    const int green = cells.at({3, 0, 0});
    EXPECT_TRUE(green != 0 && (green < 16 || green > 31)) << green;
    EXPECT_EQ(result.Colours.Colours, 4u);
    // The colours 1 and 3 have equal entries at 100 and 20. Entry 20 is a house colour, so an
    // exact match may go where a nearest match may not.
    EXPECT_EQ(result.Colours.Exact, 2u);
    // The exact matches differ by nothing, so the largest difference is the greater of the two for
    // the red and the green.
    const double worst = std::max(colourDifference(Rgb{250, 0, 0}, palette[60]),
                                  colourDifference(Rgb{10, 240, 10}, palette[std::size_t(green)]));
    EXPECT_DOUBLE_EQ(result.Colours.LargestDifference, worst);
    // Compares the first 39 characters and leaves the wording and figures after them open.
    EXPECT_EQ(describeColourReport(result.Colours).substr(0, 39),
              "2 of 4 colours matched exactly; the lar");
}

TEST(VoxImport, aFileComesBackVoxelForVoxelThroughAProject) {
    const VoxContents file = decode(sceneFile());
    const VoxelProject project =
        projectOf(importVox(file, templatePalette(), VoxColours::Keep).Contents);
    // Exports with the file's own palette, because the import kept the colour indexes; with
    // another palette the same indexes would stand for other colours.
    const VoxContents back =
        decode(writeVox(voxExportOf(project, voxPaletteAsProjectPalette(file)).File));
    ASSERT_EQ(back.Models.size(), file.Models.size());
    for (std::size_t n = 0; n < file.Models.size(); ++n) {
        SCOPED_TRACE(n);
        // Compared as maps, since the block lists one voxel twice and the lists themselves need
        // not be equal.
        EXPECT_EQ(cellsOf(back.Models[n]), cellsOf(file.Models[n]));
        EXPECT_EQ(back.Models[n].Size, file.Models[n].Size);
        EXPECT_EQ(back.Models[n].Place, file.Models[n].Place);
        // The name is checked against the project, not the file, because the import has shortened
        // one name and replaced another.
        EXPECT_EQ(back.Models[n].Name, project.sections().sectionName(int32_t(n)));
    }
    for (std::size_t n = 0; n < 255; ++n) {
        const VoxColour& a = (*back.Palette)[n];
        const VoxColour& b = (*file.Palette)[n];
        EXPECT_TRUE(a.R == b.R && a.G == b.G && a.B == b.B) << n;
    }
}

TEST(VoxImport, aProjectComesBackCellForCellAndColourForColour) {
    // Two sections of the import, the first changed by cubes of colours the
    // default palette holds, one of them colour 0.
    VoxelProject project =
        projectOf(importVox(decode(sceneFile()), templatePalette(), VoxColours::Keep).Contents);
    // Covers the whole bottom layer with colour 140. The next cube sets the single cell (2, 2, 2)
    // to colour 0, and the last, with a draw value of 0, erases (5, 0, 0) and (5, 0, 1).
    project.edit().addCube(Cube{0, 0, 0, 5, 3, 0, 140, 1, {}});
    project.edit().addCube(Cube{2, 2, 2, 2, 2, 2, 0, 1, {}});
    project.edit().addCube(Cube{5, 0, 0, 5, 0, 1, 0, 0, {}});
    const GamePalette palette = templatePalette();
    const VoxExportResult exported = voxExportOf(project, palette);
    // In a .vox file colour index 0 means an empty place, so the one used cell of colour 0 has to
    // leave under another index.
    EXPECT_EQ(exported.RecolouredCells, 1u);
    const VoxContents file = decode(writeVox(exported.File));
    const VoxImportResult back = importVox(file, palette, VoxColours::Match);
    EXPECT_EQ(back.Colours.Exact, back.Colours.Colours);
    const VoxelProject again = projectOf(back.Contents);
    ASSERT_EQ(again.sections().sectionCount(), project.sections().sectionCount());
    for (int n = 0; n < project.sections().sectionCount(); ++n) {
        SCOPED_TRACE(n);
        Cells before = cellsOf(project.sections().gridOf(n));
        const Cells after = cellsOf(again.sections().gridOf(n));
        // Equal sizes together with the lookup of each earlier cell below prove that both grids
        // use the same cells; at() throws if one is missing.
        ASSERT_EQ(after.size(), before.size());
        for (const auto& [cell, colour] : before) {
            // A cell of colour 0 is expected at the entry the matcher picks for the colour of
            // entry 0; other cells keep their colour.
            const int expected =
                colour == 0 ? ColourMatcher(palette).choose(palette[0]).Index : colour;
            // Compares the colours and not the indexes, because a palette can hold one colour at
            // two entries and matching may return either.
            EXPECT_EQ(palette[std::size_t(after.at(cell))], palette[std::size_t(expected)]);
        }
        EXPECT_EQ(again.sections().sectionName(n), project.sections().sectionName(n));
    }
}

TEST(VoxImport, refusesAModelOfTooManyCubesNamingIt) {
    // A checkerboard needs a cube per voxel.
    std::vector<Voxel> board;
    // Keeps the 32 places of an 8 x 8 board where x + y is even. No two of them share a side, so
    // no box can cover two without covering an empty cell as well.
    for (uint8_t x = 0; x < 8; ++x)
        for (uint8_t y = 0; y < 8; ++y)
            if ((x + y) % 2 == 0)
                board.push_back({x, y, 0, uint8_t(1 + (x + y) % 5)});
    Bytes children = model(8, 8, 1, board);
    append(children, transform(0, {{"_name", "board"}}, 1, -1, {}));
    append(children, shape(1, 0));
    try {
        // The last argument lowers the cube limit to 10, far below the 32 needed, so a small board
        // is enough to be refused.
        importVox(decode(file(150, children)), templatePalette(), VoxColours::Keep,
                  VoxSceneImport::Sections, 10);
        // FAIL returns from the test rather than throwing, so the handler below cannot swallow it.
        FAIL() << "imported";
    } catch (const ImportRefused& refused) {
        EXPECT_NE(std::string(refused.what()).find("\"board\" would need more than 10 cubes"),
                  std::string::npos)
            << refused.what();
    }
}

// The scene coordinates of every used cell of each section, as the frame
// places them.
std::vector<Cells> placedCells(const VoxelProject& project) {
    std::vector<PlacedSection> placed;
    placeProjectSections(project, placed);
    std::vector<Cells> scenes;
    for (std::size_t n = 0; n < placed.size(); ++n) {
        const SectionPlacement placement = placementOf(placed[n]);
        Cells scene;
        for (const auto& [cell, colour] : cellsOf(project.sections().gridOf(int(n)))) {
            const std::array<double, 3> w = placement.place(cell[0], cell[1], cell[2]);
            // Rounds to the nearest cell; a plain conversion to int would turn a computed 2.9999
            // into 2.
            scene[{int(std::lround(w[0] / placement.Scale)), int(std::lround(w[1] / placement.Scale)),
                   int(std::lround(w[2] / placement.Scale))}] = colour;
        }
        scenes.push_back(scene);
    }
    return scenes;
}

TEST(VoxImport, everyPlacementOfAModelIsASectionAtItsPlace) {
    const VoxImportResult result =
        importVox(decode(armsScene()), templatePalette(), VoxColours::Keep);
    EXPECT_EQ(result.Models, 2u);
    EXPECT_EQ(result.Placements, 4u);
    EXPECT_EQ(describeVoxImport(result), "Imported 2 models in 4 placements.");
    const VoxelProject project = projectOf(result.Contents);
    ASSERT_EQ(project.sections().sectionCount(), 4);
    const char* names[] = {"arm", "arm 2", "arm 3", "dot"};
    // The first placement keeps the model's name and the later ones are numbered from 2.
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(project.sections().sectionName(n), names[n]);
    // By hand: the arm's cells stand at (cell - (1, 1, 0)), turned and moved.
    const std::vector<Cells> expected{
        {{{-1, -1, 0}, 5}, {{1, 0, 0}, 6}},
        {{{1, 4, 0}, 5}, {{0, 6, 0}, 6}}, // (x, y) turned to (-y, x), then 5 up y
        {{{1, 0, 0}, 5}, {{3, 1, 0}, 6}},
        {{{10, 0, 0}, 7}},
    };
    // Traced for the second arm: its cell (0, 0, 0) is (-1, -1) from the middle, turns to (1, -1)
    // and moves to (1, 4).
    EXPECT_EQ(placedCells(project), expected);
}

TEST(VoxImport, aFlattenedSceneIsOneSectionWithLaterPlacementsOverEarlierOnes) {
    const VoxImportResult result = importVox(decode(armsScene()), templatePalette(),
                                             VoxColours::Keep, VoxSceneImport::Flatten);
    EXPECT_EQ(describeVoxImport(result),
              "Imported 2 models in 4 placements, flattened into one section.");
    const VoxelProject project = projectOf(result.Contents);
    ASSERT_EQ(project.sections().sectionCount(), 1);
    EXPECT_EQ(project.sections().sectionName(0), "Scene");
    // Every placed box: x -1..10, y -1..6, z 0.
    const VoxelSection& grid = project.sections().gridOf(0);
    // Both ends count: 10 - (-1) + 1 = 12 cells along x and 6 - (-1) + 1 = 8 along y.
    EXPECT_EQ((std::array<int, 3>{grid.gridX(), grid.gridY(), grid.gridZ()}),
              (std::array<int, 3>{12, 8, 1}));
    // The third arm's 5 lands on the first arm's 6 at (1, 0, 0) and wins.
    const Cells expected{{{-1, -1, 0}, 5}, {{1, 0, 0}, 5}, {{1, 4, 0}, 5},
                         {{0, 6, 0}, 6},   {{3, 1, 0}, 6}, {{10, 0, 0}, 7}};
    // Three arms of two voxels and one dot make seven voxels, but six cells remain because two
    // fall on one place. Comparing scene coordinates also shows that the merged section stands
    // where the scene had its parts.
    EXPECT_EQ(placedCells(project), std::vector<Cells>{expected});
}

TEST(VoxImport, moreThan64PlacementsAreRefusedAsSectionsAndTakenFlattened) {
    // One placement more than a project has room for as sections.
    const VoxContents many = decode(postsInARow(65, 2));
    try {
        importVox(many, templatePalette(), VoxColours::Keep);
        FAIL() << "imported";
    } catch (const VoxTooManyPlacements& refused) {
        EXPECT_STREQ(refused.what(),
                     "The scene places 1 model 65 times; a project holds at most 64 sections. "
                     "Import it with \"Flatten the scene\" to merge every placement into one "
                     "section. Nothing was imported.");
    }
    const VoxelProject flat = projectOf(
        importVox(many, templatePalette(), VoxColours::Keep, VoxSceneImport::Flatten).Contents);
    // Posts 2 cells apart stand at x = 0, 2, up to 128, which makes a grid 129 wide with 65 used
    // cells.
    EXPECT_EQ(flat.sections().gridOf(0).gridX(), 129);
    EXPECT_EQ(cellsOf(flat.sections().gridOf(0)).size(), 65u);

    // 64 are sections, the later ones numbered.
    const VoxelProject sections = projectOf(
        importVox(decode(postsInARow(64, 2)), templatePalette(), VoxColours::Keep).Contents);
    ASSERT_EQ(sections.sections().sectionCount(), 64);
    EXPECT_EQ(sections.sections().sectionName(1), "post 2");
    EXPECT_EQ(sections.sections().sectionName(63), "post 64");
}

TEST(VoxImport, aFlattenedSceneWiderThan255CellsIsRefused) {
    const VoxContents wide = decode(postsInARow(2, 255)); // x 0 and 255: 256 cells
    try {
        importVox(wide, templatePalette(), VoxColours::Keep, VoxSceneImport::Flatten);
        FAIL() << "imported";
    } catch (const ImportRefused& refused) {
        EXPECT_STREQ(refused.what(), "The scene spans 256 x 1 x 1 cells; one section holds at "
                                     "most 255 on each axis. Nothing was imported.");
    }
    // One cell closer, the posts stand at 0 and 254 and span 255 cells, the widest that one
    // section holds.
    EXPECT_NO_THROW(importVox(decode(postsInARow(2, 254)), templatePalette(), VoxColours::Keep,
                              VoxSceneImport::Flatten));
}

} // namespace
