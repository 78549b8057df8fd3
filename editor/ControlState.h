#pragma once

// The state of the main window's named controls, kept by the editor core and
// mirrored into widgets by the window. Names are the controls' names; initial
// values are the window's layout before start-up.

#include "BoxOutline.h"
#include "Palette.h"

#include <array>
#include <string>
#include <vector>

struct WidgetState {
    bool Enabled = true;
    bool Visible = true;
};

// A tool button of a radio group (exactly one of the pair is down).
struct GroupButtonState {
    bool Enabled = true;
    bool Down = false;
};

// The cube list: entries "Cube 1", "Cube 2", ... and the selected entry
// (-1 for none).
struct CubeListState {
    bool Enabled = false;
    bool Visible = false;
    std::vector<std::string> Items;
    int ItemIndex = -1;
};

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

    // Main menu.
    WidgetState Save1{false, true};
    WidgetState SaveAs1{false, true};
    WidgetState Export1{false, true};
    WidgetState Views1{true, false}; // hidden for the whole run
    RecentMenuState OpenRecent1;
    // "Edit" menu: enabled while there is a step to undo or redo.
    WidgetState Undo1{false, true};
    WidgetState Redo1{false, true};

    // File > Export > "Compute Normals"; "Palette" > "Default Palette" is
    // checked while no game palette is loaded.
    bool ComputeNormals1Checked = false;
    bool DefaultPalette1Checked = true;

    // Pop-up menu of the slice views.
    WidgetState CreateCube1{false, true};
    WidgetState EditCube1{true, false};

    // 3-D controls: enabled exactly while editable. Their down states and
    // captions belong to the preview's controls.
    WidgetState SpeedButton1{false, true};
    WidgetState SpeedButton14{false, true};
    WidgetState btn3DRotateX{false, true};
    WidgetState btn3DRotateY{false, true};
    WidgetState btn3DRotateX2{false, true};
    WidgetState btn3DRotateY2{false, true};
    WidgetState spin3Djmp{false, true};
    bool Timer1Enabled = false;

    // Tools: group 1 "Cube Mode" / "Edit Mode", group 2 "Draw" / "Erase".
    GroupButtonState SpeedButton2{false, true};
    GroupButtonState SpeedButton3{false, false};
    GroupButtonState SpeedButton4{false, true};
    GroupButtonState SpeedButton5{false, false};
    CubeListState ComboBox1;
    WidgetState SpeedButton6{true, false}; // "Delete Cube"

    // Caption labels of the tool column.
    CaptionLabelState lblrot;
    CaptionLabelState lbltools;
    CaptionLabelState lblPalette;

    // Active colour swatch and its label.
    PaletteColour pnlActiveColour;
    std::string lblActiveColour = "-";

    // View panels.
    PanelBackgroundState MainPanel;
    PanelBackgroundState LeftViews;
    PanelBackgroundState RightViews;

    // Pointer shape over each slice view, by view index (SliceViews.h); the
    // preview's View0 always shows the arrow.
    std::array<PointerShape, kSliceViews> Cursors{PointerShape::Arrow, PointerShape::Arrow,
                                                  PointerShape::Arrow};

    // Status bar panels: 0 the box size, 1 the pointer position.
    std::array<std::string, 2> StatusPanels;

    // ---- The box and the cube list from the Edit menu, and the View menu ----
    // "Create Cube", "Edit Cube" and "Delete Cube" of the Edit menu: enabled
    // exactly when the pop-up's item or the tool button is shown and enabled.
    WidgetState CreateCube2{false, true};
    WidgetState EditCube2{false, true};
    WidgetState DeleteCube1{false, true};
    // "Duplicate Cube", "Move Cube Up", "Move Cube Down": Edit Mode only.
    WidgetState DuplicateCube1{false, true};
    WidgetState MoveCubeUp1{false, true};
    WidgetState MoveCubeDown1{false, true};
    // "View" menu: "Fit".
    WidgetState Fit1{false, true};
    // One swatch per entry of ComboBox1.
    std::vector<CubeSwatchState> ComboBox1Swatches;
};
