#include "CommandTable.h"

#include "EditorCore.h"

#include <array>
#include <string>

namespace {

// ---- Rules ---------------------------------------------------------------------

bool editable(const EditorCore& e) {
    return e.isEditable();
}
bool never(const EditorCore&) {
    return false;
}
bool editMode(const EditorCore& e) {
    return e.mode() == EditorMode::Edit;
}
bool cubeMode(const EditorCore& e) {
    return e.mode() == EditorMode::Cube;
}
bool boxToCreate(const EditorCore& e) {
    return cubeMode(e) && e.box().started();
}
bool severalSections(const EditorCore& e) {
    return e.isEditable() && e.project().sectionCount() > 1;
}
bool sectionBefore(const EditorCore& e) {
    return e.isEditable() && e.project().currentSection() > 0;
}
bool sectionAfter(const EditorCore& e) {
    return e.isEditable() && e.project().currentSection() < e.project().sectionCount() - 1;
}
bool cubeSelected(const EditorCore& e) {
    return e.isEditable() && e.cubeSelected();
}
bool drawing(const EditorCore& e) {
    return e.drawing();
}
bool erasing(const EditorCore& e) {
    return !e.drawing();
}
bool lightingIs(const EditorCore& e, PreviewLighting lighting) {
    return e.preview().lighting() == lighting;
}
template <RemapColour colour> bool remapIs(const EditorCore& e) {
    return e.preview().remapColour() == colour;
}
template <RemapColour colour> void remapTo(EditorCore& e, const CommandInput&) {
    e.preview().setRemapColour(colour);
}

// ---- Actions -------------------------------------------------------------------

template <typename Step> void inViewUnderPointer(const CommandInput& in, Step step) {
    const int view = in.Window.viewUnderPointer();
    if (view >= 0)
        step(view);
}

// Rules and actions written in place: a lambda without captures.
#define RULE(body) [](const EditorCore& e) -> bool { return body; }
#define RUN(body)                                                                                  \
    []([[maybe_unused]] EditorCore& e, [[maybe_unused]] const CommandInput& in) { body; }

const MenuEntry kMenus[] = {
    {.Id = "File1", .Text = "File"},
    {.Id = "Export1",
     .Text = "Export",
     .Parent = "File1",
     .SeparatorBefore = true,
     .Enabled = editable},
    {.Id = "Edit1", .Text = "Edit"},
    {.Id = "Palette1", .Text = "Palette"},
    {.Id = "Sections1", .Text = "Sections"},
    // Named with the window's controls and hidden for the whole run; its one
    // item, "Reset View", is also the preview's home position.
    {.Id = "Views1", .Text = "Views", .Visible = never},
    {.Id = "N3D1", .Text = "3D", .Parent = "Views1"},
    {.Id = "View4", .Text = "View"},
    {.Id = "Help1", .Text = "Help"},
    {.Id = "PopupMenu1", .Popup = true},
    {.Id = "popup3dview", .Popup = true},
    {.Id = "Magnify1", .Text = "Magnify", .Parent = "popup3dview"},
    {.Id = "MenuItem1", .Text = "View", .Parent = "popup3dview"},
    {.Id = "Options2", .Text = "Options", .Parent = "popup3dview"},
    {.Id = "Lighting1", .Text = "Lighting", .Parent = "popup3dview"},
    {.Id = "Remap1", .Text = "Remap Colour", .Parent = "popup3dview"},
};

const CommandEntry kCommands[] = {
    // ---- File ----
    {.Id = "Open1", .Text = "New", .Keys = "Ctrl+N", .Menu = "File1", .Run = RUN(e.newProject())},
    {.Id = "Open2", .Text = "Open", .Keys = "Ctrl+O", .Menu = "File1", .Run = RUN(e.openProject())},
    {.Id = "ImportVxl1",
     .Text = "Import VXL...",
     .Keys = "Ctrl+I",
     .Menu = "File1",
     .Run = RUN(e.importVxl())},
    {.Id = "Save1",
     .Text = "Save",
     .Keys = "Ctrl+S",
     .Menu = "File1",
     .SeparatorBefore = true,
     .Enabled = editable,
     .Run = RUN(e.save())},
    {.Id = "SaveAs1",
     .Text = "Save As",
     .Keys = "Ctrl+Shift+S",
     .Menu = "File1",
     .Enabled = editable,
     .Run = RUN(e.saveAs())},
    {.Id = "iberianSunvxl1",
     .Text = "Tiberian Sun (*.vxl)",
     .Menu = "Export1",
     .Run = RUN(e.exportFor(Game::TiberianSun))},
    {.Id = "vxl1",
     .Text = "Red Alert 2 (*.vxl)",
     .Menu = "Export1",
     .Run = RUN(e.exportFor(Game::RedAlert2))},
    {.Id = "hva1",
     .Text = "Motion file (*.hva)",
     .Menu = "Export1",
     .SeparatorBefore = true,
     .Run = RUN(e.exportMotionFile())},
    {.Id = "ComputeNormals1",
     .Text = "Compute Normals",
     .Menu = "Export1",
     .SeparatorBefore = true,
     .Checked = RULE(e.computeNormals()),
     .Run = RUN(e.setComputeNormals(in.Checked))},
    // Shown for an imported project only.
    {.Id = "ImportedNormals1",
     .Text = "Imported",
     .Menu = "Export1",
     .Visible = RULE(e.project().isImported()),
     .Checked = RULE(e.importedNormals()),
     .Run = RUN(e.setImportedNormals(in.Checked))},
    {.Id = "Exit1",
     .Text = "Exit",
     .Keys = "Ctrl+Q",
     .Menu = "File1",
     .SeparatorBefore = true,
     .Run = RUN(in.Window.closeWindow())},

    // ---- Edit ----
    {.Id = "Undo1",
     .Text = "Undo",
     .Keys = "Ctrl+Z",
     .Menu = "Edit1",
     .Enabled = RULE(e.isEditable() && e.project().canUndo()),
     .Run = RUN(e.undo())},
    {.Id = "Redo1",
     .Text = "Redo",
     .Keys = "Ctrl+Y; Ctrl+Shift+Z",
     .Menu = "Edit1",
     .Enabled = RULE(e.isEditable() && e.project().canRedo()),
     .Run = RUN(e.redo())},
    {.Id = "CreateCube2",
     .Text = "Create Cube",
     .Keys = "Return; Enter",
     .Menu = "Edit1",
     .SeparatorBefore = true,
     .Enabled = RULE(e.isEditable() && boxToCreate(e)),
     .Run = RUN(e.createCubeFromBox())},
    {.Id = "EditCube2",
     .Text = "Edit Cube",
     .Keys = "Return; Enter",
     .Menu = "Edit1",
     .Enabled = RULE(e.isEditable() && editMode(e)),
     .Run = RUN(e.editSelectedCube())},
    {.Id = "DeleteCube1",
     .Text = "Delete Cube",
     .Keys = "Del",
     .Menu = "Edit1",
     .Enabled = RULE(e.isEditable() && editMode(e)),
     .Run = RUN(e.deleteSelectedCube())},
    {.Id = "DuplicateCube1",
     .Text = "Duplicate Cube",
     .Keys = "Ctrl+D",
     .Menu = "Edit1",
     .SeparatorBefore = true,
     .Enabled = cubeSelected,
     .Run = RUN(e.duplicateSelectedCube())},
    {.Id = "MirrorCopy1",
     .Text = "Mirror Copy",
     .Keys = "Ctrl+M",
     .Menu = "Edit1",
     .Enabled = cubeSelected,
     .Run = RUN(e.changeSelectedCube([](VoxelProject& project, int32_t cube) {
         project.mirrorCopyCube(cube);
         return cube + 1;
     }))},
    {.Id = "MoveCubeUp1",
     .Text = "Move Cube Up",
     .Keys = "Ctrl+Up",
     .Menu = "Edit1",
     .Enabled = RULE(cubeSelected(e) && e.selectedCube() > 0),
     .Run = RUN(e.moveSelectedCube(-1))},
    {.Id = "MoveCubeDown1",
     .Text = "Move Cube Down",
     .Keys = "Ctrl+Down",
     .Menu = "Edit1",
     .Enabled = RULE(cubeSelected(e) && e.selectedCube() < e.project().cubeCount() - 1),
     .Run = RUN(e.moveSelectedCube(1))},
    {.Id = "GoToCube1",
     .Text = "Go to Cube...",
     .Keys = "Ctrl+G",
     .Menu = "Edit1",
     .SeparatorBefore = true,
     .Enabled = RULE(e.isEditable() && e.project().cubeCount() > 0),
     .Run = RUN(e.goToCube())},

    // ---- Palette ----
    {.Id = "LoadGamePalette1",
     .Text = "Load Game Palette...",
     .Menu = "Palette1",
     .Run = RUN(e.loadGamePalette())},
    {.Id = "DefaultPalette1",
     .Text = "Default Palette",
     .Menu = "Palette1",
     .Checked = RULE(e.gamePaletteFile().empty()),
     .Run = RUN(e.useDefaultPalette())},
    // The loaded game palette, named and checked; choosing it reads the file
    // again (after it was changed elsewhere).
    {.Id = "GamePalette1",
     .Menu = "Palette1",
     .Visible = RULE(!e.gamePaletteFile().empty()),
     .Checked = RULE(!e.gamePaletteFile().empty()),
     .Run = RUN(const std::string file = e.gamePaletteFile(); e.loadGamePaletteFile(file)),
     .Caption = [](const EditorCore& e) { return e.gamePaletteName(); }},

    // ---- Sections: each a command on the current section ----
    {.Id = "NewSection1",
     .Text = "New Section...",
     .Menu = "Sections1",
     .Enabled = editable,
     .Run = RUN(e.newSection())},
    {.Id = "DuplicateSection1",
     .Text = "Duplicate Section...",
     .Menu = "Sections1",
     .Enabled = editable,
     .Run = RUN(e.duplicateSection())},
    {.Id = "DeleteSection1",
     .Text = "Delete Section",
     .Menu = "Sections1",
     .Enabled = severalSections,
     .Run = RUN(e.deleteSection())},
    {.Id = "RenameSection1",
     .Text = "Rename Section...",
     .Menu = "Sections1",
     .SeparatorBefore = true,
     .Enabled = editable,
     .Run = RUN(e.renameSection())},
    {.Id = "ResizeSection1",
     .Text = "Resize Section...",
     .Menu = "Sections1",
     .Enabled = editable,
     .Run = RUN(e.resizeSection())},
    {.Id = "MoveSectionUp1",
     .Text = "Move Section Up",
     .Menu = "Sections1",
     .SeparatorBefore = true,
     .Enabled = sectionBefore,
     .Run = RUN(e.moveSection(-1))},
    {.Id = "MoveSectionDown1",
     .Text = "Move Section Down",
     .Menu = "Sections1",
     .Enabled = sectionAfter,
     .Run = RUN(e.moveSection(1))},
    {.Id = "PreviousSection1",
     .Text = "Previous Section",
     .Keys = "Ctrl+PgUp",
     .Menu = "Sections1",
     .SeparatorBefore = true,
     .Enabled = sectionBefore,
     .Run = RUN(e.stepSection(-1))},
    {.Id = "NextSection1",
     .Text = "Next Section",
     .Keys = "Ctrl+PgDown",
     .Menu = "Sections1",
     .Enabled = sectionAfter,
     .Run = RUN(e.stepSection(1))},

    // ---- Views (hidden) and View ----
    {.Id = "ResetView1", .Text = "Reset View", .Menu = "N3D1", .Run = RUN(e.preview().resetView())},
    {.Id = "Fit1",
     .Text = "Fit",
     .Keys = "F",
     .Menu = "View4",
     .Enabled = editable,
     .Run = RUN(const int view = in.Window.viewUnderPointer();
                view >= 0 ? e.fitView(view) : e.fitViews())},

    // ---- Help ----
    {.Id = "UsersGuide1",
     .Text = "User's Guide",
     .Keys = "F1",
     .Menu = "Help1",
     .Run = RUN(e.showUserGuide())},
    {.Id = "About1",
     .Text = "About Kvadrel",
     .Menu = "Help1",
     .SeparatorBefore = true,
     .Run = RUN(e.showAbout())},

    // ---- Pop-up menu of the slice views ----
    {.Id = "CreateCube1",
     .Text = "Create Cube",
     .Menu = "PopupMenu1",
     .Enabled = boxToCreate,
     .Visible = cubeMode,
     .Run = RUN(e.createCubeFromBox())},
    {.Id = "EditCube1",
     .Text = "Edit Cube",
     .Menu = "PopupMenu1",
     .Visible = editMode,
     .Run = RUN(e.editSelectedCube())},

    // ---- Pop-up menu of the preview ----
    {.Id = "N1x", .Text = "1x", .Menu = "Magnify1", .Run = RUN(e.preview().setMagnification(1))},
    {.Id = "N2x1", .Text = "2x", .Menu = "Magnify1", .Run = RUN(e.preview().setMagnification(2))},
    {.Id = "N3x1", .Text = "3x", .Menu = "Magnify1", .Run = RUN(e.preview().setMagnification(3))},
    {.Id = "N4x1", .Text = "4x", .Menu = "Magnify1", .Run = RUN(e.preview().setMagnification(4))},
    {.Id = "Front3", .Text = "Front", .Menu = "MenuItem1", .Run = RUN(e.preview().showFront())},
    {.Id = "Front22",
     .Text = "Front2",
     .Menu = "MenuItem1",
     .Run = RUN(e.preview().showFrontAngled())},
    {.Id = "Back2", .Text = "Back", .Menu = "MenuItem1", .Run = RUN(e.preview().showBack())},
    {.Id = "Right2", .Text = "Right", .Menu = "MenuItem1", .Run = RUN(e.preview().showRight())},
    {.Id = "Left2", .Text = "Left", .Menu = "MenuItem1", .Run = RUN(e.preview().showLeft())},
    {.Id = "op2", .Text = "Top", .Menu = "MenuItem1", .Run = RUN(e.preview().showTop())},
    {.Id = "Bottom2", .Text = "Bottom", .Menu = "MenuItem1", .Run = RUN(e.preview().showBottom())},
    {.Id = "Cameo1", .Text = "Cameo", .Menu = "MenuItem1", .Run = RUN(e.preview().showCameo())},
    {.Id = "Cameo22",
     .Text = "Cameo2",
     .Menu = "MenuItem1",
     .Run = RUN(e.preview().showCameoHigh())},
    {.Id = "Holefix1",
     .Text = "Hole fix",
     .Menu = "Options2",
     .Checked = RULE(e.preview().holeFix()),
     .Run = RUN(e.preview().toggleHoleFix())},
    {.Id = "CentreOnModel1",
     .Text = "Centre on Model",
     .Menu = "Options2",
     .Checked = RULE(e.preview().centreOnModel()),
     .Run = RUN(e.preview().toggleCentreOnModel())},
    {.Id = "ShowAllSections1",
     .Text = "Show All Sections",
     .Menu = "Options2",
     .Checked = RULE(e.preview().showAllSections()),
     .Run = RUN(e.preview().toggleShowAllSections())},
    {.Id = "LightingOff1",
     .Text = "Off",
     .Menu = "Lighting1",
     .RadioGroup = "Lighting",
     .Checked = RULE(lightingIs(e, PreviewLighting::Off)),
     .Run = RUN(e.setLighting(PreviewLighting::Off))},
    {.Id = "LightingTS1",
     .Text = "Tiberian Sun",
     .Menu = "Lighting1",
     .RadioGroup = "Lighting",
     .Checked = RULE(lightingIs(e, PreviewLighting::TiberianSun)),
     .Run = RUN(e.setLighting(PreviewLighting::TiberianSun))},
    {.Id = "LightingRA21",
     .Text = "Red Alert 2",
     .Menu = "Lighting1",
     .RadioGroup = "Lighting",
     .Checked = RULE(lightingIs(e, PreviewLighting::RedAlert2)),
     .Run = RUN(e.setLighting(PreviewLighting::RedAlert2))},
#define REMAP_ITEM(id, text, colour)                                                               \
    {                                                                                              \
        .Id = id, .Text = text, .Menu = "Remap1", .RadioGroup = "Remap",                           \
        .Checked = remapIs<colour>, .Run = remapTo<colour>                                         \
    }
    REMAP_ITEM("RemapOff1", "Off", RemapColour::Off),
    REMAP_ITEM("RemapRed1", "Red", RemapColour::Red),
    REMAP_ITEM("RemapBlue1", "Blue", RemapColour::Blue),
    REMAP_ITEM("RemapGreen1", "Green", RemapColour::Green),
    REMAP_ITEM("RemapYellow1", "Yellow", RemapColour::Yellow),
    REMAP_ITEM("RemapOrange1", "Orange", RemapColour::Orange),
    REMAP_ITEM("RemapPurple1", "Purple", RemapColour::Purple),
    REMAP_ITEM("RemapTeal1", "Teal", RemapColour::Teal),
    REMAP_ITEM("RemapGrey1", "Grey", RemapColour::Grey),
#undef REMAP_ITEM

    // ---- Tool buttons: the 3-D controls ----
    {.Id = "SpeedButton1",
     .Text = "Togle Rotate Mode And Single Rotation",
     .Place = CommandPlace::ToolButton,
     .Enabled = editable,
     .Run = RUN(e.preview().toggleRotateMode())},
    {.Id = "SpeedButton14",
     .Place = CommandPlace::ToolButton,
     .Enabled = editable,
     .Run = RUN(e.preview().toggleMagnifierPanel())},
    {.Id = "btn3DRotateX",
     .Text = "Rotate Down",
     .Place = CommandPlace::ToolButton,
     .Enabled = editable,
     .Checked = RULE(e.preview().rotateButtonDown(RotateButton::Down)),
     .Run = RUN(e.preview().rotateDown())},
    {.Id = "btn3DRotateX2",
     .Text = "Rotate Up",
     .Place = CommandPlace::ToolButton,
     .Enabled = editable,
     .Checked = RULE(e.preview().rotateButtonDown(RotateButton::Up)),
     .Run = RUN(e.preview().rotateUp())},
    {.Id = "btn3DRotateY2",
     .Text = "Rotate Left",
     .Place = CommandPlace::ToolButton,
     .Enabled = editable,
     .Checked = RULE(e.preview().rotateButtonDown(RotateButton::Left)),
     .Run = RUN(e.preview().rotateLeft())},
    {.Id = "btn3DRotateY",
     .Text = "Rotate Right",
     .Place = CommandPlace::ToolButton,
     .Enabled = editable,
     .Checked = RULE(e.preview().rotateButtonDown(RotateButton::Right)),
     .Run = RUN(e.preview().rotateRight())},
    {.Id = "SpeedButton15",
     .Place = CommandPlace::ToolButton,
     .Run = RUN(e.preview().setMagnification(1))},
    {.Id = "SpeedButton16",
     .Place = CommandPlace::ToolButton,
     .Run = RUN(e.preview().setMagnification(2))},
    {.Id = "SpeedButton17",
     .Place = CommandPlace::ToolButton,
     .Run = RUN(e.preview().setMagnification(4))},

    // ---- Tool buttons: the tools ----
    {.Id = "SpeedButton2",
     .Text = "Cube Mode",
     .Place = CommandPlace::ToolButton,
     .Enabled = editable,
     .Checked = cubeMode,
     .Run = RUN(e.enterCubeMode())},
    {.Id = "SpeedButton3",
     .Text = "Edit Mode",
     .Place = CommandPlace::ToolButton,
     .Enabled = editable,
     .Checked = editMode,
     .Run = RUN(e.enterEditMode())},
    {.Id = "SpeedButton4",
     .Text = "Draw",
     .Place = CommandPlace::ToolButton,
     .Enabled = editable,
     .Checked = drawing,
     .Run = RUN(e.setDrawing(true))},
    {.Id = "SpeedButton5",
     .Text = "Erase",
     .Place = CommandPlace::ToolButton,
     .Enabled = editable,
     .Checked = erasing,
     .Run = RUN(e.setDrawing(false))},
    {.Id = "SpeedButton6",
     .Text = "Delete Cube",
     .Place = CommandPlace::ToolButton,
     .Visible = editMode,
     .Run = RUN(e.deleteSelectedCube())},

    // ---- Keys of the slice view under the pointer ----
    {.Id = "KeyPgUp",
     .Keys = "PgUp",
     .Place = CommandPlace::Key,
     .Run = RUN(inViewUnderPointer(in, [&e](int view) { e.stepSlice(view, 1); }))},
    {.Id = "KeyPgDown",
     .Keys = "PgDown",
     .Place = CommandPlace::Key,
     .Run = RUN(inViewUnderPointer(in, [&e](int view) { e.stepSlice(view, -1); }))},
    {.Id = "KeyHome",
     .Keys = "Home",
     .Place = CommandPlace::Key,
     .Run = RUN(inViewUnderPointer(in, [&e](int view) { e.resetSlice(view); }))},
    // "Pick Cube": Ctrl+click in the slice view under the pointer.
    {.Id = "PickCube1",
     .Text = "Pick Cube",
     .Place = CommandPlace::ViewClick,
     .Enabled = RULE(e.isEditable() && editMode(e)),
     .Run = RUN(if (in.View >= 0) e.pickCube(in.View, in.X, in.Y))},
    // Drops the box: back to Cube Mode.
    {.Id = "EscapeKey", .Keys = "Esc", .Place = CommandPlace::Key, .Run = RUN(e.enterCubeMode())},
};

#undef RULE
#undef RUN

template <typename Entry> int indexOf(std::span<const Entry> entries, std::string_view id) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (id == entries[i].Id)
            return static_cast<int>(i);
    return -1;
}

} // namespace

std::span<const CommandEntry> commandTable() {
    return kCommands;
}

std::span<const MenuEntry> menuTable() {
    return kMenus;
}

int commandIndex(std::string_view id) {
    return indexOf(commandTable(), id);
}

int menuIndex(std::string_view id) {
    return indexOf(menuTable(), id);
}
