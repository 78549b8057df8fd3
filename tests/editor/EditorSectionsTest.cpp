// The Sections menu in the editor: each command run through its entry of the
// command table with scripted dialogs, one undo step that undo and redo take
// back and put again, the views, the box and the preview on the current
// section afterwards, switching, unsaved work across sections, and the
// import of every section of a VXL file with the motion file beside it.

#include "CommandTable.h"
#include "FakeDialogs.h"
#include "HvaFile.h"
#include "ImportFixtures.h"
#include "RunCommand.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Corners are inclusive, so this is 4 x 4 x 4 cells. The three cubes differ in colour, which lets
// a view's pixels tell which section is drawn.
const Cube kBody1{0, 0, 0, 3, 3, 3, 20, 1, {}};
const Cube kBody2{2, 2, 2, 8, 5, 9, 40, 1, {}};
// Reaches Z 11, the last layer of a section 12 deep. Any smaller depth would cut it, which the
// refused resize relies on.
const Cube kLeg{1, 1, 0, 4, 2, 11, 90, 1, {}};

// What the section commands change.
struct Shown {
    std::vector<std::string> names;
    int32_t current = 0;
    std::array<int32_t, 3> size{};
    std::vector<Cube> cubes; // the current section's
    // Defaulted, so a member added to the struct is compared without further work.
    friend bool operator==(const Shown&, const Shown&) = default;
};

// Everything is copied out of the core, so a result stays as it was while later commands change
// the project. Names are in section order, which makes a move visible too.
Shown shownBy(const EditorCore& core) {
    Shown shown;
    for (int32_t n = 0; n < core.project().sections().sectionCount(); ++n)
        shown.names.push_back(core.project().sections().sectionName(n));
    shown.current = core.project().sections().currentSection();
    shown.size = {core.project().sizeX(), core.project().sizeY(), core.project().sizeZ()};
    shown.cubes = core.cubes().Cubes;
    return shown;
}

// The editor shows the project's current section: its grid is the one the
// views are built from, each view as large as the section, the views' rays
// meeting its cells, and a repaint of the preview keeps it so.
void expectShowsCurrentSection(EditorCore& core, bool homePosition = true) {
    // Repainted first, so all checks below see the state after a refresh.
    core.refreshPreview();
    const VoxelSection* current = core.project().section();
    // The same object, not an equal one: an editor left on another section or on a stale copy
    // fails here.
    ASSERT_EQ(&core.currentSection(), current);
    const VoxelSection& s = *current;
    const int32_t sizes[3] = {s.Tailer.XSize, s.Tailer.YSize, s.Tailer.ZSize};
    for (int view = 0; view < 3; ++view) {
        const SliceView& image = *s.Views[std::size_t(view)];
        // View 0 shows Y by Z, view 1 X by Z and view 2 X by Y. For the 6 x 4 x 12 leg that is 4 x
        // 12, 6 x 12 and 6 x 4.
        const int32_t u = sizes[view == 0 ? 1 : 0], v = sizes[view == 2 ? 1 : 2];
        EXPECT_EQ(image.Width, u) << "view " << view;
        EXPECT_EQ(image.Height, v) << "view " << view;
        EXPECT_EQ(image.directionNumber() % 2, 1) << "view " << view;
    }
    // A section the editor had not shown yet is at the views' home position.
    if (homePosition) {
        for (const SliceViewport& viewport : s.Viewport) {
            EXPECT_EQ(viewport.Zoom, kDefaultViewZoom);
        }
    }
    // Looking along X from the top slice, the first cube's colour shows.
    if (!core.cubes().Cubes.empty()) {
        // One pixel is enough, as later cubes may cover part of the first. In the body, the second
        // cube starts at Y 2 and Z 2, so the first stays in sight below that.
        const Cube& first = core.cubes().Cubes.front();
        bool seen = false;
        for (const ViewPixel& pixel : s.Views[0]->Canvas)
            seen = seen || pixel.Value == first.Colour;
        EXPECT_TRUE(seen);
    }
    // Callers must be in Cube Mode with no box begun; tests that stay in Edit Mode cannot use this
    // helper.
    EXPECT_EQ(core.edit().mode(), EditorMode::Cube);
    EXPECT_FALSE(core.box().started());
}

// A project of three sections, the middle one current: "body" (10^3, two
// cubes), "left leg" (6 x 4 x 12, one cube), "turret" (8 x 8 x 5, none).
struct ThreeSections : EditorFixture {
    ThreeSections() {
        CubeList cubes;
        cubes.Cubes = {kBody1, kBody2};
        // Built outside the editor and then opened from bytes, so the editor starts with an empty
        // undo history and no unsaved work. Many tests below depend on both.
        VoxelProject project = projectFromBytes(writeProjectFile(cubes, 10, 10, 10), "walker.svxl");
        project.sections().renameSection(0, "body");
        // A new section becomes the current one, so the cube added next goes into the leg, and the
        // turret has to be left again by selecting section 1.
        project.sections().newSection("left leg", 6, 4, 12);
        project.edit().addCube(kLeg);
        project.sections().newSection("turret", 8, 8, 5);
        project.sections().selectSection(1);
        EXPECT_TRUE(core.files().openProjectBytes(path("walker.svxl"), projectBytes(project)));
    }
};

// For dialogs that ask for a name only; the zero sizes are not used by them.
SectionDialogAnswer named(const std::string& name) {
    return SectionDialogAnswer{name, 0, 0, 0};
}

TEST(EditorSections, eachCommandIsOneStepAndTheEditorFollowsTheCurrentSection) {
    // The state ThreeSections builds. Each case starts from it and must return to it on undo.
    const Shown before{{"body", "left leg", "turret"}, 1, {6, 4, 12}, {kLeg}};
    struct Case {
        const char* id;
        std::optional<SectionDialogAnswer> answer;
        // New goes to the end, while a duplicate goes right behind its original; both become
        // current. After a delete the following section takes over the index, and a moved section
        // stays current at its new place.
        Shown after;
    } const cases[] = {
        {"sections.new",
         SectionDialogAnswer{"arm", 5, 6, 7},
         {{"body", "left leg", "turret", "arm"}, 3, {5, 6, 7}, {}}},
        {"sections.duplicate",
         named("right leg"),
         {{"body", "left leg", "right leg", "turret"}, 2, {6, 4, 12}, {kLeg}}},
        {"sections.delete", std::nullopt, {{"body", "turret"}, 1, {8, 8, 5}, {}}},
        {"sections.rename", named("LEG L"), {{"body", "LEG L", "turret"}, 1, {6, 4, 12}, {kLeg}}},
        {"sections.resize",
         SectionDialogAnswer{"left leg", 7, 5, 13},
         {{"body", "left leg", "turret"}, 1, {7, 5, 13}, {kLeg}}},
        {"sections.moveUp", std::nullopt, {{"left leg", "body", "turret"}, 0, {6, 4, 12}, {kLeg}}},
        {"sections.moveDown",
         std::nullopt,
         {{"body", "turret", "left leg"}, 2, {6, 4, 12}, {kLeg}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A new editor for each case, so the history holds the steps of one command only.
        ThreeSections f;
        ASSERT_EQ(shownBy(f.core), before);
        f.core.edit().enterEditMode(); // the commands leave Edit Mode
        ASSERT_TRUE(f.core.controls().command(c.id).Enabled);
        // Delete and the two moves go through with an empty answer queued, so they do not depend
        // on one.
        f.dialogs.sectionDialogAnswers.push_back(c.answer);
        runTableCommand(f.core, c.id);
        EXPECT_TRUE(f.dialogs.messages.empty());
        EXPECT_EQ(shownBy(f.core), c.after);
        expectShowsCurrentSection(f.core);
        EXPECT_TRUE(f.core.files().hasUnsavedChanges());

        // One undo has to restore names, order, current section, size and cubes together. That
        // nothing is left to undo afterwards shows the command was a single step.
        f.core.edit().undo();
        EXPECT_EQ(shownBy(f.core), before);
        expectShowsCurrentSection(f.core);
        // Back at the opened state, the project counts as saved again.
        EXPECT_FALSE(f.core.files().hasUnsavedChanges());
        EXPECT_FALSE(f.core.project().history().canUndo());

        f.core.edit().redo();
        EXPECT_EQ(shownBy(f.core), c.after);
        expectShowsCurrentSection(f.core);
    }
}

TEST(EditorSections, aSectionAddedAfterNewHasItsViews) {
    EditorFixture f;
    // Sizes unlike those of the added section, so views left over from this one would have the
    // wrong width and height.
    f.newVoxel(12, 10, 8);
    f.dialogs.sectionDialogAnswers.push_back(SectionDialogAnswer{"arm", 5, 6, 7});
    runTableCommand(f.core, "sections.new");
    ASSERT_EQ(f.core.project().sections().sectionCount(), 2);
    expectShowsCurrentSection(f.core);
    // A cube drawn in the added section shows that its views take input as well as display.
    dragCells(f.core, 2, 0, 0, 2, 3);
    f.core.edit().createCubeFromBox();
    EXPECT_EQ(f.core.cubes().Cubes.size(), 1u);
    expectShowsCurrentSection(f.core);
    f.core.sections().selectSection(0);
    expectShowsCurrentSection(f.core);
    // The first section kept its own size while the other was current.
    EXPECT_EQ(f.core.currentSection().Tailer.XSize, 12);
}

TEST(EditorSections, theDialogsOfferTheCurrentSectionsNameAndSize) {
    ThreeSections f;
    for (const char* id :
         {"sections.new", "sections.duplicate", "sections.rename", "sections.resize"})
        runTableCommand(f.core, id); // every dialog cancelled: nothing changes
    EXPECT_FALSE(f.core.project().history().canUndo());
    // Must hold before the requests are read by index; they stand in the order of the commands
    // above.
    ASSERT_EQ(f.dialogs.sectionDialogsShown.size(), 4u);
    const SectionDialogRequest& created = f.dialogs.sectionDialogsShown[0];
    // Only the resize dialog below is told to show the current size; here the sizes are just a
    // proposal.
    EXPECT_TRUE(created.AskName && created.AskSize && !created.ShowCurrentSize);
    // Three sections exist, so the next number is proposed.
    EXPECT_EQ(created.Name, "Section 4");
    // A new section is offered the size of the current one, the 6 x 4 x 12 leg.
    EXPECT_EQ((std::array<int32_t, 3>{created.SizeX, created.SizeY, created.SizeZ}),
              (std::array<int32_t, 3>{6, 4, 12}));
    const SectionDialogRequest& copy = f.dialogs.sectionDialogsShown[1];
    EXPECT_TRUE(copy.AskName && !copy.AskSize);
    EXPECT_EQ(copy.Name, "left leg copy");
    EXPECT_EQ(f.dialogs.sectionDialogsShown[2].Name, "left leg");
    const SectionDialogRequest& resize = f.dialogs.sectionDialogsShown[3];
    EXPECT_TRUE(!resize.AskName && resize.AskSize && resize.ShowCurrentSize);
    EXPECT_EQ(resize.SizeZ, 12);
    EXPECT_EQ(resize.Title, "Resize Section");
}

TEST(EditorSections, duplicateProposesTheNameWithCopyCutToFitAndUnused) {
    // " copy" takes 5 of the 15 bytes, so "walker_turret_1" keeps its first 10, "walker_tur".
    // Where the result is in use a number follows: "left leg copy 2" is exactly 15 bytes.
    const struct {
        const char* current;
        const char* other; // another section's name
        const char* proposed;
    } cases[] = {
        {"UL", "body", "UL copy"},
        {"walker_turret_1", "body", "walker_tur copy"}, // 15 bytes, the most a name holds
        {"left leg", "left leg copy", "left leg copy 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        EditorFixture f;
        VoxelProject project =
            projectFromBytes(writeProjectFile(CubeList{{kBody1}}, 10, 10, 10), "w.svxl");
        project.sections().renameSection(0, c.current);
        project.sections().newSection(c.other, 4, 4, 4);
        // Adding the other section made it current, so the one to duplicate is selected again
        // before the project is written.
        project.sections().selectSection(0);
        ASSERT_TRUE(f.core.files().openProjectBytes(f.path("w.svxl"), projectBytes(project)));
        runTableCommand(f.core, "sections.duplicate");
        ASSERT_EQ(f.dialogs.sectionDialogsShown.size(), 1u);
        EXPECT_EQ(f.dialogs.sectionDialogsShown[0].Name, c.proposed);
        EXPECT_EQ(f.dialogs.sectionDialogsShown[0].Title, "Duplicate Section");
    }
}

TEST(EditorSections, switchingKeepsEditModeWhereTheOtherSectionHasCubes) {
    ThreeSections f; // the leg current
    f.core.edit().enterEditMode();
    // Entering Edit Mode selects the first cube, here the leg's only one.
    ASSERT_EQ(f.core.edit().selectedCube(), 0);
    f.core.sections().selectSection(0); // the body: its first cube selected
    EXPECT_EQ(f.core.edit().mode(), EditorMode::Edit);
    EXPECT_EQ(f.core.edit().selectedCube(), 0);
    const VoxelBox& box = f.core.box().box();
    // The box has to move to the body's cube. The index is 0 in both sections, so the selection
    // number alone would not show a box left on the leg.
    EXPECT_EQ((std::array{box.MinX, box.MinY, box.MinZ, box.MaxX, box.MaxY, box.MaxZ}),
              (std::array{kBody1.X1, kBody1.Y1, kBody1.Z1, kBody1.X2, kBody1.Y2, kBody1.Z2}));
    // Inclusive corners again: 3 - 0 + 1 = 4.
    EXPECT_EQ(f.core.controls().StatusPanels[0], "Width:4 Height:4 Depth:4");
    EXPECT_EQ(f.core.colours().activeColour(), kBody1.Colour);
    // Selecting a cube through the switch must not count as a change.
    EXPECT_FALSE(f.core.project().history().canUndo());
    f.core.sections().selectSection(2); // the turret has none: Cube Mode
    EXPECT_EQ(f.core.edit().mode(), EditorMode::Cube);
    EXPECT_FALSE(f.core.box().defined());
    f.core.sections().selectSection(1); // from Cube Mode it stays Cube Mode
    EXPECT_EQ(f.core.edit().mode(), EditorMode::Cube);
    // The leg has been shown before, so its views are not required to be at the home position.
    expectShowsCurrentSection(f.core, false);
}

TEST(EditorSections, refusalsAreWarningsThatChangeNothing) {
    // The leg's cube needs a depth of 12, so 11 is refused; the warning counts cubes from 1. "a
    // name far too long" has 19 bytes, over the limit of 15.
    struct Case {
        const char* name;
        const char* id;
        std::optional<SectionDialogAnswer> answer;
        const char* says; // part of the warning
    } const cases[] = {
        {"a size that cuts the leg's cube", "sections.resize",
         SectionDialogAnswer{"left leg", 6, 4, 11}, "Cube 1 of section \"left leg\""},
        {"a name in use", "sections.rename", named("turret"), "named \"turret\" already"},
        {"a new section named as another", "sections.new", SectionDialogAnswer{"body", 4, 4, 4},
         "named \"body\" already"},
        {"a name longer than 15 bytes", "sections.duplicate", named("a name far too long"), "name"},
        {"an empty name", "sections.rename", named(""), "name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThreeSections f;
        const Shown before = shownBy(f.core);
        f.dialogs.sectionDialogAnswers.push_back(c.answer);
        runTableCommand(f.core, c.id);
        ASSERT_EQ(f.dialogs.messages.size(), 1u);
        EXPECT_EQ(f.dialogs.messages[0].Icon, MessageIcon::Warning);
        // Only part of the text is compared, so the wording around it may change.
        EXPECT_NE(f.dialogs.messages[0].Text.find(c.says), std::string::npos)
            << f.dialogs.messages[0].Text;
        // A refusal has to come before the first change: no step in the history, no unsaved work,
        // and the dialog's answer thrown away.
        EXPECT_EQ(shownBy(f.core), before);
        EXPECT_FALSE(f.core.project().history().canUndo());
        EXPECT_FALSE(f.core.files().hasUnsavedChanges());
        expectShowsCurrentSection(f.core);
    }

    // The last section stays: its Delete is disabled and refused.
    EditorFixture one;
    one.newVoxel();
    EXPECT_FALSE(one.core.controls().command("sections.delete").Enabled);
    // Called directly, past the disabled entry of the command table, because the command has to
    // refuse by itself too.
    one.core.sections().deleteSection();
    ASSERT_EQ(one.dialogs.messages.size(), 1u);
    EXPECT_NE(one.dialogs.messages[0].Text.find("only section"), std::string::npos);
    EXPECT_EQ(one.core.project().sections().sectionCount(), 1);
}

TEST(EditorSections, switchingShowsTheOtherSectionWithoutAnUndoStep) {
    ThreeSections f;
    // A slice stepped in the leg's views goes back to the outermost.
    f.core.views().stepSlice(2, 3);
    runTableCommand(f.core, "sections.next");
    EXPECT_EQ(f.core.project().sections().currentSection(), 2);
    // No value means that no slice has been picked, so the view is back at the outermost one.
    EXPECT_FALSE(f.core.views().shownSlice(2).has_value());
    expectShowsCurrentSection(f.core);
    EXPECT_FALSE(f.core.controls().command("sections.next").Enabled);
    // Running the disabled command at the end of the list neither fails nor wraps round to the
    // first section.
    runTableCommand(f.core, "sections.next"); // nothing after the last
    EXPECT_EQ(f.core.project().sections().currentSection(), 2);

    f.core.views().zoomView(1, 2, 0, 0); // the turret's side view zoomed in
    // Read back from the view rather than assumed; the check below makes sure that the zoom really
    // moved, or keeping it would prove nothing.
    const int32_t zoomed = f.core.views().viewport(1).Zoom;
    ASSERT_GT(zoomed, kDefaultViewZoom);
    f.core.sections().selectSection(0);
    EXPECT_EQ(shownBy(f.core).cubes, (std::vector<Cube>{kBody1, kBody2}));
    expectShowsCurrentSection(f.core);
    f.core.sections().selectSection(2); // shown before: its zoom stays
    expectShowsCurrentSection(f.core, false);
    EXPECT_EQ(f.core.views().viewport(1).Zoom, zoomed);
    f.core.sections().selectSection(0);
    EXPECT_FALSE(f.core.controls().command("sections.previous").Enabled);
    EXPECT_FALSE(f.core.controls().command("sections.moveUp").Enabled);
    // One below the first, one past the last and one far outside: such numbers are ignored and the
    // current section stays.
    for (int32_t outside : {-1, 3, 64})
        f.core.sections().selectSection(outside);
    EXPECT_EQ(f.core.project().sections().currentSection(), 0);
    runTableCommand(f.core, "sections.previous");
    EXPECT_EQ(f.core.project().sections().currentSection(), 0);

    // Covers the whole test: stepping, zooming and switching leave neither an undo step nor
    // unsaved work.
    EXPECT_FALSE(f.core.project().history().canUndo());
    EXPECT_FALSE(f.core.files().hasUnsavedChanges());
    EXPECT_TRUE(f.dialogs.messages.empty());
    const ControlState c = f.core.controls();
    EXPECT_TRUE(c.SectionList.Visible);
    EXPECT_EQ(c.SectionList.Items, (std::vector<std::string>{"body", "left leg", "turret"}));
    EXPECT_EQ(c.SectionList.ItemIndex, 0);
}

TEST(EditorSections, cubeCommandsAndTheirUndoWorkOnTheSectionTheyChanged) {
    ThreeSections f;
    f.core.sections().selectSection(2);
    dragCells(f.core, 2, 1, 1, 3, 4);
    f.core.edit().createCubeFromBox();
    ASSERT_EQ(f.core.cubes().Cubes.size(), 1u);
    EXPECT_TRUE(f.core.files().hasUnsavedChanges());
    // Switching is not a step of its own, so the undo below meets the turret's cube although the
    // body is current.
    f.core.sections().selectSection(0);
    f.core.edit().undo(); // the turret's cube: the turret becomes current again
    // The undo has to go to the section it changes; taking a cube from the body instead would
    // damage the wrong one.
    EXPECT_EQ(f.core.project().sections().currentSection(), 2);
    EXPECT_TRUE(f.core.cubes().Cubes.empty());
    expectShowsCurrentSection(f.core);
    EXPECT_FALSE(f.core.files().hasUnsavedChanges());
}

TEST(EditorSections, unsavedWorkCountsEverySection) {
    struct Case {
        const char* name;
        // Runs on a new ThreeSections, with the leg current and nothing unsaved.
        std::function<void(ThreeSections&)> act;
        bool unsaved;
    } const cases[] = {
        {"switching", [](ThreeSections& f) { f.core.sections().selectSection(2); }, false},
        {"an export for Tiberian Sun",
         [](ThreeSections& f) {
             // A failing ASSERT leaves only this lambda, so the checks in the loop still run.
             ASSERT_TRUE(f.core.files().exportFor(Game::TiberianSun, f.path("w.vxl")));
         },
         false},
        {"a cube in another section",
         [](ThreeSections& f) {
             f.core.sections().selectSection(0);
             f.core.edit().enterEditMode();
             f.core.edit().deleteSelectedCube();
         },
         true},
        {"a rename",
         [](ThreeSections& f) {
             f.dialogs.sectionDialogAnswers.push_back(named("torso"));
             f.core.sections().selectSection(0);
             f.core.sections().renameSection();
         },
         true},
        {"a rename and its way back by hand",
         [](ThreeSections& f) {
             // Answers are used in the order they were queued: the first rename gives "torso", the
             // second "left leg" again. Two undo steps exist by then, yet nothing is unsaved, so
             // the content decides and not the number of steps.
             f.dialogs.sectionDialogAnswers.push_back(named("torso"));
             f.dialogs.sectionDialogAnswers.push_back(named("left leg"));
             f.core.sections().renameSection();
             f.core.sections().renameSection();
         },
         false},
        {"a resize",
         [](ThreeSections& f) {
             // The resize dialog does not ask for a name, so the empty one does no harm here,
             // while a rename would refuse it. Depth 12 is kept because the leg's cube needs it.
             f.dialogs.sectionDialogAnswers.push_back(SectionDialogAnswer{"", 9, 9, 12});
             f.core.sections().resizeSection();
         },
         true},
        {"the order", [](ThreeSections& f) { f.core.sections().moveSection(1); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThreeSections f;
        c.act(f);
        EXPECT_EQ(f.core.files().hasUnsavedChanges(), c.unsaved);
        if (c.unsaved) {
            // Saving makes it the saved state; the file opens as it stands.
            f.dialogs.saveAnswers.push_back(f.path("saved.svxl"));
            ASSERT_TRUE(f.core.files().saveAs());
            EXPECT_FALSE(f.core.files().hasUnsavedChanges());
            // Taken before the file is opened, as opening replaces the project. The comparison
            // includes the current section, so the file has to keep that as well.
            const Shown saved = shownBy(f.core);
            ASSERT_TRUE(f.core.files().openProject(f.path("saved.svxl")));
            EXPECT_EQ(shownBy(f.core), saved);
        }
    }
}

TEST(EditorSections, anExportWithAnEmptySectionImportsAgain) {
    ThreeSections f; // the turret has no cube
    ASSERT_TRUE(f.core.files().exportFor(Game::RedAlert2, f.path("walker.vxl")));
    std::vector<std::vector<uint32_t>> cells;
    for (int32_t n = 0; n < 3; ++n) {
        // Copied before the import below replaces the project these grids belong to.
        cells.push_back(f.core.project().sections().gridOf(n).Data);
        for (uint32_t& cell : cells.back())
            cell &= 0x1FF00;
    }
    // Picks every section in the chooser that the import shows.
    f.dialogs.sectionAnswers.push_back(kAllSections);
    ASSERT_TRUE(f.core.files().importVxl(f.path("walker.vxl")));
    EXPECT_TRUE(f.dialogs.messages.empty());
    // Asserted first, since the loop below reads the grids of three sections.
    ASSERT_EQ(shownBy(f.core).names, (std::vector<std::string>{"body", "left leg", "turret"}));
    for (int32_t n = 0; n < 3; ++n) {
        std::vector<uint32_t> imported = f.core.project().sections().gridOf(n).Data;
        for (uint32_t& cell : imported)
            cell &= 0x1FF00; // used and colour; the export wrote normals 0
        EXPECT_EQ(imported, cells[std::size_t(n)]) << n;
    }
    // The empty section must come back as a section without cubes; dropping it would also shift
    // the sections behind it.
    EXPECT_TRUE(f.core.project().sections().cubesOf(2).Cubes.empty());
}

// ---- Import of every section with the motion file ------------------------------------

std::vector<importfixtures::SectionCells> walkerSections() {
    using importfixtures::sectionOf;
    // The vectors hold one value for each cell, X times Y times Z, and must match the sizes given
    // to sectionOf below: 120, 42 and 8 cells.
    std::vector<uint32_t> body(6 * 5 * 4, 0), leg(3 * 2 * 7, 0), gun(4 * 1 * 2, 0);
    // Every third cell is used, with colours 16 to 20 in turn, so cells put in the wrong place are
    // noticed. Cell 3 gets colour 19 and normal 3.
    for (std::size_t n = 0; n < body.size(); n += 3)
        body[n] = 0x10000 | uint32_t(16 + n % 5) << 8 | uint32_t(n % 200);
    // A full section: used in bit 16, colour 90 in bits 8 to 15, normal 33 in the low byte,
    // together 0x15A21. The shifts bind more tightly than the | signs.
    for (std::size_t n = 0; n < leg.size(); ++n)
        leg[n] = 0x10000 | 90u << 8 | 33;
    // A single used cell among eight.
    gun[5] = 0x10000 | 121u << 8 | 7;
    return {sectionOf("BODY", 6, 5, 4, body), sectionOf("LEG LEFT", 3, 2, 7, leg),
            sectionOf("gun", 4, 1, 2, gun)};
}

// Three frames; section n moves by n + frame along X and turns in frame 2.
std::vector<std::vector<HvaMatrix>> walkerMotion() {
    // The outer index is the section, the inner one the frame.
    std::vector<std::vector<HvaMatrix>> motion(3);
    for (std::size_t n = 0; n < 3; ++n)
        for (int frame = 0; frame < 3; ++frame) {
            HvaMatrix m = kIdentityMatrix;
            // The fourth value of the first row is the shift along X. Section 2 in frame 1 gets 2
            // + 0.5 = 2.5, and no two sections share a shift within a frame, so mixed-up sections
            // show.
            m[3] = float(n) + 0.5f * float(frame);
            // A quarter turn about Z, written into the upper left 2 x 2 values. The commas make it
            // one statement, so all four assignments depend on the condition.
            if (frame == 2)
                m[0] = 0, m[1] = -1, m[4] = 1, m[5] = 0;
            motion[n].push_back(m);
        }
    return motion;
}

std::vector<uint8_t> walkerHva() {
    std::vector<std::array<char, kHvaNameSize>> names(3);
    // The same names in the same order as walkerSections gives them, so the motion fits the model.
    const char* texts[] = {"BODY", "LEG LEFT", "gun"};
    for (std::size_t n = 0; n < 3; ++n) {
        // Names have a fixed width. The zeros fill what the text leaves over, as the copy below
        // takes the characters without their terminator.
        names[n].fill('\0');
        std::copy(texts[n], texts[n] + std::strlen(texts[n]), names[n].begin());
    }
    return writeHva("walker", names, walkerMotion());
}

struct WalkerFiles : EditorFixture {
    // The base class is built before this member, so path can already be used here. The motion
    // file is not written by this struct: each test puts its own beside the VXL, or none.
    std::string vxl = path("walker.vxl");
    WalkerFiles() { writeBytes(vxl, importfixtures::vxlBytes(walkerSections())); }
};

TEST(EditorSections, anImportBringsEverySectionAndEveryFrameOfTheMotionFile) {
    WalkerFiles f;
    // The import is given only the VXL's path and has to find this file by its place and its
    // matching name.
    writeBytes(f.path("walker.hva"), walkerHva());
    f.dialogs.sectionAnswers.push_back(kAllSections);
    ASSERT_TRUE(f.core.files().importVxl(f.vxl));
    EXPECT_TRUE(f.dialogs.messages.empty());
    // The chooser appears once for the whole file, not once for each section.
    ASSERT_EQ(f.dialogs.sectionsShown.size(), 1u);
    EXPECT_EQ(shownBy(f.core).names, (std::vector<std::string>{"BODY", "LEG LEFT", "gun"}));
    EXPECT_EQ(f.core.project().motion().frameCount(), 3u);
    EXPECT_FALSE(f.core.files().hasUnsavedChanges());
    // Taken from the VXL's name, with the project suffix and without the folder.
    EXPECT_EQ(f.core.fileName(), "walker.svxl");
    const std::vector<importfixtures::SectionCells> sections = walkerSections();
    for (int32_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        f.core.sections().selectSection(n);
        expectShowsCurrentSection(f.core);
        const VoxelSection& grid = f.core.currentSection();
        // Must hold before the two lists are compared cell by cell. The mask 0x1FF00 keeps used
        // and colour and drops the normal: 0x15A21 becomes 0x15A00.
        ASSERT_EQ(grid.Data.size(), sections[std::size_t(n)].cells.size());
        for (std::size_t cell = 0; cell < grid.Data.size(); ++cell)
            EXPECT_EQ(grid.Data[cell] & 0x1FF00, sections[std::size_t(n)].cells[cell] & 0x1FF00);
    }
    // The motion file comes back byte for byte; every section exports.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(f.path("out"))));
    ASSERT_TRUE(f.core.files().exportMotionFile(f.path("out/walker.hva")));
    EXPECT_EQ(readBytes(f.path("out/walker.hva")), walkerHva());
    ASSERT_TRUE(f.core.files().exportFor(Game::RedAlert2, f.path("out/walker.vxl")));
    // Read back from disk with the model's own loader, which shows that the exported file can be
    // opened.
    VxlModel exported;
    ASSERT_TRUE(exported.loadFromFile(f.path("out/walker.vxl")).ok());
    EXPECT_EQ(exported.Sections.size(), 3u);
}

TEST(EditorSections, theChooserTakesOneSectionOrAllAndAMotionFileThatDoesNotFitIsLeftOut) {
    {
        // One section chosen: that section alone, without the motion file.
        WalkerFiles f;
        writeBytes(f.path("walker.hva"), walkerHva());
        // Sections are numbered from 0 in the answer, so 1 is "LEG LEFT".
        f.dialogs.sectionAnswers.push_back(1);
        ASSERT_TRUE(f.core.files().importVxl(f.vxl));
        EXPECT_EQ(shownBy(f.core).names, (std::vector<std::string>{"LEG LEFT"}));
        // The motion file covers three sections and cannot fit a project of one.
        EXPECT_EQ(f.core.project().motion().frameCount(), 0u);
        // With a single section there is nothing to choose from, so the list is hidden.
        EXPECT_FALSE(f.core.controls().SectionList.Visible);
    }
    struct Case {
        const char* name;
        std::vector<uint8_t> hva;
    } const cases[] = {
        {"cut short",
         [] {
             std::vector<uint8_t> bytes = walkerHva();
             // Shortened at the end, so the file holds less than its beginning announces.
             bytes.resize(bytes.size() - 7);
             return bytes;
         }()},
        {"of two sections",
         [] {
             // A complete motion file in itself, with one frame for each section, but for two
             // sections where the model has three.
             std::vector<std::array<char, kHvaNameSize>> names(2, std::array<char, kHvaNameSize>{});
             const std::vector<std::vector<HvaMatrix>> motion(2, {kIdentityMatrix});
             return writeHva("walker", names, motion);
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkerFiles f;
        writeBytes(f.path("walker.hva"), c.hva);
        f.dialogs.sectionAnswers.push_back(kAllSections);
        // A motion file that cannot be used does not stop the import: it succeeds with all three
        // sections, no frames and one warning that names the file.
        ASSERT_TRUE(f.core.files().importVxl(f.vxl));
        EXPECT_EQ(f.core.project().sections().sectionCount(), 3);
        EXPECT_EQ(f.core.project().motion().frameCount(), 0u);
        ASSERT_EQ(f.dialogs.messages.size(), 1u);
        EXPECT_EQ(f.dialogs.messages[0].Icon, MessageIcon::Warning);
        EXPECT_NE(f.dialogs.messages[0].Text.find("walker.hva"), std::string::npos);
        EXPECT_NE(f.dialogs.messages[0].Text.find("without its motion file"), std::string::npos);
    }
    // A dialog implementation without a chooser of its own takes all.
    struct NoChooser : EditorDialogs {
        NewVoxelDialogResult showNewVoxelDialog(int32_t, int32_t, int32_t) override { return {}; }
        std::optional<std::string> chooseOpenFile(const FileDialogRequest&) override { return {}; }
        std::optional<std::string> chooseSaveFile(const FileDialogRequest&) override { return {}; }
        std::optional<std::string> chooseExportFile(const FileDialogRequest&) override {
            return {};
        }
        MessageResult showMessageBox(const MessageBoxRequest&) override { return {}; }
    } plain;
    // The two defaults differ: choosing takes all sections, while asking for a section's name or
    // size gives no answer, as if the dialog had been cancelled.
    EXPECT_EQ(plain.chooseSection({}), std::optional<int>(kAllSections));
    EXPECT_EQ(plain.askSection({}), std::nullopt);
}

} // namespace
