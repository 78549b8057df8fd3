#pragma once

// The state of the main window's named controls, kept by the editor core and
// mirrored into widgets by the window. Names are the controls' names; initial
// values are the window's layout before start-up.

#include "BoxOutline.h"
#include "Palette.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct WidgetState {
    bool Enabled = true;
    bool Visible = true;
};

// The state of one command's control (a menu item, a tool button or a key)
// or of one menu, as the command table's rules give it (CommandTable.h).
// Checked is a menu item's check mark or a tool button's down state.
struct ActionState {
    bool Enabled = true;
    bool Visible = true;
    bool Checked = false;
    // The caption of an entry whose caption follows the state; empty for others.
    std::string Text;
};

// A list of named entries and the selected one (-1 for none): the section
// list.
struct ChoiceListState {
    bool Enabled = false;
    bool Visible = false;
    std::vector<std::string> Items;
    int ItemIndex = -1;
};

// The cube list: Count entries "Cube 1", "Cube 2", ... (cubeListEntryText),
// each with its swatch (EditorCore::cubeSwatch), read only for the entries
// shown; Revision changes whenever an entry's swatch or the count may have
// changed, and the selected entry (-1 for none).
struct CubeListState {
    bool Enabled = false;
    bool Visible = false;
    int32_t Count = 0;
    uint64_t Revision = 0;
    int ItemIndex = -1;
};

// The text of cube list entry index (0-based): "Cube index+1".
std::string cubeListEntryText(int32_t index);

// The three caption labels. SystemColours: the layout's colours (button
// shadow background, white text); otherwise Background and Text.
struct CaptionLabelState {
    bool SystemColours = true;
    PaletteColour Background;
    PaletteColour Text{255, 255, 255};
};

// A panel whose background is the system's button face until start-up sets
// it to the palette's background entry.
struct PanelBackgroundState {
    bool SystemColour = true;
    PaletteColour Colour;
};

// File > "Open Recent": one entry per recent project, newest first, its
// caption the file name and the folder ("model.svxl (/home/me/models)").
// Enabled while the list has an entry; "Clear List" closes it.
struct RecentProjectItem {
    std::string Caption;
    std::string Path;
};
struct RecentMenuState {
    bool Enabled = false;
    std::vector<RecentProjectItem> Items;
};

// The swatch beside a cube list entry: the cube's colour, crossed out when
// the cube erases.
struct CubeSwatchState {
    PaletteColour Colour;
    bool Erase = false;
    friend bool operator==(const CubeSwatchState&, const CubeSwatchState&) = default;
};

struct ControlState {
    // Window caption (the title).
    std::string Caption = " ";

    // One state per entry of commandTable() and of menuTable(), in their
    // order; command() and menu() find one by its control's name.
    std::vector<ActionState> Commands;
    std::vector<ActionState> Menus;
    const ActionState& command(std::string_view id) const;
    const ActionState& menu(std::string_view id) const;

    // File > "Open Recent".
    RecentMenuState RecentProjects;

    // The step field: enabled exactly while editable; its text and the step
    // read from it. PreviewTimer runs exactly while editable.
    WidgetState RotationStepBox{false, true};
    std::string RotationStepText = "10";
    int32_t RotationStepValue = 10;
    bool PreviewTimerEnabled = false;

    // The preview's mode button caption ("R" or "N"), the magnification panel
    // and the magnification caption drawn on PreviewBox ("2x").
    std::string RotateModeCaption = "R";
    bool MagnifierPanelVisible = false;
    std::string PreviewCaption = "2x";

    // "Game View"'s panel (GameViewFields), shown while the game view is on:
    // the facing field (0..31), the motion frame field (the current frame
    // counted from 1, as the frame list and the dialogs count, to
    // FrameFieldMaximum, the frames shown), the Play button's caption ("Play", "Stop" while
    // the frames play) and the play rate field (frames a second). The
    // window's one play timer (Motion > Play and this Play button) runs
    // exactly while the frames play and there is more than one, every
    // PlayTimerInterval milliseconds.
    bool GameViewFieldsVisible = false;
    int32_t FacingField = 0;
    int32_t FrameField = 1;
    int32_t FrameFieldMaximum = 1;
    std::string PlayButtonCaption = "Play";
    int32_t PlayRateField = 10;
    bool PlayTimerEnabled = false;
    int32_t PlayTimerInterval = 100;

    // The cube list of the tools.
    CubeListState CubeListBox;
    // The list of sections below it (their names, the current one chosen):
    // shown while the project has several sections, enabled while editable.
    ChoiceListState SectionList;
    // The motion frames ("Frame 1", ...; the current one chosen): shown
    // while the project has several frames, enabled while editable.
    ChoiceListState FrameList;

    // Caption labels of the tool column.
    CaptionLabelState RotationLabel;
    CaptionLabelState ToolsLabel;
    CaptionLabelState PaletteLabel;

    // Active colour swatch and its label.
    PaletteColour ActiveColourPanel;
    std::string ActiveColourLabel = "-";
    // The palette panel names the cell under the pointer in a tooltip while
    // its cells show their colours (editable).
    bool PaletteToolTips = false;

    // View panels.
    PanelBackgroundState MainPanel;
    PanelBackgroundState LeftViews;
    PanelBackgroundState RightViews;

    // Pointer shape over each slice view, by view index (SliceViews.h); the
    // preview's PreviewBox always shows the arrow.
    std::array<PointerShape, kSliceViews> Cursors{PointerShape::Arrow, PointerShape::Arrow,
                                                  PointerShape::Arrow};

    // Status bar panels: 0 the box size, 1 the pointer position.
    std::array<std::string, 2> StatusPanels;
    // The status panel of the cell under the pointer in a slice view
    // ("Cell 5, 5, 12: colour 170", CellUnderPointer.h); empty while the
    // pointer is over no cell of a slice view or the editor is not editable.
    std::string StatusCell;
};
