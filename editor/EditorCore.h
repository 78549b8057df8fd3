#pragma once

// The editor: what the user does in the main window, as commands over the
// project (VoxelProject), the box tool and the editor's own state, without
// widgets. The window mirrors controls() into its widgets, paints the views
// and the preview from the read-only state below, forwards events to the
// commands and answers dialogs through EditorDialogs.
//
// The editor's own state is a handful of fields: the mode (cube or edit),
// draw or erase, the active colour, the selected cube, the box tool, whether
// the editor is editable and the file name. controls() works out every named
// control's state from them; only what has a history of its own (the caption
// labels, the panels' colour, the colour swatch, the status texts) is kept.
//
// Invariants:
// - currentSection() is the start-up section until the first load, then the
//   first section of the project's document.
// - After a successful New or Open the editor is editable for the rest of the
//   run; Open switches it off only while it replaces the project.
// - The selected cube is a cube index (0-based, as in VoxelProject) while in
//   Edit Mode, kNoCube otherwise.
// - Commands never throw: a failure ends the running command and is shown
//   through EditorDialogs.

#include "BoxTool.h"
#include "ControlState.h"
#include "EditorDialogs.h"
#include "GamePalette.h"
#include "GameViewNormals.h"
#include "MouseButton.h"
#include "Palette.h"
#include "PreviewController.h"
#include "RecentFiles.h"
#include "SliceViewPaint.h"
#include "UnsavedChanges.h"
#include "ViewNavigation.h"
#include "VoxelProject.h"

#include <VoxelSection.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

class QMimeData;

// The About box's text: "Kvadrel <version>", what it is, the MIT licence and
// its copyright holders.
std::string aboutKvadrelText();

// What the window must repaint after a command.
enum class EditorChange : uint8_t {
    Views,   // the three slice views (images already rebuilt)
    Preview, // the 3-D preview
    Palette, // the palette panel
    Controls // some control's state changed
};

// How many times each repaint was asked for since creation.
struct RepaintCounters {
    uint64_t Views = 0;
    uint64_t Preview = 0;
    uint64_t Palette = 0;
    uint64_t Controls = 0;
};

// Cube Mode draws boxes and makes cubes of them; Edit Mode selects a cube
// of the list and changes or deletes it.
enum class EditorMode : uint8_t { Cube, Edit };

// Milliseconds each frame shows while Motion > Play runs.

// The selected cube when none is.
inline constexpr int32_t kNoCube = -1;

inline constexpr char kUnnamedProject[] = "unnamed.svxl";
inline constexpr char kProjectFilter[] = "Kvadrel File|*.svxl";
inline constexpr char kVoxelFilter[] = "Voxel File|*.vxl";
// What File > "Import VXL..." lists: VXL and MagicaVoxel files.
inline constexpr char kImportFilter[] = "Voxel File|*.vxl *.vox";
inline constexpr char kMagicaVoxelFilter[] = "MagicaVoxel|*.vox";
inline constexpr char kMotionFilter[] = "Motion File|*.hva";
inline constexpr char kGamePaletteFilter[] = "Game Palette|*.pal";

class EditorCore {
public:
    // Creates the start-up state: not editable, colour 16, no document.
    explicit EditorCore(EditorDialogs& dialogs);
    ~EditorCore();
    EditorCore(const EditorCore&) = delete;
    EditorCore& operator=(const EditorCore&) = delete;

    // ---- Start-up -------------------------------------------------------------
    // The window is shown: loads the palette beside the program and paints the
    // view panels in its background colour. The program's directory is the
    // running executable's unless set.
    void windowShown();
    void setProgramDirectory(const std::string& directory);
    std::string programDirectory() const;

    // ---- Project files ----------------------------------------------------------
    void newProject();
    // Asks for a project file and opens it.
    void openProject();
    // Open without the dialog; false when nothing was opened (reported).
    bool openProjectFile(const std::string& path);
    // Open of a project file's bytes, as read from path; the same checks and
    // messages once the file has been read.
    bool openProjectBytes(const std::string& path, std::span<const uint8_t> bytes);
    // Loads a VXL file as the edited document.
    void openVoxelFile(const std::string& path);
    // File > "Import VXL..." (EditorImport.cpp): asks for a VXL file and
    // opens it as a project whose cubes build exactly its used cells: every
    // section with the motion file beside it (same base name, ".hva", every
    // frame), or, for a file of several sections, the one section the
    // chooser names (EditorDialogs::chooseSection, all by default). A motion
    // file that cannot be read or does not fit the model is left out with a
    // warning. The project is named after the file with ".svxl" and has no
    // file until the user saves it (Save asks for a name, offering that one,
    // in the VXL's folder). A file the reader refuses, a section that would
    // need more than 1,000,000 cubes or a cancelled choice changes nothing.
    void importVxl();
    // The import without the file dialog, after the unsaved-changes guard;
    // false when nothing was imported.
    bool importVxlFile(const std::string& path);
    // Both return whether the project file was written.
    bool save();
    bool saveAs();
    // Asks for a file and exports the model for the game, with its motion
    // file beside it (the same name with ".hva").
    void exportFor(Game game);
    // The export without the dialog: the VXL file and the motion file beside
    // it as one step, neither changed unless both are written; false when it
    // failed (reported).
    bool exportTo(const std::string& path, Game game);
    // Asks for a file and writes the motion file.
    void exportMotionFile();
    bool exportMotionTo(const std::string& path);
    // File > Export > "MagicaVoxel (*.vox)" (EditorVoxFiles.cpp): asks for a
    // file and writes every section as a model with its name and place, the
    // palette in use as the file's colours. Cells of colour 0, which a .vox
    // file cannot hold, are written with the nearest colour and a warning.
    void exportVox();
    // The export without the dialog; false when it failed (reported).
    bool exportVoxTo(const std::string& path);

    // ---- Opening a project from outside the Open dialog --------------------------
    // Each one opens as File > Open does (openProjectFile: same checks, messages
    // and state). EditorStartupProject.cpp, EditorProjectDrop.cpp and
    // EditorRecentProjects.cpp.
    // The project named on the command line, opened by openStartupProject.
    void setStartupProject(const std::string& path);
    // Run once the window is shown (after windowShown): opens the startup
    // project, if any, once; false when there was none or it did not open.
    bool openStartupProject();
    // Whether a drag carrying data may be dropped (ProjectDrop).
    bool acceptsDrop(const QMimeData& data) const;
    // Opens the dropped project; a refused drop does nothing, a dropped
    // folder is answered with a message. False when nothing was opened.
    bool dropProject(const QMimeData& data);
    // File > "Open Recent": opens the entry; an entry whose file is gone is
    // removed with a message instead.
    bool openRecentProject(const std::string& path);
    // "Clear List".
    void clearRecentProjects();
    // The list of recent projects; in memory until given a settings store.
    RecentFiles& recentFiles() { return m_recentFiles; }
    const RecentFiles& recentFiles() const { return m_recentFiles; }
    // ---- Unsaved work -------------------------------------------------------------
    // Whether the project changed (any section's cubes, their order, its
    // name, size or tailer, the sections and their order) since it was last
    // created, opened or saved.
    bool hasUnsavedChanges() const;
    // Called first by every command that replaces or closes the project: New,
    // Open, every other way of opening a file, Exit. Without unsaved changes
    // it allows the command without asking. Otherwise it asks "Save changes to
    // <file name>?": Save saves (asking for a name when the project has none
    // or its file is gone) and allows the command only when the file was
    // written; Discard allows it; Cancel refuses it.
    bool maySwitchProject();
    // maySwitchProject for the commands that switch project: a refusal also
    // refreshes the controls.
    bool askToSwitchProject();

    // ---- Cubes and modes ---------------------------------------------------------
    void createCubeFromBox();
    void editSelectedCube();
    void deleteSelectedCube();
    // Cube Mode, with no box; also what pressing the Cube Mode button does.
    void enterCubeMode();
    // Escape: a drag in progress ends as its release would, leaving its box;
    // otherwise Cube Mode with no box, draw or erase as the user set it.
    void escape();
    // Edit Mode with the first cube selected; Cube Mode when there is none.
    void enterEditMode();
    // The user picked entry listIndex (0-based) of the cube list.
    void selectCube(int listIndex);
    // The swatch of cube list entry index of the current section: the cube's
    // colour, crossed out when it erases.
    CubeSwatchState cubeSwatch(int32_t index) const;
    // "Draw" (true) or "Erase" (false), the user's choice that Cube Mode
    // keeps (a selected cube shows its own while it is selected).
    void setDrawing(bool draw);
    // Put back the cube list as it was before (after) the last change,
    // rebuild, back to Cube Mode with no box, draw or erase as the user set it.
    void undo();
    void redo();

    // ---- The slice views' pointer (view index 0, 1, 2; pixels of the view) ----
    void pointerPressed(int view, MouseButton button, int32_t x, int32_t y);
    void pointerMoved(int view, int32_t x, int32_t y);
    void pointerReleased(int view, MouseButton button, int32_t x, int32_t y);
    // The pointer left the view: no cell is under it any more.
    void pointerLeft(int view);
    // Whether a left press at pixel (x, y) of a view would grab a handle of
    // the box and start dragging it (a Ctrl+press there that moves away
    // drags the handle instead of picking a cube).
    bool pressGrabsHandle(int view, int32_t x, int32_t y) const;
    void clearStatus();

    // ---- Finding a cube (EditorCubePick.cpp) -----------------------------------
    // "Pick Cube", a Ctrl+click at pixel (x, y) of a slice view in Edit Mode:
    // selects the last cube of the list that paints or erases the clicked
    // cell and shows its box. The clicked cell is the used cell the view
    // shows there; where it shows none, the first cell along the view's ray
    // that a cube holds. Nothing changes when no cube holds one.
    void pickCube(int view, int32_t x, int32_t y);
    // "Go to Cube...": asks for a cube number (1-based, as the list labels
    // count) and selects that cube in Edit Mode.
    void goToCube();

    // ---- More on the cube list (Edit Mode, a cube selected) ---------------------
    // A copy of the selected cube right after it, which becomes the selection.
    void duplicateSelectedCube();
    // Mirror Copy: the selected cube's mirror image across the middle of the
    // grid along axis (0 X, 1 Y, 2 Z) right after it, as the selection.
    void mirrorCopySelectedCube(int axis);
    // The selected cube one place earlier (delta -1) or later (+1) in the
    // list; it stays selected. Each is one undo step.
    void moveSelectedCube(int delta);
    // A change of the cube list made around the selected cube (Edit Mode, a
    // cube selected, editable; otherwise nothing): change gets the project and
    // the selected cube's index and returns the cube to select afterwards.
    // A change the project refuses (CubeChangeRefused) is shown as a warning
    // and changes nothing; otherwise the views and the preview are rebuilt.
    using SelectedCubeChange = std::function<int32_t(VoxelProject& project, int32_t cube)>;
    void changeSelectedCube(const SelectedCubeChange& change);
    // Edit Mode with a cube of the list selected.
    bool cubeSelected() const;

    // ---- Sections (EditorSectionCommands.cpp) -------------------------------------
    // The Sections menu over VoxelProject's section commands: each asks what
    // it needs through EditorDialogs::askSection, is one undo step, shows a
    // refusal (SectionChangeRefused) as a warning, and afterwards the views,
    // the box, the cube list and the preview show the project's current
    // section in Cube Mode. Nothing happens while not editable.
    // New Section: a name and size, the current section's size offered.
    void newSection();
    // A copy of the current section after it, under a new name ("NAME copy"
    // proposed).
    void duplicateSection();
    // Deletes the current section (not the last one).
    void deleteSection();
    void renameSection();
    // The current section one place earlier (delta -1) or later (+1).
    void moveSection(int delta);
    // A new size for the current section; its cubes stay where they are.
    void resizeSection();
    // Makes section index (0-based) current; not an undo step. Anything
    // else keeps the current section. Edit Mode stays, on the new section's
    // first cube, where it has cubes.
    void selectSection(int32_t index);
    // The section delta places from the current one, when there is one.
    void stepSection(int delta);

    // ---- Placement and motion frames (EditorMotionCommands.cpp) ---------------------
    // Sections > "Placement..." and the Motion menu over VoxelProject's
    // placement and frame commands: each change is one undo step, a refusal
    // (SectionChangeRefused) shows as a warning, and the preview shows the
    // result (Show All Sections places every section in the current frame).
    // Nothing happens while not editable.
    // The current section's scale and bounds by the placement dialog, shown
    // in the preview as its values change; one step when OK accepts values
    // other than the held ones, none when cancelled.
    void editPlacement();
    // "Sit on the Ground" for the current section.
    void sitOnGround();
    // Add Frame, Duplicate Frame, Delete Frame, Move Frame (delta -1, +1) on
    // the current frame.
    void addFrame();
    void duplicateFrame();
    void deleteFrame();
    void moveFrame(int delta);
    // Makes frame index (0-based) current; the frame delta places from the
    // current one, when there is one. Not undo steps.
    void selectFrame(int32_t index);
    void stepFrame(int delta);
    // The current section's transform in the current frame by the transform
    // dialog: the translation and turn it accepted (a field left as shown
    // keeps the matrix's own value).
    void editTransform();
    // Nudges: the translation along axis (0, 1, 2) moved by delta units of
    // the motion file, or the turn about axis changed by delta degrees.
    void nudgeTranslation(int axis, double delta);
    void nudgeTurn(int axis, double delta);
    // Play (Motion > Play and the game view's Play button): shows the frames
    // one after another, the first after the last, one per tick of the
    // window's play timer (ControlState's PlayTimerEnabled, every
    // PlayTimerInterval, the game view's rate) while playing: the game
    // view's frame while it is on, else the current frame. Any change of
    // the frames, and turning the game view on or off, stops it.
    bool playing() const { return m_playing; }
    void togglePlay();
    void playTick();

    // ---- Zoom, scroll and slices of the slice views (view index 0, 1, 2) --------
    // Each view's paint box size in pixels, for clamping and fitting; the
    // view's image is clamped to it at once.
    void setViewBoxSize(int view, int32_t width, int32_t height);
    // Zoom steps (positive: larger) about the view's pixel (x, y).
    void zoomView(int view, int steps, int32_t x, int32_t y);
    // The image moved by (dx, dy) pixels.
    void scrollView(int view, int32_t dx, int32_t dy);
    // The whole grid into the view (fitViews: into every view).
    void fitView(int view);
    void fitViews();
    // steps > 0 deeper into the model, < 0 back towards the outermost slice.
    void stepSlice(int view, int steps);
    // Back to the outermost slice.
    void resetSlice(int view);
    // The slice (cell index on the view's axis) a view shows while it is not
    // at its outermost one; nothing there.
    std::optional<int32_t> shownSlice(int view) const;
    const SliceViewport& viewport(int view) const;
    // The sign that part of the view's image lies outside its box; none while
    // not editable or where the image fits.
    ScrollThumbs scrollThumbs(int view) const;

    // ---- Palette ------------------------------------------------------------------
    // Returns false when the file was refused or could not be read (reported).
    bool loadPaletteFile(const std::string& path);
    void setActiveColour(int32_t index);
    // A release of any button at (x, y) over a palette panel of that size.
    void pickPaletteColour(int32_t x, int32_t y, int32_t panelWidth, int32_t panelHeight);
    // The colour a palette panel cell is painted with (grey while not editable).
    PaletteColour paletteCellColour(int index) const;

    // ---- The game's look (EditorGameLook.cpp) ---------------------------------------
    // File > Export > "Compute Normals": the exports write normals computed
    // from the model's shape (on) or all 0 (off, the default). Remembered
    // between runs (UserSettings.h); read when the window is shown.
    void setComputeNormals(bool on);
    void loadComputeNormalsSetting();
    bool computeNormals() const { return m_computeNormals; }
    ExportNormals exportNormals() const;
    // File > Export > "Imported" (an imported project only, on from its
    // import or opening): cells that still hold their imported colour keep
    // their imported normals, every other cell gets computed normals.
    void setImportedNormals(bool on);
    bool importedNormals() const;
    // The preview's "Lighting": Off, Tiberian Sun or Red Alert 2.
    void setLighting(PreviewLighting lighting);
    // "Palette" > "Load Game Palette...": asks for a *.pal file; its colours
    // replace entries 0..255 of the views, the palette panel and the preview.
    // A refused file is reported, naming it and the reason; the palette stays.
    void loadGamePalette();
    bool loadGamePaletteFile(const std::string& path);
    // "Palette" > "Default Palette": entries 0..255 back to the palette file
    // loaded at start-up.
    void useDefaultPalette();
    // The game palette in use; empty for the default palette.
    const std::string& gamePaletteFile() const { return m_gamePaletteFile; }
    // Its file's name without the folder ("unittem.pal"), the caption of its
    // checked item in the "Palette" menu; empty for the default palette.
    std::string gamePaletteName() const;

    // ---- Help (EditorHelp.cpp) ---------------------------------------------------------
    // "User's Guide": the guide found where the program is installed (or, run
    // from the build folder, in the source tree; UserGuideLocation.h), opened
    // through EditorDialogs; a guide not found or not opened is reported.
    void showUserGuide();
    // "About Kvadrel": the version and the licence (aboutKvadrelText()).
    void showAbout();

    // ---- Repaints -------------------------------------------------------------------
    // Rebuild the slice views' images (while editable) and ask for a repaint.
    void refreshViews();
    void refreshAll();
    // The preview: repaint, and back to the views' home position.
    void refreshPreview();
    void resetPreview();
    // Runs before each slice view is painted: while editable, the edited
    // section's cursor goes to the last slice of every axis (where the next
    // rebuild of a view starts); says what the paint is to do.
    SliceViewPaint prepareViewPaint();
    void setChangeListener(std::function<void(EditorChange)> listener);
    const RepaintCounters& repaints() const { return m_repaints; }

    // ---- Read-only state ------------------------------------------------------------
    ControlState controls() const;
    EditorMode mode() const { return m_mode; }
    bool drawing() const { return m_drawing; }
    int32_t activeColour() const { return m_activeColour; }
    int32_t selectedCube() const { return m_selectedCube; }
    const BoxTool& box() const { return m_box; }
    const BoxOutline& outlines() const { return m_box.outlines(); }
    bool isEditable() const { return m_editable; }
    const std::string& fileName() const { return m_fileName; }
    const VoxelProject& project() const { return m_project; }
    const CubeList& cubes() const { return m_project.cubes(); }
    const VoxelSection& currentSection() const { return *m_currentSection; }
    const PaletteTable& palette() const { return m_palette; }
    // The preview's own controls (rotation, magnification, presets).
    PreviewController& preview() { return m_preview; }
    const PreviewController& preview() const { return m_preview; }
    EditorDialogs& dialogs() { return m_dialogs; }

private:
    // What the preview's controls read from the editor.
    class PreviewHost : public IPreviewHost {
    public:
        explicit PreviewHost(EditorCore& core) : m_core(core) {}
        bool isEditable() const override { return m_core.m_editable; }
        VoxelSection* selectLastSection() override;
        const ColourTable& Palette() const override { return m_core.m_palette; }
        bool placeSections(std::vector<PlacedSection>& Sections, int32_t& Current) override;
        uint32_t motionFrames() override;
        bool gameSections(uint32_t Frame, std::vector<GameSection>& Sections,
                          uint8_t& NormalsType) override;
        void previewRepainted() override { m_core.notify(EditorChange::Preview); }
        void gameViewToggled() override;

    private:
        EditorCore& m_core;
    };

    // Runs a command; a failure stops it and is shown to the user.
    void runCommand(const std::function<void()>& command);
    void notify(EditorChange change);
    void repaintPalette();
    void setEditable(bool editable);
    void resetAfterLoad();
    void loadPalette(const std::string& path);
    void paletteColoursChanged();

    // Cubes and modes.
    // Cube Mode with no box and no selection; draw or erase as the user set it.
    void toCubeMode();
    // The same without refreshing the views, for a command that refreshes
    // them afterwards.
    void leaveForCubeMode();
    void showSelectedCube(int32_t index);
    // cube with the box's corners, the active colour and draw or erase; the
    // rest of cube (its reserved bytes) is kept.
    Cube cubeFromBox(Cube cube) const;
    // Runs a change of the cube list. A change the project refuses (a box
    // outside the grid, ...) changes nothing; it is shown as a warning and
    // false returned.
    bool storeChange(const std::function<void()>& store);
    void restoreCubes();

    // The pointer.
    ViewCell cellAt(int view, int32_t x, int32_t y) const;
    void applyBoxEffect(const BoxToolEffect& effect, int32_t x, int32_t y);
    // The status panels for the box's size and the pointer's pixel.
    void updateStatus(const VoxelBox& box, int32_t x, int32_t y);
    // The first status panel for the selected cube's size (empty for none).
    void showSelectionStatus();

    // Project files.
    void loadVoxelFile(const std::string& path);
    // After a document is loaded: editable when it loaded, the preview and
    // the views at their home position, the views repainted.
    void showLoadedDocument();
    // The New Voxel dialog shown with the template's sizes; nothing on Cancel.
    std::optional<NewVoxelDialogResult> askNewVoxelSizes();
    void createNewVoxel(const NewVoxelDialogResult& answer);
    bool openProjectAt(const std::string& path);
    void openProjectContents(const std::string& path, std::span<const uint8_t> bytes);
    // Makes contents the project, named fileName; says what import data was
    // dropped, if any.
    void openContents(const std::string& fileName, ProjectFileContents contents);
    bool importVxlAt(const std::string& path);
    // A MagicaVoxel file (importVxlAt hands over "*.vox"): every model a
    // section, its colours matched to the palette in use, the match reported.
    bool importVoxAt(const std::string& path);
    // A message box with caption "Kvadrel", a warning icon and OK.
    void showWarning(const std::string& text);
    // Sections: runs a change of the project's sections (editable only; a
    // refusal is shown as a warning), then shows the current section.
    void changeSections(const std::function<void()>& change);
    // Runs a placement or frame change and shows it in the preview.
    void changeMotion(const std::function<void()>& change);
    void changeTransform(const std::function<HvaMatrix(const HvaMatrix&)>& change);
    // The views, the box and the preview on the project's current section
    // (after a section command, its undo or redo), in Cube Mode.
    void showCurrentSection();
    // The editor's section pointer on the project's current section, whose
    // views look as a loaded project's do, its cursor on the last cells.
    void pointAtCurrentSection();
    // A name no section has: base, or base with " 2", " 3", ... cut to fit.
    std::string unusedSectionName(const std::string& base) const;
    // The cube Pick Cube finds under pixel (x, y) of a view.
    std::optional<int32_t> cubeUnder(int view, int32_t x, int32_t y) const;
    void pointAtFirstSection();

    // A file dialog's request opening in the project's folder and, with a
    // suffix, proposing the project's base name with it ("tank.vxl").
    FileDialogRequest fileRequest(const char* filter, const char* suffix, const char* title,
                                  bool proposeName) const;

    // Unsaved work.
    void markSaved();
    bool saveBeforeSwitching();

    EditorDialogs& m_dialogs;
    VoxelProject m_project;
    std::unique_ptr<VoxelSection> m_startupSection;
    VoxelSection* m_currentSection = nullptr;
    std::string m_programDirectory;
    PaletteTable m_palette{};

    // The editor's own state.
    EditorMode m_mode = EditorMode::Cube;
    bool m_drawing = true;       // what Draw and Erase show
    bool m_chosenDrawing = true; // as the user last set it
    int32_t m_activeColour = 0;
    int32_t m_selectedCube = kNoCube;
    BoxTool m_box;
    bool m_editable = false;
    std::string m_fileName;
    // Set while the project's name has no file yet (an import): the folder
    // the save and export dialogs open in.
    std::optional<std::string> m_unwrittenFolder;

    // The project as last created, opened or saved.
    UnsavedChanges m_saved;
    // The slice views' box sizes and slices.
    ViewNavigation m_navigation;

    // Controls with a history of their own.
    bool m_captionsLit = false;                 // navy once editable, for good
    std::optional<PaletteColour> m_panelColour; // set when the window is shown
    PaletteColour m_swatch;                     // the active colour as last set
    std::string m_swatchLabel = "-";
    std::array<std::string, 2> m_status;
    // Where the pointer was last seen over a slice view (its pixel); the cell
    // under it is worked out from the views as they are now.
    struct PointerPlace {
        int View = 0;
        int32_t X = 0;
        int32_t Y = 0;
    };
    std::optional<PointerPlace> m_pointerPlace;
    // Where the last press, move or release over a slice view was (Escape
    // ends a drag there).
    std::optional<PointerPlace> m_gesturePlace;

    // Play of the motion frames.
    bool m_playing = false;

    // The game's look.
    bool m_computeNormals = false;
    bool m_importedNormals = false;
    PaletteTable m_defaultPalette{}; // as loaded at start-up
    std::string m_gamePaletteFile;
    // Opening from outside the Open dialog.
    std::optional<std::string> m_startupProject;
    RecentFiles m_recentFiles;

    GameViewNormals m_gameNormals;
    std::vector<PlacedSection> m_gamePlaced; // kept from repaint to repaint
    // The transform dialog's values, shown in the game view while it is open.
    struct ShownTransform {
        int32_t Section = 0;
        int32_t Frame = 0;
        HvaMatrix Matrix{};
    };
    std::optional<ShownTransform> m_shownTransform;
    PreviewHost m_previewHost{*this};
    PreviewController m_preview{m_previewHost};
    std::function<void(EditorChange)> m_listener;
    RepaintCounters m_repaints;
    // Moves whenever the palette's colours change (the cube list's swatches).
    uint64_t m_paletteRevision = 0;
};
