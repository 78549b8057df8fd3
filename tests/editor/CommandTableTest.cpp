// The command table: every command's enabled, shown and checked rules over
// the editor's states, as one table of cases, and the table's own shape.

#include "CommandTable.h"
#include "FakeDialogs.h"
#include "ImportFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

const TCube kRed{0, 0, 0, 5, 5, 5, 40, 1, {}};
const TCube kBlue{3, 3, 3, 8, 8, 8, 50, 1, {}};
const TCube kHole{4, 4, 4, 4, 4, 4, 0, 0, {}};

using Ids = std::set<std::string>;

Ids operator+(Ids a, const Ids& b) {
    a.insert(b.begin(), b.end());
    return a;
}
Ids operator-(Ids a, const Ids& b) {
    for (const std::string& id : b)
        a.erase(id);
    return a;
}

// Disabled while nothing is editable.
const Ids kEditing{"Save1",        "SaveAs1",       "SpeedButton1",  "SpeedButton14",
                   "btn3DRotateX", "btn3DRotateX2", "btn3DRotateY2", "btn3DRotateY",
                   "SpeedButton2", "SpeedButton3",  "SpeedButton4",  "SpeedButton5",
                   "Fit1"};
// Disabled without a box, a selected cube or a step.
const Ids kCubeCommands{"CreateCube1",    "CreateCube2", "EditCube2",   "DeleteCube1",
                        "DuplicateCube1", "MirrorCopy1", "MoveCubeUp1", "MoveCubeDown1",
                        "Undo1",          "Redo1",       "PickCube1",   "GoToCube1"};
// The Sections menu: disabled while nothing is editable; these also while
// the project has one section.
const Ids kSections{"NewSection1",      "DuplicateSection1", "DeleteSection1",
                    "RenameSection1",   "ResizeSection1",    "MoveSectionUp1",
                    "MoveSectionDown1", "PreviousSection1",  "NextSection1"};
const Ids kOneSection{"DeleteSection1", "MoveSectionUp1", "MoveSectionDown1", "PreviousSection1",
                      "NextSection1"};
// Shown for an imported project only.
const Ids kImportOnly{"ImportedNormals1"};
// Checked in every state below but the last.
const Ids kDefaultLook{"Holefix1", "DefaultPalette1", "LightingOff1", "RemapOff1"};
// Hidden while no game palette is loaded.
const Ids kNoGamePalette{"GamePalette1"};
// Edit Mode with a cube selected, no step to undo.
const Ids kEditModeDisabled{"CreateCube1", "CreateCube2", "Undo1", "Redo1"};

struct StateCase {
    const char* name;
    std::function<void(EditorFixture&)> reach;
    Ids disabled;
    Ids hidden;
    Ids checked;
    Ids disabledMenus;
};

void drawBox(EditorFixture& f) {
    f.newVoxel();
    dragCells(f.core, 2, 1, 1, 3, 4);
}

void openThreeInEditMode(EditorFixture& f) {
    ASSERT_TRUE(f.openCubes({kRed, kBlue, kHole}));
    f.core.enterEditMode();
}

// A project of three sections, each with a cube, section current current.
void openThreeSections(EditorFixture& f, int32_t current) {
    VoxelProject project =
        VoxelProject::fromProjectBytes(writeProjectFile(TSVXL{{kRed}}, 10, 10, 10), "three.svxl");
    project.newSection("two", 9, 9, 9);
    project.addCube(kBlue);
    project.newSection("three", 8, 8, 8);
    project.addCube(kHole);
    project.selectSection(current);
    ASSERT_TRUE(f.core.openProjectBytes(f.path("three.svxl"), project.projectBytes()));
}

std::vector<uint8_t> gamePalette() {
    std::vector<uint8_t> bytes(kGamePaletteFileSize, 7);
    return bytes;
}

const StateCase kStates[] = {
    {"start-up",
     [](EditorFixture&) {},
     kEditing + kCubeCommands + kSections,
     Ids{"EditCube1", "SpeedButton6"} + kImportOnly + kNoGamePalette,
     Ids{"SpeedButton2", "SpeedButton4"} + kDefaultLook,
     {"Export1"}},
    {"new, Cube Mode",
     [](EditorFixture& f) { f.newVoxel(); },
     kCubeCommands + kOneSection,
     Ids{"EditCube1", "SpeedButton6"} + kImportOnly + kNoGamePalette,
     Ids{"SpeedButton2", "SpeedButton4"} + kDefaultLook,
     {}},
    {"a box drawn",
     drawBox,
     kCubeCommands - Ids{"CreateCube1", "CreateCube2"} + kOneSection,
     Ids{"EditCube1", "SpeedButton6"} + kImportOnly + kNoGamePalette,
     Ids{"SpeedButton2", "SpeedButton4"} + kDefaultLook,
     {}},
    {"an erase cube created",
     [](EditorFixture& f) {
         drawBox(f);
         f.core.setDrawing(false);
         f.core.createCubeFromBox();
     },
     kCubeCommands - Ids{"Undo1", "GoToCube1"} + kOneSection,
     Ids{"EditCube1", "SpeedButton6"} + kImportOnly + kNoGamePalette,
     Ids{"SpeedButton2", "SpeedButton5"} + kDefaultLook,
     {}},
    {"the cube undone",
     [](EditorFixture& f) {
         drawBox(f);
         f.core.createCubeFromBox();
         f.core.undo();
     },
     kCubeCommands - Ids{"Redo1"} + kOneSection,
     Ids{"EditCube1", "SpeedButton6"} + kImportOnly + kNoGamePalette,
     Ids{"SpeedButton2", "SpeedButton4"} + kDefaultLook,
     {}},
    {"Edit Mode, first of three",
     openThreeInEditMode,
     kEditModeDisabled + Ids{"MoveCubeUp1"} + kOneSection,
     Ids{"CreateCube1"} + kImportOnly + kNoGamePalette,
     Ids{"SpeedButton3", "SpeedButton4"} + kDefaultLook,
     {}},
    {"Edit Mode, the middle one",
     [](EditorFixture& f) {
         openThreeInEditMode(f);
         f.core.selectCube(1);
     },
     kEditModeDisabled + kOneSection,
     Ids{"CreateCube1"} + kImportOnly + kNoGamePalette,
     Ids{"SpeedButton3", "SpeedButton4"} + kDefaultLook,
     {}},
    {"Edit Mode, the last one erases",
     [](EditorFixture& f) {
         openThreeInEditMode(f);
         f.core.selectCube(2);
     },
     kEditModeDisabled + Ids{"MoveCubeDown1"} + kOneSection,
     Ids{"CreateCube1"} + kImportOnly + kNoGamePalette,
     Ids{"SpeedButton3", "SpeedButton5"} + kDefaultLook,
     {}},
    {"imported, Cube Mode",
     [](EditorFixture& f) {
         const std::vector<uint32_t> cells(4 * 4 * 4, 0x10000 | 40 << 8);
         writeBytes(f.path("one.vxl"),
                    importfixtures::vxlBytes({importfixtures::sectionOf("ONE", 4, 4, 4, cells)}));
         ASSERT_TRUE(f.core.importVxlFile(f.path("one.vxl")));
     },
     kCubeCommands - Ids{"GoToCube1"} + kOneSection,
     Ids{"EditCube1", "SpeedButton6"} + kNoGamePalette,
     Ids{"SpeedButton2", "SpeedButton4", "ImportedNormals1"} + kDefaultLook,
     {}},
    {"the look changed, rotating down and left",
     [](EditorFixture& f) {
         f.newVoxel();
         f.core.setComputeNormals(true);
         f.core.setLighting(PreviewLighting::TiberianSun);
         const std::string file = f.path("game.pal");
         writeBytes(file, gamePalette());
         ASSERT_TRUE(f.core.loadGamePaletteFile(file));
         f.core.preview().toggleHoleFix();
         f.core.preview().toggleCentreOnModel();
         f.core.preview().toggleShowAllSections();
         f.core.preview().rotateDown();
         f.core.preview().rotateLeft();
         f.core.preview().setRemapColour(RemapColour::Teal);
     },
     kCubeCommands + kOneSection,
     Ids{"EditCube1", "SpeedButton6"} + kImportOnly,
     {"SpeedButton2", "SpeedButton4", "ComputeNormals1", "LightingTS1", "CentreOnModel1",
      "ShowAllSections1", "btn3DRotateX", "btn3DRotateY2", "GamePalette1", "RemapTeal1"},
     {}},
    {"three sections, the middle current",
     [](EditorFixture& f) { openThreeSections(f, 1); },
     kCubeCommands - Ids{"GoToCube1"},
     Ids{"EditCube1", "SpeedButton6"} + kImportOnly + kNoGamePalette,
     Ids{"SpeedButton2", "SpeedButton4"} + kDefaultLook,
     {}},
    {"three sections, the first current",
     [](EditorFixture& f) { openThreeSections(f, 0); },
     kCubeCommands - Ids{"GoToCube1"} + Ids{"MoveSectionUp1", "PreviousSection1"},
     Ids{"EditCube1", "SpeedButton6"} + kImportOnly + kNoGamePalette,
     Ids{"SpeedButton2", "SpeedButton4"} + kDefaultLook,
     {}},
    {"three sections, the last current",
     [](EditorFixture& f) { openThreeSections(f, 2); },
     kCubeCommands - Ids{"GoToCube1"} + Ids{"MoveSectionDown1", "NextSection1"},
     Ids{"EditCube1", "SpeedButton6"} + kImportOnly + kNoGamePalette,
     Ids{"SpeedButton2", "SpeedButton4"} + kDefaultLook,
     {}},
};

TEST(CommandTable, everyRuleOverTheEditorsStates) {
    for (const StateCase& state : kStates) {
        SCOPED_TRACE(state.name);
        for (const Ids* ids : {&state.disabled, &state.hidden, &state.checked})
            for (const std::string& id : *ids)
                ASSERT_GE(commandIndex(id), 0) << id;
        EditorFixture f;
        state.reach(f);
        const ControlState c = f.core.controls();
        ASSERT_EQ(c.Commands.size(), commandTable().size());
        for (const CommandEntry& entry : commandTable()) {
            const ActionState& s = c.command(entry.Id);
            EXPECT_EQ(s.Enabled, !state.disabled.contains(entry.Id)) << entry.Id;
            EXPECT_EQ(s.Visible, !state.hidden.contains(entry.Id)) << entry.Id;
            EXPECT_EQ(s.Checked, state.checked.contains(entry.Id)) << entry.Id;
        }
        ASSERT_EQ(c.Menus.size(), menuTable().size());
        for (const MenuEntry& entry : menuTable()) {
            EXPECT_EQ(c.menu(entry.Id).Enabled, !state.disabledMenus.contains(entry.Id))
                << entry.Id;
            // "Views" is hidden for the whole run.
            EXPECT_EQ(c.menu(entry.Id).Visible, std::string(entry.Id) != "Views1") << entry.Id;
        }
        f.core.setComputeNormals(false); // the stored setting as the other tests expect it
    }
}

TEST(CommandTable, namesAreUniqueAndEveryPlaceExists) {
    std::set<std::string> names;
    for (const MenuEntry& menu : menuTable()) {
        EXPECT_TRUE(names.insert(menu.Id).second) << menu.Id;
        if (!menu.Popup && *menu.Parent != '\0') {
            EXPECT_GE(menuIndex(menu.Parent), 0) << menu.Id;
        }
    }
    for (const CommandEntry& entry : commandTable()) {
        EXPECT_TRUE(names.insert(entry.Id).second) << entry.Id;
        EXPECT_NE(entry.Run, nullptr) << entry.Id;
        if (entry.Place == CommandPlace::Menu) {
            EXPECT_GE(menuIndex(entry.Menu), 0) << entry.Id;
        }
        if (entry.Place == CommandPlace::Key) {
            EXPECT_STRNE(entry.Keys, "") << entry.Id;
        }
    }
    EXPECT_EQ(commandIndex("NoSuchCommand"), -1);
}

} // namespace

namespace {

TEST(CommandTable, previewControlsAreDerivedWithTheOthers) {
    EditorFixture f;
    ControlState c = f.core.controls();
    EXPECT_EQ(c.SpeedButton1Caption, "R");
    EXPECT_FALSE(c.Panel6Visible);
    EXPECT_EQ(c.spin3DjmpText, "10");
    EXPECT_EQ(c.View0Caption, "2x");

    f.newVoxel();
    TPreviewControls& preview = f.core.preview();
    preview.toggleRotateMode(); // single steps
    preview.toggleMagnifierPanel();
    preview.setStepText("7x");
    c = f.core.controls();
    EXPECT_EQ(c.SpeedButton1Caption, "N");
    EXPECT_TRUE(c.Panel6Visible);
    EXPECT_EQ(c.spin3DjmpText, "7x");
    EXPECT_EQ(c.spin3DjmpValue, 1); // not a whole number
    preview.setMagnification(3);
    c = f.core.controls();
    EXPECT_EQ(c.View0Caption, "3x");
    EXPECT_FALSE(c.Panel6Visible);
}

TEST(CommandTable, everyNewPictureOfThePreviewAsksForItsRepaint) {
    EditorFixture f;
    f.newVoxel();
    const uint64_t asked = f.core.repaints().Preview;
    const uint64_t pictures = f.core.preview().repaintCount();
    f.core.preview().showBack();
    f.core.preview().toggleMagnifierPanel(); // no new picture
    EXPECT_EQ(f.core.preview().repaintCount(), pictures + 1);
    EXPECT_EQ(f.core.repaints().Preview, asked + 1);
}

} // namespace
