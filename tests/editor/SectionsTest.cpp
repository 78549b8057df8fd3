// Projects of several sections: the section commands and their undo, the
// refusals, and the sections' place in the project file (the extension of
// version 2) with 1 and 64 sections and damaged.

#include "BuildGrid.h"
#include "ProjectFile.h"
#include "SectionsExtension.h"
#include "VoxelProject.h"

#include <Errors.h>
#include <VoxelSection.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Both corners belong to the cube: one that ends at 9 needs a grid of at least 10 on that axis.
Cube cube(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2, uint8_t colour) {
    Cube c;
    c.X1 = x1, c.Y1 = y1, c.Z1 = z1, c.X2 = x2, c.Y2 = y2, c.Z2 = z2;
    c.Colour = colour;
    c.Draw = 1;
    return c;
}

// Built through the file writer and reader, so it starts as a project opened from a file without
// sections. The second cube reaches z 9, the last layer of the 10 high grid, which the refusal of
// a 10 x 10 x 9 resize relies on.
VoxelProject plainProject() {
    CubeList cubes;
    cubes.Cubes = {cube(0, 0, 0, 3, 3, 3, 20), cube(2, 2, 2, 8, 5, 9, 40)};
    return projectFromBytes(writeProjectFile(cubes, 10, 10, 10), "body.svxl");
}

// Everything a section command or its undo can change.
struct State {
    std::vector<std::string> names;
    std::vector<std::array<int, 3>> sizes;
    std::vector<CubeList> cubes;
    int32_t current = 0;
    friend bool operator==(const State&, const State&) = default;
};

State stateOf(const VoxelProject& project) {
    State state;
    for (int32_t n = 0; n < project.sections().sectionCount(); ++n) {
        const VoxelSection& grid = project.sections().gridOf(n);
        state.names.push_back(project.sections().sectionName(n));
        // Sizes are read from the grid and not worked out from the cubes, so a resize shows even
        // when no cube changes.
        state.sizes.push_back({grid.Tailer.XSize, grid.Tailer.YSize, grid.Tailer.ZSize});
        state.cubes.push_back(project.sections().cubesOf(n));
    }
    state.current = project.sections().currentSection();
    return state;
}

// Every grid equals a full build of its list.
void expectBuilt(const VoxelProject& project) {
    for (int32_t n = 0; n < project.sections().sectionCount(); ++n) {
        const VoxelSection& grid = project.sections().gridOf(n);
        VoxelSection fresh;
        // The fresh grid needs its size before buildGrid can fill it.
        fresh.resizeCells(grid.Tailer.XSize, grid.Tailer.YSize, grid.Tailer.ZSize);
        buildGrid(project.sections().cubesOf(n), fresh);
        EXPECT_EQ(grid.Data, fresh.Data) << "section " << n;
    }
}

// A project of three sections: "body" (the template's), "left leg" with a
// cube of its own, "turret".
VoxelProject threeSections() {
    VoxelProject project = plainProject();
    project.sections().renameSection(0, "body");
    project.sections().newSection("left leg", 6, 4, 12);
    // addCube works on the current section, and newSection has just made "left leg" current.
    // Moving this line would put the cube in another section.
    project.edit().addCube(cube(1, 1, 0, 4, 2, 11, 90));
    project.sections().newSection("turret", 8, 8, 5);
    project.sections().selectSection(0);
    // Drops the steps made while building, so a test that undoes one command can expect the
    // history to be empty afterwards.
    project.clearHistory();
    return project;
}

TEST(Sections, aPlainProjectIsOneSectionAndSavesAsBefore) {
    VoxelProject project = plainProject();
    EXPECT_EQ(project.sections().sectionCount(), 1);
    EXPECT_EQ(project.sections().currentSection(), 0);
    // Two cubes of 28 bytes and 7 more make 63, so nothing is appended for a project of one
    // unnamed section.
    EXPECT_EQ(projectBytes(project).size(), 7u + 28u * 2u);
}

TEST(Sections, eachCommandIsOneUndoStepAndTheGridsFollow) {
    struct Case {
        const char* name;
        std::function<void(VoxelProject&)> run;
        std::function<void(const State&)> check; // the state after it
        int32_t current = 0;                     // the current section before it
    };
    const std::vector<Case> cases = {
        {"new", [](VoxelProject& p) { p.sections().newSection("arm R", 5, 7, 9); },
         [](const State& s) {
             EXPECT_EQ(s.names.back(), "arm R");
             EXPECT_EQ(s.sizes.back(), (std::array<int, 3>{5, 7, 9}));
             // A new section goes to the end and becomes current: index 3 after the three there
             // were.
             EXPECT_EQ(s.current, 3);
         }},
        {"duplicate", [](VoxelProject& p) { p.sections().duplicateSection(1, "right leg"); },
         [](const State& s) {
             EXPECT_EQ(s.names,
                       (std::vector<std::string>{"body", "left leg", "right leg", "turret"}));
             EXPECT_EQ(s.cubes[2], s.cubes[1]);
             // The copy stands right behind its original and becomes current, which pushes
             // "turret" to index 3.
             EXPECT_EQ(s.current, 2);
         }},
        {"delete", [](VoxelProject& p) { p.sections().deleteSection(1); },
         [](const State& s) {
             EXPECT_EQ(s.names, (std::vector<std::string>{"body", "turret"}));
             // The current section 0 stands before the deleted one, so its index stays as it is.
             EXPECT_EQ(s.current, 0);
         }},
        {"delete the current last", [](VoxelProject& p) { p.sections().deleteSection(2); },
         [](const State& s) { EXPECT_EQ(s.current, 1); }, 2},
        {"rename", [](VoxelProject& p) { p.sections().renameSection(2, "TURRET 15 CHAR"); },
         [](const State& s) { EXPECT_EQ(s.names[2], "TURRET 15 CHAR"); }},
        {"move down", [](VoxelProject& p) { p.sections().moveSection(0, +1); },
         [](const State& s) {
             EXPECT_EQ(s.names, (std::vector<std::string>{"left leg", "body", "turret"}));
             EXPECT_EQ(s.current, 1); // the current section moved with it
         }},
        {"move up", [](VoxelProject& p) { p.sections().moveSection(2, -1); },
         [](const State& s) {
             EXPECT_EQ(s.names, (std::vector<std::string>{"body", "turret", "left leg"}));
         }},
        {"resize", [](VoxelProject& p) { p.sections().resizeSection(1, 5, 3, 12); },
         [](const State& s) {
             // From 6 x 4 x 12 down to the smallest grid that still holds the cube of "left leg",
             // whose far corner is (4, 2, 11).
             EXPECT_EQ(s.sizes[1], (std::array<int, 3>{5, 3, 12}));
             EXPECT_EQ(s.cubes[1].Cubes.size(), 1u);
         }},
        {"a cube in the current section",
         [](VoxelProject& p) { p.edit().addCube(cube(0, 0, 0, 7, 7, 0, 12)); },
         [](const State& s) {
             // "turret" had no cube before, so one here and still one in "left leg" show that the
             // edit reached just the current section.
             EXPECT_EQ(s.cubes[2].Cubes.size(), 1u);
             EXPECT_EQ(s.cubes[1].Cubes.size(), 1u);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoxelProject project = threeSections();
        // Selecting is not an undo step of its own; otherwise canUndo would still be true after
        // the single undo below.
        project.sections().selectSection(c.current);
        const State before = stateOf(project);
        c.run(project);
        const State after = stateOf(project);
        c.check(after);
        expectBuilt(project);
        ASSERT_TRUE(project.undo());
        EXPECT_FALSE(project.history().canUndo()); // one step
        EXPECT_EQ(stateOf(project), before);
        expectBuilt(project);
        ASSERT_TRUE(project.redo());
        // Redo must give the same state as the first run, with the grids rebuilt to match.
        EXPECT_EQ(stateOf(project), after);
        expectBuilt(project);
    }
}

TEST(Sections, undoOfACubeChangeShowsTheSectionItChanges) {
    VoxelProject project = threeSections();
    project.sections().selectSection(2);
    project.edit().addCube(cube(0, 0, 0, 7, 7, 0, 12));
    project.sections().selectSection(0);
    ASSERT_TRUE(project.undo());
    // Section 0 was selected after the cube was added, so undo has to switch back to section 2.
    // Without that, the user would see no change.
    EXPECT_EQ(project.sections().currentSection(), 2);
    // cubes() gives the list of the current section, so this check depends on the switch above.
    EXPECT_TRUE(project.cubes().Cubes.empty());
    ASSERT_TRUE(project.redo());
    EXPECT_EQ(project.cubes().Cubes.size(), 1u);
}

TEST(Sections, refusalsNameTheirCauseAndChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(VoxelProject&)> run;
        const char* message;
    };
    // Messages count from 1 while indexes count from 0: "turret" is index 2 but "Section 3", and
    // the cube that is cut is index 1 but "Cube 2". The limits are tried one step outside: a name
    // of 16 characters, and sizes of 0 and 256.
    const std::vector<Case> cases = {
        {"the last section",
         [](VoxelProject& p) {
             p.sections().deleteSection(2);
             p.sections().deleteSection(1);
             // The two deletions before it are allowed and leave undo steps. They are cleared so
             // that the check after the loop sees just what the refused one did.
             p.clearHistory();
             p.sections().deleteSection(0);
         },
         "\"body\" is the only section"},
        {"a name too long",
         [](VoxelProject& p) { p.sections().newSection("sixteen chars!!!", 4, 4, 4); },
         "at most 15 characters"},
        {"an empty name", [](VoxelProject& p) { p.sections().renameSection(1, ""); },
         "cannot be empty"},
        {"a name taken", [](VoxelProject& p) { p.sections().duplicateSection(0, "turret"); },
         "Section 3 is named \"turret\" already"},
        {"a size that cuts a cube",
         [](VoxelProject& p) { p.sections().resizeSection(0, 10, 10, 9); },
         "Cube 2 of section \"body\" reaches outside a 10 x 10 x 9 grid"},
        {"a size of 0", [](VoxelProject& p) { p.sections().resizeSection(2, 0, 4, 4); },
         "1 to 255 on every axis"},
        {"a size past 255", [](VoxelProject& p) { p.sections().newSection("big", 256, 4, 4); },
         "1 to 255 on every axis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoxelProject project = threeSections();
        // Caught by hand because the message has to be read as well as the type.
        try {
            c.run(project);
            ADD_FAILURE() << "not refused";
        } catch (const SectionChangeRefused& refused) {
            EXPECT_NE(std::string(refused.what()).find(c.message), std::string::npos)
                << refused.what();
        }
        // A refused command must not leave an empty step that undo would then run.
        EXPECT_FALSE(project.history().canUndo());
        expectBuilt(project);
    }
    VoxelProject project = threeSections();
    // Indexes outside the list are reported with std::out_of_range and not as a refusal with a
    // message for the user. Section 0 has no place above it, and 3 is one past the last section.
    EXPECT_THROW(project.sections().moveSection(0, -1), std::out_of_range);
    EXPECT_THROW(project.sections().selectSection(3), std::out_of_range);
}

TEST(Sections, theLimitIs64Sections) {
    VoxelProject project = plainProject();
    // Starts at 1 because the project already has a section: 63 new ones make 64. The number in
    // the name keeps the names distinct, as a taken name is refused.
    for (int n = 1; n < 64; ++n)
        project.sections().newSection("part " + std::to_string(n), 2, 2, 2);
    EXPECT_EQ(project.sections().sectionCount(), 64);
    try {
        project.sections().newSection("one more", 2, 2, 2);
        ADD_FAILURE() << "a 65th section was made";
    } catch (const SectionChangeRefused& refused) {
        EXPECT_NE(std::string(refused.what()).find("at most 64 sections"), std::string::npos);
    }
    // Duplicating adds a section too, so the same limit holds for it.
    EXPECT_THROW(project.sections().duplicateSection(3, "copy"), SectionChangeRefused);
    EXPECT_EQ(project.sections().sectionCount(), 64);
}

TEST(Sections, severalSectionsSaveAndOpenWithTheFirstOnesCubesForPlainReaders) {
    VoxelProject project = threeSections();
    // Selects a section other than the first, to show that the first one's cubes still lead the
    // file and that the selection survives the round trip.
    project.sections().selectSection(1);
    const std::vector<uint8_t> bytes = projectBytes(project);
    // A reader that stops after the sizes reads the first section's cubes.
    const std::vector<uint8_t> plain = writeProjectFile(project.sections().cubesOf(0), 10, 10, 10);
    // Has to come before the comparison, because std::equal reads as many bytes from the second
    // range as the first one holds.
    ASSERT_GT(bytes.size(), plain.size());
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), bytes.begin()));

    const VoxelProject reopened = projectFromBytes(bytes, "walker.svxl");
    EXPECT_EQ(stateOf(reopened), stateOf(project));
    expectBuilt(reopened);
    for (int32_t n = 0; n < 3; ++n) {
        // Scale and bounds are not part of State, so they are compared here.
        const SectionTailer& a = reopened.sections().gridOf(n).Tailer;
        const SectionTailer& b = project.sections().gridOf(n).Tailer;
        EXPECT_EQ(a.Scale, b.Scale);
        EXPECT_EQ(a.MinBounds[2], b.MinBounds[2]);
        EXPECT_EQ(a.MaxBounds[0], b.MaxBounds[0]);
    }
    // Writing the reopened project again gives the same bytes, so saving does not change a file
    // bit by bit over time.
    EXPECT_EQ(projectBytes(reopened), bytes);
    // Exports of both are the same file of three sections.
    VoxelProject a = projectFromBytes(bytes, "a.svxl");
    VoxelProject b = projectFromBytes(bytes, "b.svxl");
    EXPECT_EQ(exportBytes(a, Game::TiberianSun), exportBytes(b, Game::TiberianSun));
}

TEST(Sections, oneRenamedSectionAnd64SectionsKeepEverythingThroughTheFile) {
    VoxelProject one = plainProject();
    // The plain layout of 63 bytes has no room for a name, so even a single section needs the
    // extension once it is renamed.
    one.sections().renameSection(0, "only one");
    const VoxelProject oneBack = projectFromBytes(projectBytes(one), "one.svxl");
    EXPECT_EQ(stateOf(oneBack), stateOf(one));

    VoxelProject many = plainProject();
    for (int n = 1; n < 64; ++n) {
        // The sizes vary from section to section, and the cube just fits each of them: for n = 7
        // the grid is 3 x 2 x 3 and the cube ends at (2, 1, 2).
        many.sections().newSection("part " + std::to_string(n), 1 + n % 5, 2, 3 + n % 7);
        many.edit().addCube(cube(0, 0, 0, n % 5, 1, 2, uint8_t(n)));
    }
    many.sections().selectSection(40);
    const VoxelProject manyBack = projectFromBytes(projectBytes(many), "64.svxl");
    EXPECT_EQ(manyBack.sections().sectionCount(), 64);
    EXPECT_EQ(stateOf(manyBack), stateOf(many));
    expectBuilt(manyBack);
}

TEST(Sections, damagedSectionsDropWithAMessageAndTheFirstSectionsCubesOpen) {
    VoxelProject project = threeSections();
    const std::vector<uint8_t> good = projectBytes(project);
    // Where the extension starts, right after the plain part: 7 + 28 * 2 = 63. The offsets below
    // count from here, with the version at 4, the number of sections at 6 and the checksum at 12.
    const std::size_t at = 7 + 28 * project.sections().cubesOf(0).Cubes.size();
    struct Damage {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> apply;
        const char* message;
    };
    // Four of these damage the extension itself. The last one changes a size byte of the plain
    // part from 10 to 9, and the sections are dropped because they were saved for another grid.
    const std::vector<Damage> damages = {
        {"a changed byte", [](auto& b) { b[b.size() - 5] ^= 0x10; }, "does not match its checksum"},
        {"cut short", [](auto& b) { b.resize(b.size() - 40); }, "is cut short"},
        {"a newer version", [at](auto& b) { b[at + 4] = 3; }, "version 3"},
        {"65 sections", [at](auto& b) { b[at + 6] = 65; }, "names 65 sections"},
        {"another first grid", [at](auto& b) { b[at - 3] = 9; }, "not this grid"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        std::vector<uint8_t> bytes = good;
        damage.apply(bytes);
        const ProjectFileContents contents = readProject(bytes, "walker.svxl");
        EXPECT_TRUE(contents.Sections.empty());
        // The plain part stands on its own, so the cubes of the first section open whatever
        // happened to the extension.
        EXPECT_EQ(contents.Project, project.sections().cubesOf(0));
        EXPECT_NE(contents.DroppedImport.find(damage.message), std::string::npos)
            << contents.DroppedImport;
        EXPECT_NE(contents.DroppedImport.find("were dropped"), std::string::npos);
        EXPECT_NE(contents.DroppedImport.find("sections"), std::string::npos);
    }
    // A record that lies about its cubes, with its checksum made good.
    std::vector<uint8_t> lying = good;
    const std::size_t head = at + kImportHeadSize + kSectionsBodyHead;
    // Steps over the first record: four bytes of length and then the record itself. Two length
    // bytes are enough as long as that record is shorter than 65536 bytes.
    const std::size_t second = head + 4 + (lying[head] | lying[head + 1] << 8);
    // "left leg" holds one cube, so the record is far too short for the number it now announces.
    lying[second + 4 + 124] = 200; // section 2 announces 200 cubes
    const std::span<const uint8_t> records(lying.data() + at + kImportHeadSize,
                                           lying.size() - at - kImportHeadSize);
    // The checksum covers what follows the head, up to the end of the file. With the right value
    // in place the damage gets past that check, and the record's own count has to be found wrong.
    const uint32_t crc = crc32Of(records);
    // Stored lowest byte first: 0x11223344 becomes 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        lying[at + 12 + std::size_t(i)] = uint8_t(crc >> (8 * i));
    const ProjectFileContents contents = readProject(lying, "walker.svxl");
    EXPECT_TRUE(contents.Sections.empty());
    EXPECT_NE(contents.DroppedImport.find("section record 2"), std::string::npos)
        << contents.DroppedImport;
}

TEST(Sections, exportWritesEverySectionInOrderWithItsName) {
    VoxelProject project = threeSections();
    // The current section is not the first one here, so an export that started with the selection
    // would put the names out of order.
    project.sections().selectSection(2);
    project.edit().addCube(cube(1, 1, 1, 6, 6, 3, 77));
    const std::vector<uint8_t> bytes = exportBytes(project, Game::RedAlert2);
    VxlModel back;
    const VxlResult loaded = back.loadFromBytes(bytes.data(), bytes.size(), "walker.vxl");
    ASSERT_TRUE(loaded.ok()) << loaded.ErrorText;
    ASSERT_EQ(back.Sections.size(), 3u);
    const std::vector<std::string> names = {"body", "left leg", "turret"};
    for (std::size_t n = 0; n < 3; ++n) {
        EXPECT_EQ(sectionName(back.Sections[n]->Header), names[n]);
        // The exported cells must match the grids held in memory, for "turret" including the cube
        // just added.
        EXPECT_EQ(back.Sections[n]->Data, project.sections().gridOf(int32_t(n)).Data);
    }
    // The motion file: one frame, a column for each section.
    const std::vector<uint8_t> motion = motionBytes(project, "walker");
    // A head of 24 bytes, three names of 16 and three matrices of 12 floats, 48 bytes each: 24 +
    // 48 + 144 = 216. A project without imported motion still gets one frame.
    EXPECT_EQ(motion.size(), 24u + 16u * 3u + 48u * 3u);
}

} // namespace
