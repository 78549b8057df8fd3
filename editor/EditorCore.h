#pragma once

// The editor: what the user does in the main window, as commands over the
// project (VoxelProject), the box tool and the editor's own state, without
// widgets. The window mirrors controls() into its widgets, paints the views
// and the preview from the read-only state below, forwards events to the
// commands and answers dialogs through EditorDialogs.
//
// The commands come in parts, one concern each, reached from the editor:
// files() (New, Open, Import, Save, the exports), edit() (the cube list and
// the modes, Undo and Redo), pointer() (the slice views' pointer and Pick
// Cube), sections(), motion() (the motion frames), views() (zoom, scroll and
// slices) and colours() (the palette and the game's look). The parts keep
// no state of the editor's own but what only they use; the rest is here,
// where controls() reads it.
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

#include "ColourCommands.h"
#include "CubeCommands.h"
#include "EditorTypes.h"
#include "MotionCommands.h"
#include "ProjectFiles.h"
#include "SectionCommands.h"
#include "SlicePointer.h"
#include "ViewCommands.h"

#include <type_traits>

class EditorCore {
public:
    // Creates the start-up state: not editable, colour 16, no document.
    explicit EditorCore(EditorDialogs& dialogs);
    ~EditorCore();
    EditorCore(const EditorCore&) = delete;
    EditorCore& operator=(const EditorCore&) = delete;

    // The window is shown: loads the palette beside the program and paints the
    // view panels in its background colour. The program's directory is the
    // running executable's unless set.
    void windowShown();
    void setProgramDirectory(const std::string& directory);
    std::string programDirectory() const;

    // "User's Guide": the guide found where the program is installed (or, run
    // from the build folder, in the source tree; UserGuideLocation.h), opened
    // through EditorDialogs; a guide not found or not opened is reported.
    void showUserGuide();
    // "About Kvadrel": the version and the licence (aboutKvadrelText()).
    void showAbout();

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

    ControlState controls() const;
    const BoxTool& box() const { return m_box; }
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

    // ---- The commands, by concern -------------------------------------------------
    ProjectFiles& files() { return m_files; }
    const ProjectFiles& files() const { return m_files; }
    CubeCommands& edit() { return m_edit; }
    const CubeCommands& edit() const { return m_edit; }
    SlicePointer& pointer() { return m_pointer; }
    const SlicePointer& pointer() const { return m_pointer; }
    SectionCommands& sections() { return m_sections; }
    const SectionCommands& sections() const { return m_sections; }
    MotionCommands& motion() { return m_motion; }
    const MotionCommands& motion() const { return m_motion; }
    ViewCommands& views() { return m_views; }
    const ViewCommands& views() const { return m_views; }
    ColourCommands& colours() { return m_colours; }
    const ColourCommands& colours() const { return m_colours; }

private:
    friend class ProjectFiles;
    friend class CubeCommands;
    friend class SlicePointer;
    friend class SectionCommands;
    friend class MotionCommands;
    friend class ViewCommands;
    friend class ColourCommands;
    // What the preview's controls read from the editor.
    class PreviewHost : public IPreviewHost {
    public:
        explicit PreviewHost(EditorCore& core) : m_core(core) {}
        bool isEditable() const override { return m_core.m_editable; }
        VoxelSection* selectLastSection() override;
        const ColourTable& Palette() const override { return m_core.m_palette; }
        bool placeSections(std::vector<PlacedSection>& Sections, int32_t& Current) override;
        bool gameSections(std::vector<GameSection>& Sections, uint8_t& NormalsType) override;
        void previewRepainted() override { m_core.notify(EditorChange::Preview); }
        void gameViewToggled() override;

    private:
        EditorCore& m_core;
    };

    // Runs a command; a failure stops it and is shown to the user. Returns
    // what the command returned (true for one that returns nothing), false
    // when it failed.
    template <typename Command> bool runCommand(Command&& command) {
        return runGuarded([&command]() -> bool {
            if constexpr (std::is_void_v<std::invoke_result_t<Command&>>) {
                command();
                return true;
            } else {
                return static_cast<bool>(command());
            }
        });
    }
    bool runGuarded(const std::function<bool()>& command);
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
    // The VXL file the open project was last exported to in this session:
    // "Export > Motion file" proposes its name with ".hva".
    std::optional<std::string> m_lastModelExport;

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

    // Play of the motion frames.

    // The game's look.
    PaletteTable m_defaultPalette{}; // as loaded at start-up
    // Opening from outside the Open dialog.

    GameViewNormals m_gameNormals;
    std::vector<PlacedSection> m_gamePlaced; // kept from repaint to repaint
    PreviewHost m_previewHost{*this};
    PreviewController m_preview{m_previewHost};
    std::function<void(EditorChange)> m_listener;
    RepaintCounters m_repaints;
    // Moves whenever the palette's colours change (the cube list's swatches).
    uint64_t m_paletteRevision = 0;
    // The transform dialog's values, shown in the game view while it is open.
    struct ShownTransform {
        int32_t Section = 0;
        int32_t Frame = 0;
        HvaMatrix Matrix{};
    };
    std::optional<ShownTransform> m_shownTransform;

    ProjectFiles m_files{*this};
    CubeCommands m_edit{*this};
    SlicePointer m_pointer{*this};
    SectionCommands m_sections{*this};
    MotionCommands m_motion{*this};
    ViewCommands m_views{*this};
    ColourCommands m_colours{*this};
};
