#pragma once

// The editor: the whole working state of the main window and every command
// that changes it, without widgets. The window mirrors Controls into widgets,
// paints the views and the preview from the state below, forwards events to
// the handlers and answers dialogs through EditorDialogs.
//
// Invariants:
// - CurrentSection is never null: the start-up section until the first load,
//   then the first section of *Voxel (owned by the document).
// - After a successful New or Open the editor is editable for the rest of the
//   run; Open switches it off only while it replaces the project.
// - Every cube in Project lies inside the grid, so building never fails;
//   Create Cube, Edit Cube and Open refuse anything else.
// - SelectedCube is 1..Project.Count while Edit Mode is down, 0 otherwise.
// - Handlers never throw: a failure ends the running command and is shown
//   through EditorDialogs.

#include "BoxOutline.h"
#include "ControlState.h"
#include "Cube.h"
#include "EditorDialogs.h"
#include "Palette.h"
#include "PreviewControls.h"
#include "UndoHistory.h"

#include <Voxel.h>
#include <VoxelSection.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

enum class MouseButton : uint8_t { Left, Right, Middle };

// What the window must repaint after a command.
enum class EditorChange : uint8_t {
    Views,   // the three slice views (images already rebuilt)
    Preview, // the 3-D preview
    Palette, // the palette panel
    Controls // some entry of Controls changed
};

// How many times each repaint was asked for since creation.
struct RepaintCounters {
    uint64_t Views = 0;
    uint64_t Preview = 0;
    uint64_t Palette = 0;
    uint64_t Controls = 0;
};

inline constexpr char kUnnamedProject[] = "unnamed.svxl";
inline constexpr char kProjectFilter[] = "Kvadrel File|*.svxl";
inline constexpr char kVoxelFilter[] = "Voxel File|*.vxl";
inline constexpr char kMotionFilter[] = "Motion File|*.hva";
inline constexpr uint8_t kNormalsTiberianSun = 2;
inline constexpr uint8_t kNormalsRedAlert2 = 4;

class EditorCore {
    // What the preview's controls read from the editor.
    class PreviewHost : public IPreviewHost {
    public:
        explicit PreviewHost(EditorCore& core) : m_core(core) {}
        bool IsEditable() const override { return m_core.IsEditable; }
        TVoxelSection* SelectLastSection() override;
        const TPalette& Palette() const override { return m_core.Palette; }

    private:
        EditorCore& m_core;
    };
    PreviewHost m_previewHost{*this};

public:
    // Runs FormCreate: the window does not call it again.
    explicit EditorCore(EditorDialogs& dialogs);
    ~EditorCore();
    EditorCore(const EditorCore&) = delete;
    EditorCore& operator=(const EditorCore&) = delete;

    // ---- State of the main window -------------------------------------------
    std::string PaletteKey;
    PaletteTable Palette{};
    TVoxelSection* CurrentSection = nullptr;
    std::unique_ptr<TVoxel> Voxel;
    Ttempview Outlines;
    int32_t ActiveColour = 0;
    bool Dragging = false;
    bool IsEditable = false;
    int32_t Corner1X = 0, Corner1Y = 0, Corner1Z = 0;
    int32_t Corner2X = 0, Corner2Y = 0, Corner2Z = 0;
    int32_t BoxMinX = 0, BoxMinY = 0, BoxMinZ = 0;
    int32_t BoxMaxX = 0, BoxMaxY = 0, BoxMaxZ = 0;
    bool BoxDefined = false;
    uint8_t GrabbedHandle = 0;
    std::string FileName;
    TSVXL Project;
    int32_t SelectedCube = 0;

    ControlState Controls;

    // The 3-D preview's controls and its renderer (Preview.Voxel3DView). The
    // angles, rotation flags and button states live there; SetIsEditable sets
    // Preview.Enabled together with the enabled state in Controls.
    TPreviewControls Preview{m_previewHost};

    // ---- Start-up and editable state ----------------------------------------
    // Creates the document and the start-up section; not editable, colour 16.
    void FormCreate();
    // Loads the palette beside the program (the window lays out its views
    // first). The program's directory is the running executable's unless set.
    void FormShow();
    void setProgramDirectory(const std::string& directory);
    std::string programDirectory() const;
    void SetIsEditable(bool Value);
    void ResetAfterLoad();

    // ---- Project files, New, exports ----------------------------------------
    void Open1Click();          // New
    void Open2Click();          // Open
    void Save1Click();          // Save
    void SaveAs1Click();        // Save As
    void iberianSunvxl1Click(); // export for Tiberian Sun (normals type 2)
    void vxl1Click();           // export for Red Alert 2 (normals type 4)
    void hva1Click();           // export of the motion file (*.hva)
    // Loads a VXL file as the edited voxel.
    void OpenVoxelFile(const std::string& Path);
    // Exports to path with the normals type without asking for a file; the
    // body of both export commands. Returns false when it failed (reported).
    bool exportTo(const std::string& path, uint8_t normalsType);
    // Writes the motion file for the document: one frame, every section at
    // the identity transform. Returns false when it failed (reported).
    bool exportMotionTo(const std::string& path);
    // Open without the open dialog. Returns false when nothing was opened.
    bool openProject(const std::string& path);
    // Open of a project file's bytes, as read from path; the same checks
    // and messages as openProject once the file has been read.
    bool openProjectBytes(const std::string& path, std::span<const uint8_t> bytes);

    // ---- Cubes ---------------------------------------------------------------
    void buildvxl();
    void CreateCube1Click();
    void EditCube1Click();
    void SpeedButton2Click(); // Cube Mode (puts the button down)
    void SpeedButton3Click(); // Edit Mode (puts the button down)
    void SpeedButton6Click(); // Delete Cube
    void ComboBox1Change();   // reads Controls.ComboBox1.ItemIndex
    // The user picked entry index (0-based) of the cube list.
    void selectCubeListEntry(int index);
    // Edit > Undo and Edit > Redo: put back the cube list as it was before
    // (after) the last change, rebuild, back to Cube Mode with no box.
    void Undo1Click();
    void Redo1Click();
    const UndoHistory& undoHistory() const { return m_undo; }
    // The user put "Draw" (true) or "Erase" (false) down.
    void setDrawDown(bool draw);

    // ---- Box drawing and handle dragging (view index 0, 1, 2) ---------------
    void View1MouseDown(MouseButton Button, int32_t X, int32_t Y);
    void View2MouseDown(MouseButton Button, int32_t X, int32_t Y);
    void View3MouseDown(MouseButton Button, int32_t X, int32_t Y);
    void View1MouseMove(int32_t X, int32_t Y);
    void View2MouseMove(int32_t X, int32_t Y);
    void View3MouseMove(int32_t X, int32_t Y);
    void View1MouseUp(MouseButton Button, int32_t X, int32_t Y);
    void View2MouseUp(MouseButton Button, int32_t X, int32_t Y);
    void View3MouseUp(MouseButton Button, int32_t X, int32_t Y);
    // The same, by view index: what the window forwards.
    void viewMouseDown(int view, MouseButton Button, int32_t X, int32_t Y);
    void viewMouseMove(int view, int32_t X, int32_t Y);
    void viewMouseUp(int view, MouseButton Button, int32_t X, int32_t Y);

    void ViewMouseDown(int view, MouseButton Button, int32_t X, int32_t Y);
    void ViewMouseMove(int view, int32_t X, int32_t Y);
    void ViewMouseUp(int view, MouseButton Button, int32_t X, int32_t Y);
    void ViewMouseDownSelect(int view, MouseButton Button, int32_t X, int32_t Y);
    void ViewMouseMoveSelect(int view, int32_t X, int32_t Y);
    void ViewMouseUpSelect(int view, MouseButton Button, int32_t X, int32_t Y);

    // Pixel to voxel in view index view.
    void TranslateClick(int view, int32_t PX, int32_t PY, int32_t& X, int32_t& Y, int32_t& Z) const;
    void TranslateClick2(int view, int32_t PX, int32_t PY, int32_t& X, int32_t& Y,
                         int32_t& Z) const;
    void TranslateClick3(int view, int32_t PX, int32_t PY, int32_t& X, int32_t& Y,
                         int32_t& Z) const;

    void UpdateStatus(int32_t X, int32_t Y);
    void ClearStatus();

    // ---- Palette ---------------------------------------------------------------
    // Returns false when the file was refused or could not be read (reported).
    bool LoadPaletteFromFile(const std::string& FileName);
    void SetActiveColour(int32_t Index);
    // A release of any button at (X, Y) over a palette panel of that size.
    void cnvPaletteMouseUp(int32_t X, int32_t Y, int32_t panelWidth, int32_t panelHeight);
    // The colour a palette panel cell is painted with (grey while not editable).
    PaletteColour paletteCellColour(int index) const;

    // ---- Repaints ---------------------------------------------------------------
    // Rebuild the slice views' images (while editable) and ask for a repaint.
    void RefreshViews();
    void RefreshAll();
    // The preview's side (forwarded to the preview's controls).
    void Refresh3D();
    void Refresh3DView();
    void view3d_btn_resetx();
    void view3d_btn_resety();

    void setChangeListener(std::function<void(EditorChange)> listener);
    const RepaintCounters& repaints() const { return m_repaints; }

    EditorDialogs& dialogs() { return m_dialogs; }

private:
    void notify(EditorChange change);
    void repaintPalette();
    void loadPalette(const std::string& fileName);
    void enterCubeModeState();
    void emptyOutlines();
    void setAllCursors(PointerShape shape);
    void rebuildOutlines(int32_t X1, int32_t Y1, int32_t Z1, int32_t X2, int32_t Y2, int32_t Z2);
    bool boxInsideGrid() const;
    bool refuseBoxOutsideGrid();
    bool cubeSelected() const;
    void CreateNewVoxel();
    void openVoxelFileBody(const std::string& Path);
    void openProjectBody(const std::string& path, std::span<const uint8_t> bytes);
    void exportCommand(uint8_t normalsType);
    void writeProjectTo(const std::string& path);
    void setTitleFromFileName();
    void pointAtFirstSection();
    bool viewsReady(int view) const;
    void viewPixelToCell(int view, int32_t PX, int32_t PY, int32_t& I, int32_t& J) const;
    bool pointerInImage(int view, int32_t PX, int32_t PY) const;
    bool insideGrid(int32_t x, int32_t y, int32_t z) const;
    BoxRanges boxRangesFromCorners(int view) const;
    BoxRanges boxRangesFromBox(int view) const;
    void storeBoxRanges(int view, const BoxRanges& box);
    void normaliseBoxFromCorners();
    template <typename Command> void runCommand(Command&& command);
    void recordCubeChange(const TSVXL& before);
    void restoreCubes(TSVXL cubes);
    void updateUndoControls();

    EditorDialogs& m_dialogs;
    std::unique_ptr<TVoxelSection> m_startupSection;
    std::string m_programDirectory;
    std::function<void(EditorChange)> m_listener;
    RepaintCounters m_repaints;
    UndoHistory m_undo;
};
