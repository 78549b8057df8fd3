// The command table: every command's enabled, shown and checked rules over
// the editor's states, as one table of cases, and the table's own shape.

#include "CommandTable.h"
#include "FakeDialogs.h"
#include "ImportFixtures.h"
#include "OverlappingCubes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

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
const Ids kEditing{"file.save",          "file.saveAs",         "preview.rotateMode",
                   "preview.magnifier",  "preview.rotateDown",  "preview.rotateUp",
                   "preview.rotateLeft", "preview.rotateRight", "tools.cubeMode",
                   "tools.editMode",     "tools.draw",          "tools.erase",
                   "views.preview.fit",  "GameViewButton"};
// Disabled without a box, a selected cube or a step.
const Ids kCubeCommands = Ids{"sliceView.createCube",
                              "edit.createCube",
                              "edit.editCube",
                              "edit.deleteCube",
                              "edit.duplicateCube",
                              "edit.mirrorCopy",
                              "edit.moveCubeUp",
                              "edit.moveCubeDown",
                              "edit.undo",
                              "edit.redo",
                              "view.pickCube",
                              "edit.goToCube"} +
                          Ids{"edit.mirrorCopyAcrossX", "edit.mirrorCopyAcrossZ"};
// The Sections menu: disabled while nothing is editable; these also while
// the project has one section.
const Ids kSections{"sections.new",      "sections.duplicate", "sections.delete",
                    "sections.rename",   "sections.resize",    "sections.moveUp",
                    "sections.moveDown", "sections.previous",  "sections.next"};
const Ids kOneSection{"sections.delete", "sections.moveUp", "sections.moveDown",
                      "sections.previous", "sections.next"};
// Sections > Placement and the Motion menu: disabled while nothing is
// editable; these also while the project has one frame.
const Ids kMotion{"sections.placement",    "sections.sitOnGround",    "motion.addFrame",
                  "motion.duplicateFrame", "motion.deleteFrame",      "motion.moveFrameEarlier",
                  "motion.moveFrameLater", "motion.previousFrame",    "motion.nextFrame",
                  "motion.play",           "motion.sectionTransform", "motion.moveXUp",
                  "motion.moveXDown",      "motion.moveYUp",          "motion.moveYDown",
                  "motion.moveZUp",        "motion.moveZDown",        "motion.turnXUp",
                  "motion.turnXDown",      "motion.turnYUp",          "motion.turnYDown",
                  "motion.turnZUp",        "motion.turnZDown"};
const Ids kOneFrame{"motion.deleteFrame",   "motion.moveFrameEarlier", "motion.moveFrameLater",
                    "motion.previousFrame", "motion.nextFrame",        "motion.play"};
// Shown for an imported project only.
const Ids kImportOnly{"file.export.importedNormals"};
// Checked in every state below but the last.
const Ids kDefaultLook{"preview.holeFix", "palette.default", "preview.lightingOff",
                       "preview.remapOff"};
// Hidden while no game palette is loaded.
const Ids kNoGamePalette{"palette.game"};
// Disabled while the game view is off (Play also without a second frame).
const Ids kGameViewOff{"PlayButton", "preview.facingLeft", "preview.facingRight",
                        "preview.gameGrid"};
// Edit Mode with a cube selected, no step to undo.
const Ids kEditModeDisabled{"sliceView.createCube", "edit.createCube", "edit.undo", "edit.redo"};

struct StateCase {
    const char* name;
    std::function<void(EditorFixture&)> reach;
    Ids disabled;
    Ids hidden;
    Ids checked;
    Ids disabledMenus;
    // The game view is on: kGameViewOff is not added to disabled.
    bool gameView = false;
};

void drawBox(EditorFixture& f) {
    f.newVoxel();
    dragCells(f.core, 2, 1, 1, 3, 4);
}

void openThreeInEditMode(EditorFixture& f) {
    ASSERT_TRUE(f.openCubes({kRed, kBlue, kHole}));
    f.core.edit().enterEditMode();
}

// A project of three sections, each with a cube, section current current.
void openThreeSections(EditorFixture& f, int32_t current) {
    VoxelProject project =
        projectFromBytes(writeProjectFile(CubeList{{kRed}}, 10, 10, 10), "three.svxl");
    project.sections().newSection("two", 9, 9, 9);
    project.edit().addCube(kBlue);
    project.sections().newSection("three", 8, 8, 8);
    project.edit().addCube(kHole);
    project.sections().selectSection(current);
    ASSERT_TRUE(f.core.files().openProjectBytes(f.path("three.svxl"), projectBytes(project)));
}

// A new project with three frames, frame current current, playing or not.
void threeFrames(EditorFixture& f, int32_t current, bool play) {
    f.newVoxel();
    f.core.motion().addFrame();
    f.core.motion().addFrame();
    f.core.motion().selectFrame(current);
    if (play)
        f.core.motion().togglePlay();
}

std::vector<uint8_t> gamePalette() {
    std::vector<uint8_t> bytes(kGamePaletteFileSize, 7);
    return bytes;
}

const StateCase kStates[] = {
    {"start-up",
     [](EditorFixture&) {},
     kEditing + kCubeCommands + kSections + kMotion,
     Ids{"sliceView.editCube", "tools.deleteCube"} + kImportOnly + kNoGamePalette,
     Ids{"tools.cubeMode", "tools.draw"} + kDefaultLook,
     {"menu.export", "menu.motion.nudge"}},
    {"new, Cube Mode",
     [](EditorFixture& f) { f.newVoxel(); },
     kCubeCommands + kOneSection + kOneFrame,
     Ids{"sliceView.editCube", "tools.deleteCube"} + kImportOnly + kNoGamePalette,
     Ids{"tools.cubeMode", "tools.draw"} + kDefaultLook,
     {}},
    {"a box drawn",
     drawBox,
     kCubeCommands - Ids{"sliceView.createCube", "edit.createCube"} + kOneSection + kOneFrame,
     Ids{"sliceView.editCube", "tools.deleteCube"} + kImportOnly + kNoGamePalette,
     Ids{"tools.cubeMode", "tools.draw"} + kDefaultLook,
     {}},
    {"an erase cube created",
     [](EditorFixture& f) {
         drawBox(f);
         f.core.edit().setDrawing(false);
         f.core.edit().createCubeFromBox();
     },
     kCubeCommands - Ids{"edit.undo", "edit.goToCube"} + kOneSection + kOneFrame,
     Ids{"sliceView.editCube", "tools.deleteCube"} + kImportOnly + kNoGamePalette,
     Ids{"tools.cubeMode", "tools.erase"} + kDefaultLook,
     {}},
    {"the cube undone",
     [](EditorFixture& f) {
         drawBox(f);
         f.core.edit().createCubeFromBox();
         f.core.edit().undo();
     },
     kCubeCommands - Ids{"edit.redo"} + kOneSection + kOneFrame,
     Ids{"sliceView.editCube", "tools.deleteCube"} + kImportOnly + kNoGamePalette,
     Ids{"tools.cubeMode", "tools.draw"} + kDefaultLook,
     {}},
    {"Edit Mode, first of three",
     openThreeInEditMode,
     kEditModeDisabled + Ids{"edit.moveCubeUp"} + kOneSection + kOneFrame,
     Ids{"sliceView.createCube"} + kImportOnly + kNoGamePalette,
     Ids{"tools.editMode", "tools.draw"} + kDefaultLook,
     {}},
    {"Edit Mode, the middle one",
     [](EditorFixture& f) {
         openThreeInEditMode(f);
         f.core.edit().selectCube(1);
     },
     kEditModeDisabled + kOneSection + kOneFrame,
     Ids{"sliceView.createCube"} + kImportOnly + kNoGamePalette,
     Ids{"tools.editMode", "tools.draw"} + kDefaultLook,
     {}},
    {"Edit Mode, the last one erases",
     [](EditorFixture& f) {
         openThreeInEditMode(f);
         f.core.edit().selectCube(2);
     },
     kEditModeDisabled + Ids{"edit.moveCubeDown"} + kOneSection + kOneFrame,
     Ids{"sliceView.createCube"} + kImportOnly + kNoGamePalette,
     Ids{"tools.editMode", "tools.erase"} + kDefaultLook,
     {}},
    {"imported, Cube Mode",
     [](EditorFixture& f) {
         const std::vector<uint32_t> cells(4 * 4 * 4, 0x10000 | 40 << 8);
         writeBytes(f.path("one.vxl"),
                    importfixtures::vxlBytes({importfixtures::sectionOf("ONE", 4, 4, 4, cells)}));
         ASSERT_TRUE(f.core.files().importVxl(f.path("one.vxl")));
     },
     kCubeCommands - Ids{"edit.goToCube"} + kOneSection + kOneFrame,
     Ids{"sliceView.editCube", "tools.deleteCube"} + kNoGamePalette,
     Ids{"tools.cubeMode", "tools.draw", "file.export.importedNormals"} + kDefaultLook,
     {}},
    {"the look changed, rotating down and left",
     [](EditorFixture& f) {
         f.newVoxel();
         f.core.colours().setComputeNormals(true);
         f.core.colours().setLighting(PreviewLighting::TiberianSun);
         const std::string file = f.path("game.pal");
         writeBytes(file, gamePalette());
         ASSERT_TRUE(f.core.colours().loadGamePalette(file));
         f.core.preview().toggleHoleFix();
         f.core.preview().toggleCentreOnModel();
         f.core.preview().toggleShowAllSections();
         f.core.preview().rotateDown();
         f.core.preview().rotateLeft();
         f.core.preview().setRemapColour(RemapColour::Teal);
     },
     kCubeCommands + kOneSection + kOneFrame,
     Ids{"sliceView.editCube", "tools.deleteCube"} + kImportOnly,
     {"tools.cubeMode", "tools.draw", "file.export.computeNormals", "preview.lightingTiberianSun",
      "preview.centreOnModel", "preview.showAllSections", "preview.rotateDown",
      "preview.rotateLeft", "palette.game", "preview.remapTeal"},
     {}},
    {"the game view on, one frame",
     [](EditorFixture& f) {
         f.newVoxel();
         f.core.preview().toggleGameView();
     },
     kCubeCommands + kOneSection + kOneFrame + Ids{"PlayButton"},
     Ids{"sliceView.editCube", "tools.deleteCube"} + kImportOnly + kNoGamePalette,
     Ids{"tools.cubeMode", "tools.draw", "preview.gameView", "GameViewButton"} + kDefaultLook,
     {},
     true},
    {"three sections, the middle current",
     [](EditorFixture& f) { openThreeSections(f, 1); },
     kCubeCommands - Ids{"edit.goToCube"} + kOneFrame,
     Ids{"sliceView.editCube", "tools.deleteCube"} + kImportOnly + kNoGamePalette,
     Ids{"tools.cubeMode", "tools.draw"} + kDefaultLook,
     {}},
    {"three sections, the first current",
     [](EditorFixture& f) { openThreeSections(f, 0); },
     kCubeCommands - Ids{"edit.goToCube"} + Ids{"sections.moveUp", "sections.previous"} + kOneFrame,
     Ids{"sliceView.editCube", "tools.deleteCube"} + kImportOnly + kNoGamePalette,
     Ids{"tools.cubeMode", "tools.draw"} + kDefaultLook,
     {}},
    {"three sections, the last current",
     [](EditorFixture& f) { openThreeSections(f, 2); },
     kCubeCommands - Ids{"edit.goToCube"} + Ids{"sections.moveDown", "sections.next"} + kOneFrame,
     Ids{"sliceView.editCube", "tools.deleteCube"} + kImportOnly + kNoGamePalette,
     Ids{"tools.cubeMode", "tools.draw"} + kDefaultLook,
     {}},
    {"three frames, the middle current, playing",
     [](EditorFixture& f) { threeFrames(f, 1, true); },
     kCubeCommands - Ids{"edit.undo"} + kOneSection,
     Ids{"sliceView.editCube", "tools.deleteCube"} + kImportOnly + kNoGamePalette,
     Ids{"tools.cubeMode", "tools.draw", "motion.play", "PlayButton"} + kDefaultLook,
     {}},
    {"three frames, the first current",
     [](EditorFixture& f) { threeFrames(f, 0, false); },
     kCubeCommands - Ids{"edit.undo"} + kOneSection +
         Ids{"motion.moveFrameEarlier", "motion.previousFrame"},
     Ids{"sliceView.editCube", "tools.deleteCube"} + kImportOnly + kNoGamePalette,
     Ids{"tools.cubeMode", "tools.draw"} + kDefaultLook,
     {}},
    {"three frames, the last current",
     [](EditorFixture& f) { threeFrames(f, 2, false); },
     kCubeCommands - Ids{"edit.undo"} + kOneSection +
         Ids{"motion.moveFrameLater", "motion.nextFrame"},
     Ids{"sliceView.editCube", "tools.deleteCube"} + kImportOnly + kNoGamePalette,
     Ids{"tools.cubeMode", "tools.draw"} + kDefaultLook,
     {}},
};

TEST(CommandTable, everyRuleOverTheEditorsStates) {
    for (const StateCase& state : kStates) {
        SCOPED_TRACE(state.name);
        for (const Ids* ids : {&state.disabled, &state.hidden, &state.checked, &kGameViewOff})
            for (const std::string& id : *ids)
                ASSERT_GE(commandIndex(id), 0) << id;
        EditorFixture f;
        state.reach(f);
        const ControlState c = f.core.controls();
        ASSERT_EQ(c.Commands.size(), commandTable().size());
        const Ids disabled = state.gameView ? state.disabled : state.disabled + kGameViewOff;
        for (const CommandEntry& entry : commandTable()) {
            const ActionState& s = c.command(entry.Id);
            EXPECT_EQ(s.Enabled, !disabled.contains(entry.Id)) << entry.Id;
            EXPECT_EQ(s.Visible, !state.hidden.contains(entry.Id)) << entry.Id;
            EXPECT_EQ(s.Checked, state.checked.contains(entry.Id)) << entry.Id;
        }
        ASSERT_EQ(c.Menus.size(), menuTable().size());
        for (const MenuEntry& entry : menuTable()) {
            EXPECT_EQ(c.menu(entry.Id).Enabled, !state.disabledMenus.contains(entry.Id))
                << entry.Id;
            // "Views" is hidden for the whole run.
            EXPECT_EQ(c.menu(entry.Id).Visible, std::string(entry.Id) != "menu.views") << entry.Id;
        }
        f.core.colours().setComputeNormals(
            false); // the stored setting as the other tests expect it
    }
}

// Each key of the table belongs to one command: two commands may share a key
// only while their rules never enable both (Create Cube in Cube Mode, Edit
// Cube in Edit Mode), since a key with two enabled commands does nothing.
TEST(CommandTable, noTwoEnabledCommandsShareAKey) {
    std::map<std::string, std::vector<std::string>> commandsOfKey;
    for (const CommandEntry& entry : commandTable()) {
        std::string keys = entry.Keys;
        for (std::size_t start = 0; start < keys.size();) {
            const std::size_t end = std::min(keys.find("; ", start), keys.size());
            commandsOfKey[keys.substr(start, end - start)].push_back(entry.Id);
            start = end + 2;
        }
    }
    std::vector<std::pair<std::string, std::string>> shared;
    for (const auto& [key, ids] : commandsOfKey)
        for (std::size_t a = 0; a < ids.size(); ++a)
            for (std::size_t b = a + 1; b < ids.size(); ++b)
                shared.emplace_back(ids[a], ids[b]);
    ASSERT_FALSE(shared.empty()); // Return and Enter: Create Cube and Edit Cube
    for (const StateCase& state : kStates) {
        SCOPED_TRACE(state.name);
        EditorFixture f;
        state.reach(f);
        const ControlState c = f.core.controls();
        for (const auto& [a, b] : shared)
            EXPECT_FALSE(c.command(a).Enabled && c.command(b).Enabled) << a << " and " << b;
        f.core.colours().setComputeNormals(false);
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
    EXPECT_EQ(c.RotateModeCaption, "R");
    EXPECT_FALSE(c.MagnifierPanelVisible);
    EXPECT_EQ(c.RotationStepText, "10");
    EXPECT_EQ(c.PreviewCaption, "2x");

    f.newVoxel();
    PreviewController& preview = f.core.preview();
    preview.toggleRotateMode(); // single steps
    preview.toggleMagnifierPanel();
    preview.setStepText("7x");
    c = f.core.controls();
    EXPECT_EQ(c.RotateModeCaption, "N");
    EXPECT_TRUE(c.MagnifierPanelVisible);
    EXPECT_EQ(c.RotationStepText, "7x");
    EXPECT_EQ(c.RotationStepValue, 1); // not a whole number
    preview.setMagnification(3);
    c = f.core.controls();
    EXPECT_EQ(c.PreviewCaption, "3x");
    EXPECT_FALSE(c.MagnifierPanelVisible);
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
