/*
 * Holds the editor's menus and commands as two constant tables and finds entries in them by Id. A
 * command joins its caption, keys and place with rules that read a const EditorCore and an action
 * that may change it, so the tables keep no state of their own and the rules answer from the
 * editor as it is when asked. Commands name their menu, and submenus their parent, by the text of
 * its Id; renaming an Id means changing each entry that names it. The functions at the end give
 * the tables out as spans or return an entry's position in them.
 */
#include "CommandTable.h"

#include "EditorCore.h"

#include <array>
#include <optional>
#include <string>

namespace {

// ---- Rules ---------------------------------------------------------------------

bool editable(const EditorCore& e) {
    // Serves as an Enabled rule by itself. The section, frame and cubeSelected rules below start
    // with the same question, and && stops there, so the project or the selection is not asked
    // while the editor is not editable.
    return e.isEditable();
}
bool never(const EditorCore&) {
    // The answer does not depend on the editor, so the parameter has no name; it is still a
    // function because Visible takes a rule and not a plain bool.
    return false;
}
bool editMode(const EditorCore& e) {
    // Says nothing about isEditable. The "Edit" menu's items and "Pick Cube" add that test
    // themselves, while the slice view's pop-up uses this rule bare, to decide whether its "Edit
    // Cube" is shown.
    return e.edit().mode() == EditorMode::Edit;
}
bool cubeMode(const EditorCore& e) {
    // Tests for Cube rather than for "not Edit", so neither mode rule relies on there being just
    // two modes. It shows the pop-up's "Create Cube", checks the Cube Mode button and is the first
    // half of boxToCreate.
    return e.edit().mode() == EditorMode::Cube;
}
bool boxToCreate(const EditorCore& e) {
    // Asks started() and not defined(): a left press is enough to turn "Create Cube" on, even
    // before the release has defined the box. Once the tool is disarmed or reset the rule is false
    // again until the next left press starts a box. The mode is tested too, so a box started in
    // Cube Mode does not enable the command in Edit Mode.
    return cubeMode(e) && e.box().started();
}
bool severalSections(const EditorCore& e) {
    // Keeps "Delete Section" off for the last remaining section: with 2 sections it can be chosen,
    // with 1 it cannot.
    return e.isEditable() && e.project().sections().sectionCount() > 1;
}
bool sectionBefore(const EditorCore& e) {
    // Sections count from 0, so the first has none before it. "Move Section Up" and "Previous
    // Section" share this rule, and both pass -1; with the rule false at 0, the menu does not
    // offer a step to index -1.
    return e.isEditable() && e.project().sections().currentSection() > 0;
}
bool sectionAfter(const EditorCore& e) {
    // The counterpart for the two commands that pass 1. With 3 sections the indices are 0, 1 and
    // 2, so it holds for 0 and 1 and turns false at 2, the last one.
    return e.isEditable() &&
           e.project().sections().currentSection() < e.project().sections().sectionCount() - 1;
}
bool gameView(const EditorCore& e) {
    // Used both as a check mark and as an Enabled rule, for the map grid and the facing keys. It
    // leaves isEditable out; the Game View button asks for that separately in its own Enabled.
    return e.preview().gameView().on();
}
bool severalFrames(const EditorCore& e) {
    // Enables "Delete Frame" and the menu's "Play": a single frame can be neither deleted nor
    // played from there. The Play button makes the same count test but asks for the game view in
    // place of isEditable.
    return e.isEditable() && e.project().motion().shownFrames() > 1;
}
bool frameBefore(const EditorCore& e) {
    // Frame indices start at 0 as well. "Move Frame Earlier" and "Previous Frame" pass -1, so both
    // have to be off on the first frame.
    return e.isEditable() && e.project().motion().currentFrame() > 0;
}
bool frameAfter(const EditorCore& e) {
    // The upper bound comes from shownFrames(), the same count severalFrames uses. With 4 frames
    // shown the last index is 3, so the rule holds for 0 to 2; with a single frame it is false at
    // once, as 0 < 0 fails.
    return e.isEditable() &&
           e.project().motion().currentFrame() < e.project().motion().shownFrames() - 1;
}
bool cubeSelected(const EditorCore& e) {
    // Guards the commands that work on a selection: duplicating, the three mirror copies and the
    // two moves. The moves add their own bound on selectedCube(), above 0 for up and below
    // cubeCount() - 1 for down, because a selection alone does not say there is a neighbour on
    // that side.
    return e.isEditable() && e.edit().cubeSelected();
}
bool drawing(const EditorCore& e) {
    // Check mark of the Draw button, whose action is setDrawing(true).
    return e.edit().drawing();
}
bool erasing(const EditorCore& e) {
    // The exact opposite of drawing, read from the same flag, so one of the Draw and Erase buttons
    // is checked and the other is not. Erase has no flag of its own to keep in step.
    return !e.edit().drawing();
}
bool lightingIs(const EditorCore& e, PreviewLighting lighting) {
    // Takes the value to compare as a second argument, so it does not have a rule's signature and
    // the table wraps it in RULE. The three "Lighting" entries each pass a different value, so at
    // most one of them is checked at a time.
    return e.preview().lighting() == lighting;
}
// The colour is a template argument and not a function argument, so that each instance is an
// ordinary function taking just the editor. REMAP_ITEM can then name remapIs<colour> as the
// Checked rule directly, without a lambda around it. The nine "Remap" entries use nine different
// colours, so at most one is checked.
template <RemapColour colour> bool remapIs(const EditorCore& e) {
    return e.preview().remapColour() == colour;
}
// Made the same way, with the parameters RUN gives its lambdas; the input is unnamed because the
// colour is already fixed by the template argument. REMAP_ITEM gives this and remapIs the same
// colour, which keeps an item's check mark in line with what choosing it sets.
template <RemapColour colour> void remapTo(EditorCore& e, const CommandInput&) {
    e.preview().setRemapColour(colour);
}

// "Undo" or "Redo", followed by the name of the step it walks ("Undo Mirror
// Copy").
std::string stepCaption(const char* text, std::string_view name) {
    // Without a step name the bare word is returned, so the caption has no trailing space.
    if (name.empty())
        return text;
    // The string_view is copied into a std::string because it has to be joined with +. The result
    // owns its text and does not depend on how long the name lives.
    return std::string(text) + " " + std::string(name);
}

// ---- Actions -------------------------------------------------------------------

template <typename Step> void inViewUnderPointer(const CommandInput& in, Step step) {
    // The view is looked up when the command runs, so a key works on the view the pointer is over
    // at that moment and not on one remembered earlier.
    const int view = in.Window.viewUnderPointer();
    // View 0 is a real view, hence >= 0. A negative number means that the pointer is over no slice
    // view, and the key then does nothing.
    if (view >= 0)
        step(view);
}

// Rules and actions written in place: a lambda without captures.
#define RULE(body) [](const EditorCore& e) -> bool { return body; }
// The body is pasted into a lambda that sees just e and in. RULE takes one expression, since it is
// returned; RUN may hold several statements, as "palette.game" and "views.preview.fit" do. A comma
// in the body has to stand inside parentheses, or the preprocessor reads it as the start of a
// second macro argument. The maybe_unused marks are there because many bodies use one parameter
// only: "file.exit" needs in, "file.new" needs e.
#define RUN(body)                                                                                  \
    []([[maybe_unused]] EditorCore& e, [[maybe_unused]] const CommandInput& in) { body; }

// Parent holds another entry's Id, and here each parent stands above the entries that name it.
// Fields left out keep their defaults, and those given have to follow the order in which MenuEntry
// declares them, as designated initializers require. "Export" and "Nudge" carry the editable rule
// for the whole submenu: the export items have no Enabled rule of their own, so taking it off
// "Export" would leave them without that test. menuIndex returns positions in this array, so
// inserting an entry shifts the index of those after it.
const MenuEntry kMenus[] = {
    {.Id = "menu.file", .Text = "File"},
    {.Id = "menu.export",
     .Text = "Export",
     .Parent = "menu.file",
     .SeparatorBefore = true,
     .Enabled = editable},
    {.Id = "menu.edit", .Text = "Edit"},
    {.Id = "menu.palette", .Text = "Palette"},
    {.Id = "menu.sections", .Text = "Sections"},
    {.Id = "menu.motion", .Text = "Motion"},
    {.Id = "menu.motion.nudge",
     .Text = "Nudge",
     .Parent = "menu.motion",
     .SeparatorBefore = true,
     .Enabled = editable},
    // Named with the window's controls and hidden for the whole run; its one
    // item, "Reset View", is also the preview's home position.
    {.Id = "menu.views", .Text = "Views", .Visible = never},
    {.Id = "menu.views.preview", .Text = "3D", .Parent = "menu.views"},
    {.Id = "menu.view", .Text = "View"},
    {.Id = "menu.help", .Text = "Help"},
    {.Id = "popup.sliceView", .Popup = true},
    {.Id = "popup.preview", .Popup = true},
    {.Id = "popup.preview.magnify", .Text = "Magnify", .Parent = "popup.preview"},
    {.Id = "popup.preview.view", .Text = "View", .Parent = "popup.preview"},
    {.Id = "popup.preview.options", .Text = "Options", .Parent = "popup.preview"},
    {.Id = "popup.preview.lighting", .Text = "Lighting", .Parent = "popup.preview"},
    {.Id = "popup.preview.remap", .Text = "Remap Colour", .Parent = "popup.preview"},
};

// Ids have to be unique, since commandIndex stops at the first match. Keys may list alternatives
// parted by ";". "edit.createCube" and "edit.editCube" share Return and Enter; that works because
// one needs Cube Mode and the other Edit Mode, so their Enabled rules are never both true. A
// change to either rule has to keep that. Actions that step by -1 or 1 through sections, frames or
// cubes leave the end stops to their Enabled rules. A command offered in two places, such as the
// game view's toggle, has two entries with the same action, to be changed together.
const CommandEntry kCommands[] = {
    // ---- File ----
    {.Id = "file.new",
     .Text = "New",
     .Keys = "Ctrl+N",
     .Menu = "menu.file",
     .Run = RUN(e.files().newProject())},
    {.Id = "file.open",
     .Text = "Open",
     .Keys = "Ctrl+O",
     .Menu = "menu.file",
     .Run = RUN(e.files().openProject())},
    {.Id = "file.importVxl",
     .Text = "Import VXL...",
     .Keys = "Ctrl+I",
     .Menu = "menu.file",
     .Run = RUN(e.files().importVxl())},
    {.Id = "file.save",
     .Text = "Save",
     .Keys = "Ctrl+S",
     .Menu = "menu.file",
     .SeparatorBefore = true,
     .Enabled = editable,
     .Run = RUN(e.files().save())},
    {.Id = "file.saveAs",
     .Text = "Save As",
     .Keys = "Ctrl+Shift+S",
     .Menu = "menu.file",
     .Enabled = editable,
     .Run = RUN(e.files().saveAs())},
    {.Id = "file.export.tiberianSun",
     .Text = "Tiberian Sun (*.vxl)",
     .Menu = "menu.export",
     .Run = RUN(e.files().exportFor(Game::TiberianSun))},
    {.Id = "file.export.redAlert2",
     .Text = "Red Alert 2 (*.vxl)",
     .Menu = "menu.export",
     .Run = RUN(e.files().exportFor(Game::RedAlert2))},
    {.Id = "file.export.magicaVoxel",
     .Text = "MagicaVoxel (*.vox)",
     .Menu = "menu.export",
     .Run = RUN(e.files().exportVox())},
    {.Id = "file.export.motion",
     .Text = "Motion file (*.hva)",
     .Menu = "menu.export",
     .SeparatorBefore = true,
     .Run = RUN(e.files().exportMotionFile())},
    {.Id = "file.export.computeNormals",
     .Text = "Compute Normals",
     .Menu = "menu.export",
     .SeparatorBefore = true,
     .Checked = RULE(e.colours().computeNormals()),
     .Run = RUN(e.colours().setComputeNormals(in.Checked))},
    // Shown for an imported project only.
    {.Id = "file.export.importedNormals",
     .Text = "Imported",
     .Menu = "menu.export",
     .Visible = RULE(e.project().sections().isImported()),
     .Checked = RULE(e.colours().importedNormals()),
     .Run = RUN(e.colours().setImportedNormals(in.Checked))},
    {.Id = "file.exit",
     .Text = "Exit",
     .Keys = "Ctrl+Q",
     .Menu = "menu.file",
     .SeparatorBefore = true,
     .Run = RUN(in.Window.closeWindow())},

    // ---- Edit ----
    {.Id = "edit.undo",
     .Text = "Undo",
     .Keys = "Ctrl+Z",
     .Menu = "menu.edit",
     .Enabled = RULE(e.isEditable() && e.project().history().canUndo()),
     .Run = RUN(e.edit().undo()),
     .Caption =
         [](const EditorCore& e) {
             // Back names the step that undo() would walk, so the direction here has to match the
             // action above. The name is fetched whenever the caption is asked for, since it
             // changes with the history; Text stays the plain "Undo". It is written as a lambda in
             // full because RULE returns a bool and this returns a string.
             return stepCaption("Undo", e.project().nextStepName(HistoryWalk::Back));
         }},
    {.Id = "edit.redo",
     .Text = "Redo",
     .Keys = "Ctrl+Y; Ctrl+Shift+Z",
     .Menu = "menu.edit",
     .Enabled = RULE(e.isEditable() && e.project().history().canRedo()),
     .Run = RUN(e.edit().redo()),
     .Caption =
         [](const EditorCore& e) {
             // Forward goes with redo(). With Back here, the item would name the step that "Undo"
             // walks.
             return stepCaption("Redo", e.project().nextStepName(HistoryWalk::Forward));
         }},
    {.Id = "edit.createCube",
     .Text = "Create Cube",
     .Keys = "Return; Enter",
     .Menu = "menu.edit",
     .SeparatorBefore = true,
     .Enabled = RULE(e.isEditable() && boxToCreate(e)),
     .Run = RUN(e.edit().createCubeFromBox())},
    {.Id = "edit.editCube",
     .Text = "Edit Cube",
     .Keys = "Return; Enter",
     .Menu = "menu.edit",
     .Enabled = RULE(e.isEditable() && editMode(e)),
     .Run = RUN(e.edit().editSelectedCube())},
    {.Id = "edit.deleteCube",
     .Text = "Delete Cube",
     .Keys = "Del",
     .Menu = "menu.edit",
     .Enabled = RULE(e.isEditable() && editMode(e)),
     .Run = RUN(e.edit().deleteSelectedCube())},
    {.Id = "edit.duplicateCube",
     .Text = "Duplicate Cube",
     .Keys = "Ctrl+D",
     .Menu = "menu.edit",
     .SeparatorBefore = true,
     .Enabled = cubeSelected,
     .Run = RUN(e.edit().duplicateSelectedCube())},
    // Mirror Copy across the middle of the grid along X, Y (Ctrl+M: the left
    // and right of a vehicle) or Z; the copy becomes the selection.
    {.Id = "edit.mirrorCopyAcrossX",
     .Text = "Mirror Copy across X",
     .Menu = "menu.edit",
     .Enabled = cubeSelected,
     .Run = RUN(e.edit().mirrorCopySelectedCube(0))},
    {.Id = "edit.mirrorCopy",
     .Text = "Mirror Copy across Y",
     .Keys = "Ctrl+M",
     .Menu = "menu.edit",
     .Enabled = cubeSelected,
     .Run = RUN(e.edit().mirrorCopySelectedCube(1))},
    {.Id = "edit.mirrorCopyAcrossZ",
     .Text = "Mirror Copy across Z",
     .Menu = "menu.edit",
     .Enabled = cubeSelected,
     .Run = RUN(e.edit().mirrorCopySelectedCube(2))},
    {.Id = "edit.moveCubeUp",
     .Text = "Move Cube Up",
     .Keys = "Ctrl+Up",
     .Menu = "menu.edit",
     .Enabled = RULE(cubeSelected(e) && e.edit().selectedCube() > 0),
     .Run = RUN(e.edit().moveSelectedCube(-1))},
    {.Id = "edit.moveCubeDown",
     .Text = "Move Cube Down",
     .Keys = "Ctrl+Down",
     .Menu = "menu.edit",
     .Enabled = RULE(cubeSelected(e) && e.edit().selectedCube() < e.project().cubeCount() - 1),
     .Run = RUN(e.edit().moveSelectedCube(1))},
    {.Id = "edit.goToCube",
     .Text = "Go to Cube...",
     .Keys = "Ctrl+G",
     .Menu = "menu.edit",
     .SeparatorBefore = true,
     .Enabled = RULE(e.isEditable() && e.project().cubeCount() > 0),
     .Run = RUN(e.edit().goToCube())},

    // ---- Palette ----
    {.Id = "palette.loadGame",
     .Text = "Load Game Palette...",
     .Menu = "menu.palette",
     .Run = RUN(e.colours().loadGamePalette())},
    {.Id = "palette.default",
     .Text = "Default Palette",
     .Menu = "menu.palette",
     .Checked = RULE(e.colours().gamePaletteFile().empty()),
     .Run = RUN(e.colours().useDefaultPalette())},
    // The loaded game palette, named and checked; choosing it reads the file
    // again (after it was changed elsewhere).
    {.Id = "palette.game",
     .Menu = "menu.palette",
     .Visible = RULE(!e.colours().gamePaletteFile().empty()),
     .Checked = RULE(!e.colours().gamePaletteFile().empty()),
     .Run = RUN(const std::string file = e.colours().gamePaletteFile();
                e.colours().loadGamePalette(file)),
     .Caption = [](const EditorCore& e) { return e.colours().gamePaletteName(); }},

    // ---- Sections: each a command on the current section ----
    {.Id = "sections.new",
     .Text = "New Section...",
     .Menu = "menu.sections",
     .Enabled = editable,
     .Run = RUN(e.sections().newSection())},
    {.Id = "sections.duplicate",
     .Text = "Duplicate Section...",
     .Menu = "menu.sections",
     .Enabled = editable,
     .Run = RUN(e.sections().duplicateSection())},
    {.Id = "sections.delete",
     .Text = "Delete Section",
     .Menu = "menu.sections",
     .Enabled = severalSections,
     .Run = RUN(e.sections().deleteSection())},
    {.Id = "sections.rename",
     .Text = "Rename Section...",
     .Menu = "menu.sections",
     .SeparatorBefore = true,
     .Enabled = editable,
     .Run = RUN(e.sections().renameSection())},
    {.Id = "sections.resize",
     .Text = "Resize Section...",
     .Menu = "menu.sections",
     .Enabled = editable,
     .Run = RUN(e.sections().resizeSection())},
    {.Id = "sections.moveUp",
     .Text = "Move Section Up",
     .Menu = "menu.sections",
     .SeparatorBefore = true,
     .Enabled = sectionBefore,
     .Run = RUN(e.sections().moveSection(-1))},
    {.Id = "sections.moveDown",
     .Text = "Move Section Down",
     .Menu = "menu.sections",
     .Enabled = sectionAfter,
     .Run = RUN(e.sections().moveSection(1))},
    {.Id = "sections.previous",
     .Text = "Previous Section",
     .Keys = "Ctrl+PgUp",
     .Menu = "menu.sections",
     .SeparatorBefore = true,
     .Enabled = sectionBefore,
     .Run = RUN(e.sections().stepSection(-1))},
    {.Id = "sections.next",
     .Text = "Next Section",
     .Keys = "Ctrl+PgDown",
     .Menu = "menu.sections",
     .Enabled = sectionAfter,
     .Run = RUN(e.sections().stepSection(1))},
    {.Id = "sections.placement",
     .Text = "Placement...",
     .Menu = "menu.sections",
     .SeparatorBefore = true,
     .Enabled = editable,
     .Run = RUN(e.sections().editPlacement())},
    {.Id = "sections.sitOnGround",
     .Text = "Sit on the Ground",
     .Menu = "menu.sections",
     .Enabled = editable,
     .Run = RUN(e.sections().sitOnGround())},

    // ---- Motion: the frames, and the current section in the current frame ----
    {.Id = "motion.addFrame",
     .Text = "Add Frame",
     .Menu = "menu.motion",
     .Enabled = editable,
     .Run = RUN(e.motion().addFrame())},
    {.Id = "motion.duplicateFrame",
     .Text = "Duplicate Frame",
     .Menu = "menu.motion",
     .Enabled = editable,
     .Run = RUN(e.motion().duplicateFrame())},
    {.Id = "motion.deleteFrame",
     .Text = "Delete Frame",
     .Menu = "menu.motion",
     .Enabled = severalFrames,
     .Run = RUN(e.motion().deleteFrame())},
    {.Id = "motion.moveFrameEarlier",
     .Text = "Move Frame Earlier",
     .Menu = "menu.motion",
     .SeparatorBefore = true,
     .Enabled = frameBefore,
     .Run = RUN(e.motion().moveFrame(-1))},
    {.Id = "motion.moveFrameLater",
     .Text = "Move Frame Later",
     .Menu = "menu.motion",
     .Enabled = frameAfter,
     .Run = RUN(e.motion().moveFrame(1))},
    {.Id = "motion.previousFrame",
     .Text = "Previous Frame",
     .Keys = "Alt+PgUp",
     .Menu = "menu.motion",
     .SeparatorBefore = true,
     .Enabled = frameBefore,
     .Run = RUN(e.motion().stepFrame(-1))},
    {.Id = "motion.nextFrame",
     .Text = "Next Frame",
     .Keys = "Alt+PgDown",
     .Menu = "menu.motion",
     .Enabled = frameAfter,
     .Run = RUN(e.motion().stepFrame(1))},
    {.Id = "motion.play",
     .Text = "Play",
     .Keys = "Ctrl+P",
     .Menu = "menu.motion",
     .Enabled = severalFrames,
     .Checked = RULE(e.motion().playing()),
     .Run = RUN(e.motion().togglePlay())},
    {.Id = "motion.sectionTransform",
     .Text = "Section Transform...",
     .Keys = "Ctrl+T",
     .Menu = "menu.motion",
     .SeparatorBefore = true,
     .Enabled = editable,
     .Run = RUN(e.motion().editTransform())},
// The current section in the current frame: one unit of the motion file
// along an axis, or 5 degrees about it.
#define NUDGE_ITEM(id, text, keys, action)                                                         \
    {                                                                                              \
        .Id = id, .Text = text, .Keys = keys, .Menu = "menu.motion.nudge", .Enabled = editable,    \
        .Run = RUN(action)                                                                         \
    }
    NUDGE_ITEM("motion.moveXUp", "Move +X", "Alt+Right", e.motion().nudgeTranslation(0, 1)),
    NUDGE_ITEM("motion.moveXDown", "Move -X", "Alt+Left", e.motion().nudgeTranslation(0, -1)),
    NUDGE_ITEM("motion.moveYUp", "Move +Y", "Alt+Up", e.motion().nudgeTranslation(1, 1)),
    NUDGE_ITEM("motion.moveYDown", "Move -Y", "Alt+Down", e.motion().nudgeTranslation(1, -1)),
    NUDGE_ITEM("motion.moveZUp", "Move +Z", "Alt+Shift+Up", e.motion().nudgeTranslation(2, 1)),
    NUDGE_ITEM("motion.moveZDown", "Move -Z", "Alt+Shift+Down", e.motion().nudgeTranslation(2, -1)),
    NUDGE_ITEM("motion.turnXUp", "Turn +5 About X", "Alt+X", e.motion().nudgeTurn(0, 5)),
    NUDGE_ITEM("motion.turnXDown", "Turn -5 About X", "Alt+Shift+X", e.motion().nudgeTurn(0, -5)),
    NUDGE_ITEM("motion.turnYUp", "Turn +5 About Y", "Alt+Y", e.motion().nudgeTurn(1, 5)),
    NUDGE_ITEM("motion.turnYDown", "Turn -5 About Y", "Alt+Shift+Y", e.motion().nudgeTurn(1, -5)),
    NUDGE_ITEM("motion.turnZUp", "Turn +5 About Z", "Alt+Z", e.motion().nudgeTurn(2, 5)),
    NUDGE_ITEM("motion.turnZDown", "Turn -5 About Z", "Alt+Shift+Z", e.motion().nudgeTurn(2, -5)),
#undef NUDGE_ITEM

    // ---- Views (hidden) and View ----
    {.Id = "views.preview.reset",
     .Text = "Reset View",
     .Menu = "menu.views.preview",
     .Run = RUN(e.preview().resetView())},
    {.Id = "views.preview.fit",
     .Text = "Fit",
     .Keys = "F",
     .Menu = "menu.view",
     .Enabled = editable,
     .Run = RUN(const int view = in.Window.viewUnderPointer();
                view >= 0 ? e.views().fitView(view) : e.views().fitViews())},

    // ---- Help ----
    {.Id = "help.usersGuide",
     .Text = "User's Guide",
     .Keys = "F1",
     .Menu = "menu.help",
     .Run = RUN(e.showUserGuide())},
    {.Id = "help.about",
     .Text = "About Kvadrel",
     .Menu = "menu.help",
     .SeparatorBefore = true,
     .Run = RUN(e.showAbout())},

    // ---- Pop-up menu of the slice views ----
    {.Id = "sliceView.createCube",
     .Text = "Create Cube",
     .Menu = "popup.sliceView",
     .Enabled = boxToCreate,
     .Visible = cubeMode,
     .Run = RUN(e.edit().createCubeFromBox())},
    {.Id = "sliceView.editCube",
     .Text = "Edit Cube",
     .Menu = "popup.sliceView",
     .Visible = editMode,
     .Run = RUN(e.edit().editSelectedCube())},

    // ---- Pop-up menu of the preview ----
    {.Id = "preview.magnifyOne",
     .Text = "1x",
     .Menu = "popup.preview.magnify",
     .Run = RUN(e.preview().setMagnification(1))},
    {.Id = "preview.magnifyTwo",
     .Text = "2x",
     .Menu = "popup.preview.magnify",
     .Run = RUN(e.preview().setMagnification(2))},
    {.Id = "preview.magnifyThree",
     .Text = "3x",
     .Menu = "popup.preview.magnify",
     .Run = RUN(e.preview().setMagnification(3))},
    {.Id = "preview.magnifyFour",
     .Text = "4x",
     .Menu = "popup.preview.magnify",
     .Run = RUN(e.preview().setMagnification(4))},
    {.Id = "preview.front",
     .Text = "Front",
     .Menu = "popup.preview.view",
     .Run = RUN(e.preview().showFront())},
    {.Id = "preview.frontSecond",
     .Text = "Front2",
     .Menu = "popup.preview.view",
     .Run = RUN(e.preview().showFrontAngled())},
    {.Id = "preview.back",
     .Text = "Back",
     .Menu = "popup.preview.view",
     .Run = RUN(e.preview().showBack())},
    {.Id = "preview.right",
     .Text = "Right",
     .Menu = "popup.preview.view",
     .Run = RUN(e.preview().showRight())},
    {.Id = "preview.left",
     .Text = "Left",
     .Menu = "popup.preview.view",
     .Run = RUN(e.preview().showLeft())},
    {.Id = "preview.top",
     .Text = "Top",
     .Menu = "popup.preview.view",
     .Run = RUN(e.preview().showTop())},
    {.Id = "preview.bottom",
     .Text = "Bottom",
     .Menu = "popup.preview.view",
     .Run = RUN(e.preview().showBottom())},
    {.Id = "preview.cameo",
     .Text = "Cameo",
     .Menu = "popup.preview.view",
     .Run = RUN(e.preview().showCameo())},
    {.Id = "preview.cameoSecond",
     .Text = "Cameo2",
     .Menu = "popup.preview.view",
     .Run = RUN(e.preview().showCameoHigh())},
    {.Id = "preview.holeFix",
     .Text = "Hole fix",
     .Menu = "popup.preview.options",
     .Checked = RULE(e.preview().holeFix()),
     .Run = RUN(e.preview().toggleHoleFix())},
    {.Id = "preview.centreOnModel",
     .Text = "Centre on Model",
     .Menu = "popup.preview.options",
     .Checked = RULE(e.preview().centreOnModel()),
     .Run = RUN(e.preview().toggleCentreOnModel())},
    {.Id = "preview.showAllSections",
     .Text = "Show All Sections",
     .Menu = "popup.preview.options",
     .Checked = RULE(e.preview().showAllSections()),
     .Run = RUN(e.preview().toggleShowAllSections())},
    {.Id = "preview.gameView",
     .Text = "Game View",
     .Keys = "G",
     .Menu = "popup.preview.options",
     .SeparatorBefore = true,
     .Checked = gameView,
     .Run = RUN(e.preview().toggleGameView())},
    {.Id = "preview.gameGrid",
     .Text = "Map Grid",
     .Menu = "popup.preview.options",
     .Enabled = gameView,
     .Checked = RULE(e.preview().gameView().grid()),
     .Run = RUN(e.preview().toggleGameGrid())},
    {.Id = "preview.lightingOff",
     .Text = "Off",
     .Menu = "popup.preview.lighting",
     .RadioGroup = "Lighting",
     .Checked = RULE(lightingIs(e, PreviewLighting::Off)),
     .Run = RUN(e.colours().setLighting(PreviewLighting::Off))},
    {.Id = "preview.lightingTiberianSun",
     .Text = "Tiberian Sun",
     .Menu = "popup.preview.lighting",
     .RadioGroup = "Lighting",
     .Checked = RULE(lightingIs(e, PreviewLighting::TiberianSun)),
     .Run = RUN(e.colours().setLighting(PreviewLighting::TiberianSun))},
    {.Id = "preview.lightingRedAlert2",
     .Text = "Red Alert 2",
     .Menu = "popup.preview.lighting",
     .RadioGroup = "Lighting",
     .Checked = RULE(lightingIs(e, PreviewLighting::RedAlert2)),
     .Run = RUN(e.colours().setLighting(PreviewLighting::RedAlert2))},
#define REMAP_ITEM(id, text, colour)                                                               \
    {                                                                                              \
        .Id = id, .Text = text, .Menu = "popup.preview.remap", .RadioGroup = "Remap",              \
        .Checked = remapIs<colour>, .Run = remapTo<colour>                                         \
    }
    REMAP_ITEM("preview.remapOff", "Off", RemapColour::Off),
    REMAP_ITEM("preview.remapRed", "Red", RemapColour::Red),
    REMAP_ITEM("preview.remapBlue", "Blue", RemapColour::Blue),
    REMAP_ITEM("preview.remapGreen", "Green", RemapColour::Green),
    REMAP_ITEM("preview.remapYellow", "Yellow", RemapColour::Yellow),
    REMAP_ITEM("preview.remapOrange", "Orange", RemapColour::Orange),
    REMAP_ITEM("preview.remapPurple", "Purple", RemapColour::Purple),
    REMAP_ITEM("preview.remapTeal", "Teal", RemapColour::Teal),
    REMAP_ITEM("preview.remapGrey", "Grey", RemapColour::Grey),
#undef REMAP_ITEM

    // ---- Tool buttons: the 3-D controls ----
    {.Id = "GameViewButton",
     .Text = "Game View: the unit as the game draws it",
     .Place = CommandPlace::ToolButton,
     .Enabled = editable,
     .Checked = gameView,
     .Run = RUN(e.preview().toggleGameView())},
    {.Id = "PlayButton",
     .Text = "Play or stop the motion frames",
     .Place = CommandPlace::ToolButton,
     .Enabled = RULE(gameView(e) && e.project().motion().shownFrames() > 1),
     .Checked = RULE(e.motion().playing()),
     .Run = RUN(e.motion().togglePlay())},
    {.Id = "preview.rotateMode",
     .Text = "Togle Rotate Mode And Single Rotation",
     .Place = CommandPlace::ToolButton,
     .Enabled = editable,
     .Run = RUN(e.preview().toggleRotateMode())},
    {.Id = "preview.magnifier",
     .Place = CommandPlace::ToolButton,
     .Enabled = editable,
     .Run = RUN(e.preview().toggleMagnifierPanel())},
    {.Id = "preview.rotateDown",
     .Text = "Rotate Down",
     .Place = CommandPlace::ToolButton,
     .Enabled = editable,
     .Checked = RULE(e.preview().rotateButtonDown(RotateButton::Down)),
     .Run = RUN(e.preview().rotateDown())},
    {.Id = "preview.rotateUp",
     .Text = "Rotate Up",
     .Place = CommandPlace::ToolButton,
     .Enabled = editable,
     .Checked = RULE(e.preview().rotateButtonDown(RotateButton::Up)),
     .Run = RUN(e.preview().rotateUp())},
    {.Id = "preview.rotateLeft",
     .Text = "Rotate Left",
     .Place = CommandPlace::ToolButton,
     .Enabled = editable,
     .Checked = RULE(e.preview().rotateButtonDown(RotateButton::Left)),
     .Run = RUN(e.preview().rotateLeft())},
    {.Id = "preview.rotateRight",
     .Text = "Rotate Right",
     .Place = CommandPlace::ToolButton,
     .Enabled = editable,
     .Checked = RULE(e.preview().rotateButtonDown(RotateButton::Right)),
     .Run = RUN(e.preview().rotateRight())},
    {.Id = "preview.magnifyNormal",
     .Place = CommandPlace::ToolButton,
     .Run = RUN(e.preview().setMagnification(1))},
    {.Id = "preview.magnifyDouble",
     .Place = CommandPlace::ToolButton,
     .Run = RUN(e.preview().setMagnification(2))},
    {.Id = "preview.magnifyFourfold",
     .Place = CommandPlace::ToolButton,
     .Run = RUN(e.preview().setMagnification(4))},

    // ---- Tool buttons: the tools ----
    {.Id = "tools.cubeMode",
     .Text = "Cube Mode",
     .Place = CommandPlace::ToolButton,
     .Enabled = editable,
     .Checked = cubeMode,
     .Run = RUN(e.edit().enterCubeMode())},
    {.Id = "tools.editMode",
     .Text = "Edit Mode",
     .Place = CommandPlace::ToolButton,
     .Enabled = editable,
     .Checked = editMode,
     .Run = RUN(e.edit().enterEditMode())},
    {.Id = "tools.draw",
     .Text = "Draw",
     .Place = CommandPlace::ToolButton,
     .Enabled = editable,
     .Checked = drawing,
     .Run = RUN(e.edit().setDrawing(true))},
    {.Id = "tools.erase",
     .Text = "Erase",
     .Place = CommandPlace::ToolButton,
     .Enabled = editable,
     .Checked = erasing,
     .Run = RUN(e.edit().setDrawing(false))},
    {.Id = "tools.deleteCube",
     .Text = "Delete Cube",
     .Place = CommandPlace::ToolButton,
     .Visible = editMode,
     .Run = RUN(e.edit().deleteSelectedCube())},

    // ---- Keys of the slice view under the pointer ----
    {.Id = "view.sliceUp",
     .Keys = "PgUp",
     .Place = CommandPlace::Key,
     .Run = RUN(inViewUnderPointer(in, [&e](int view) { e.views().stepSlice(view, 1); }))},
    {.Id = "view.sliceDown",
     .Keys = "PgDown",
     .Place = CommandPlace::Key,
     .Run = RUN(inViewUnderPointer(in, [&e](int view) { e.views().stepSlice(view, -1); }))},
    {.Id = "view.sliceHome",
     .Keys = "Home",
     .Place = CommandPlace::Key,
     .Run = RUN(inViewUnderPointer(in, [&e](int view) { e.views().resetSlice(view); }))},
    // "Pick Cube": Ctrl+click in the slice view under the pointer.
    {.Id = "view.pickCube",
     .Text = "Pick Cube",
     .Place = CommandPlace::ViewClick,
     .Enabled = RULE(e.isEditable() && editMode(e)),
     .Run = RUN(if (in.View >= 0) e.pointer().pickCube(in.View, in.X, in.Y))},
    // The game view's facing, one step counter-clockwise or clockwise.
    {.Id = "preview.facingLeft",
     .Keys = ",",
     .Place = CommandPlace::Key,
     .Enabled = gameView,
     .Run = RUN(e.preview().turnGameFacing(1))},
    {.Id = "preview.facingRight",
     .Keys = ".",
     .Place = CommandPlace::Key,
     .Enabled = gameView,
     .Run = RUN(e.preview().turnGameFacing(-1))},
    // Ends a drag as its release would; otherwise drops the box: back to Cube Mode.
    {.Id = "edit.escape", .Keys = "Esc", .Place = CommandPlace::Key, .Run = RUN(e.edit().escape())},
};

#undef RULE
#undef RUN

// One search for both tables: it needs nothing of an entry but its Id. Entry is deduced from a
// span, and a plain array would not match that parameter, which is why the callers pass
// commandTable() and menuTable() and not the arrays themselves.
template <typename Entry> int indexOf(std::span<const Entry> entries, std::string_view id) {
    // Since id is a string_view, == compares the characters and not the addresses, so an Id put
    // together at run time is found as well as a literal. The comparison is exact, including case:
    // "GameViewButton" is not found as "gameViewButton". The walk is linear from the top.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (id == entries[i].Id)
            return static_cast<int>(i);
    // An unknown Id gives -1, which no entry can have. Callers have to test for it before they
    // index a table, as converting it to an unsigned index would reach far outside.
    return -1;
}

} // namespace

// The array turns into a span that carries its length, so adding a command needs no count to be
// changed elsewhere. The span points at kCommands itself, which lasts for the whole run, so it may
// be kept without copying the entries.
std::span<const CommandEntry> commandTable() {
    return kCommands;
}

// Gives out kMenus in the same way. Pop-up menus and the hidden "Views" menu are in it too, so a
// caller that wants the menu bar alone has to look at Popup, Parent and Visible.
std::span<const MenuEntry> menuTable() {
    return kMenus;
}

// Searches commands only: "file.new" gives 0 and "file.open" gives 1, while a menu's Id such as
// "menu.file" gives -1. The number is a position in commandTable() and changes when entries are
// inserted above it, so the Id is the name to store or compare.
int commandIndex(std::string_view id) {
    return indexOf(commandTable(), id);
}

// The same search over the menus: "menu.file" gives 0 and "menu.export" gives 1. The Menu text of
// a command can be passed here to reach its MenuEntry, but a tool button or key entry that sets no
// Menu has none to look up. The result counts within menuTable() and must not be used on
// commandTable(), where the same number is a different entry.
int menuIndex(std::string_view id) {
    return indexOf(menuTable(), id);
}
