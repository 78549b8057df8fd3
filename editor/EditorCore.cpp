/*
 * Runs the editor's commands under one guard, loads the palette, switches editing on and off,
 * rebuilds the slice views and works out what the window's controls show. Commands change the
 * fields kept in EditorCore; runGuarded() turns a failure into a dialog and announces a Controls
 * change, upon which the window can ask controls() for a fresh ControlState. That state is
 * computed from the fields, the command and menu tables, the project and the preview, so nothing
 * has to be kept in step by hand. notify() carries changes out through one listener. The view
 * functions share the current section's cursor and leave it on the last cells between rebuilds.
 */
#include "EditorCore.h"

#include "CellUnderPointer.h"
#include "CommandTable.h"
#include "FramePlacement.h"

#include "PaletteFile.h"
#include "PaletteLocation.h"
#include "ProjectStorage.h"

#include <Errors.h>
#include <SliceView.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <new>

namespace {

const PaletteColour kNavy{0, 0, 128};
const PaletteColour kYellow{255, 255, 0};

} // namespace

// The preview shows the section the views show: the project's current one.
VoxelSection* EditorCore::PreviewHost::selectLastSection() {
    // Asking for the section also moves the editor's own section pointer to it. With no section in
    // the project that pointer is left alone, so it keeps its last target instead of becoming
    // null.
    VoxelSection* current = m_core.m_project.section();
    if (current == nullptr)
        return nullptr;
    m_core.m_currentSection = current;
    return current;
}

// Returns false with both outputs untouched while no project is loaded.
bool EditorCore::PreviewHost::placeSections(std::vector<PlacedSection>& Sections,
                                            int32_t& Current) {
    const VoxelProject& project = m_core.m_project;
    if (!project.loaded())
        return false;
    placeProjectSections(project, Sections, std::size_t(project.motion().currentFrame()));
    Current = project.sections().currentSection();
    return true;
}

// The start-up section exists so that m_currentSection can be dereferenced before any project is
// loaded. No listener is set yet, so the notifications sent here only move the repaint counters.
EditorCore::EditorCore(EditorDialogs& dialogs) : m_dialogs(dialogs) {
    setEditable(false);
    m_startupSection = std::make_unique<VoxelSection>();
    m_currentSection = m_startupSection.get();
    colours().setActiveColour(16);
    notify(EditorChange::Controls);
}

EditorCore::~EditorCore() = default;

// A throwing command leaves done at false, which is how callers learn of the failure. Nothing is
// rolled back here: whatever the command changed before it threw stays changed.
bool EditorCore::runGuarded(const std::function<bool()>& command) {
    bool done = false;
    try {
        done = command();
    } catch (const VxlFailure& failure) {
        // The order of the handlers matters: std::bad_alloc is itself a std::exception, so the
        // general handler has to come last or the out-of-memory text would never be shown.
        m_dialogs.showDebugMessage(failure.what());
    } catch (const std::bad_alloc&) {
        m_dialogs.showErrorReport("Out of memory");
    } catch (const std::exception& error) {
        m_dialogs.showErrorReport(error.what());
    }
    // Sent after a failure as well, since a command may have changed part of the state before it
    // stopped.
    notify(EditorChange::Controls);
    return done;
}

// The counter moves before the listener is called, so a listener reading repaints() already finds
// this change counted; without a listener the count still goes on.
void EditorCore::notify(EditorChange change) {
    switch (change) {
    case EditorChange::Views:
        ++m_repaints.Views;
        break;
    case EditorChange::Preview:
        ++m_repaints.Preview;
        break;
    case EditorChange::Palette:
        ++m_repaints.Palette;
        break;
    case EditorChange::Controls:
        ++m_repaints.Controls;
        break;
    }
    if (m_listener)
        m_listener(change);
}

void EditorCore::setChangeListener(std::function<void(EditorChange)> listener) {
    m_listener = std::move(listener);
}

void EditorCore::repaintPalette() {
    notify(EditorChange::Palette);
}

// ---- Start-up and editable state ----------------------------------------------

void EditorCore::setProgramDirectory(const std::string& directory) {
    m_programDirectory = directory;
}

std::string EditorCore::programDirectory() const {
    return m_programDirectory.empty() ? runningProgramDirectory() : m_programDirectory;
}

void EditorCore::windowShown() {
    runCommand([&] {
        // A palette that isn't found is only reported, and the steps below still run with the
        // colours m_palette already has. A palette file that ends too early throws out of
        // loadPalette(), so the panel colour, the default palette and the setting are then all
        // skipped.
        if (const std::optional<std::string> path = findPaletteFile(programDirectory())) {
            loadPalette(*path);
        } else {
            MessageBoxRequest request;
            request.Text = "morkaii.vpal Not found";
            request.Caption = "MORKA II ERROR";
            request.OwnedByWindow = false;
            m_dialogs.showMessageBox(request);
        }
        // Set before the Preview notification, because a listener may call controls() at once and
        // read the panel colour.
        m_panelColour = m_palette[kBackgroundEntry];
        notify(EditorChange::Preview); // its empty area shows the panels' colour
        // Copied only after loading, so the default palette holds the colours just read.
        m_defaultPalette = m_palette;
        colours().loadComputeNormalsSetting();
    });
}

// Switching on also lights the captions and sets the active colour again. Switching off leaves
// m_captionsLit as it is, so the labels stay lit while a project is being replaced.
void EditorCore::setEditable(bool editable) {
    m_editable = editable;
    repaintPalette();
    if (editable) {
        m_captionsLit = true;
        colours().setActiveColour(m_activeColour);
        repaintPalette();
    }
    notify(EditorChange::Preview);
    notify(EditorChange::Controls);
}

// Works on m_currentSection, so the caller must have pointed it at the loaded section first;
// otherwise the section shown before would be reset.
void EditorCore::resetAfterLoad() {
    VoxelSection& section = *m_currentSection;
    m_navigation.reset(section);
    ViewNavigation::cursorToLastCells(section);
    for (auto& view : section.Views)
        if (view)
            view->setDir(1);
    colours().setActiveColour(16);
    m_box.dropBox();
    // A loaded project starts a history of its own.
    m_project.clearHistory();
}

// ---- Palette ----------------------------------------------------------------------

void EditorCore::loadPalette(const std::string& path) {
    const std::vector<uint8_t> bytes = readFilePrefix(path, kPaletteFileSize);
    // An invalid key ends in a message box and a normal return, so the calling command carries on.
    // A truncated file repaints the palette and then throws, which ends the command.
    switch (readPaletteFile(bytes.data(), bytes.size(), m_palette)) {
    case PaletteReadStatus::Ok:
        break;
    case PaletteReadStatus::InvalidKey: {
        MessageBoxRequest request;
        request.Text = "Error: Invalid Palette Key";
        request.Caption = "Palette File Error";
        m_dialogs.showMessageBox(request);
        break;
    }
    case PaletteReadStatus::Truncated:
        repaintPalette();
        throw IoError("The palette file \"" + path + "\" ends before its " +
                      std::to_string(kPaletteEntries) + " colours");
    }
    repaintPalette();
    // controls() adds this to the cube list's revision, so the list is seen as changed although no
    // cube was.
    ++m_paletteRevision;
}

// ---- Repaints -----------------------------------------------------------------------

void EditorCore::refreshViews() {
    if (!m_editable)
        return;
    // The cursor has to be placed before any view is rebuilt, as each rebuild starts from it.
    VoxelSection& section = *m_currentSection;
    // Each view's rays start at its slice (the outermost one unless stepped).
    m_navigation.placeCursor(section);
    for (auto& view : section.Views)
        if (view)
            view->refreshImage();
    // Painting a view puts the cursor on the last slice of every axis, where
    // the next refresh starts its rays.
    ViewNavigation::cursorToLastCells(section);
    notify(EditorChange::Views);
}

void EditorCore::refreshAll() {
    if (!m_editable)
        return;
    refreshViews();
    refreshPreview();
}

void EditorCore::refreshPreview() {
    m_preview.repaint();
}

void EditorCore::resetPreview() {
    m_preview.resetView();
}

// Blank while not editable, Keep when editable without a loaded document, Paint otherwise. The
// cursor is moved in both editable cases.
SliceViewPaint EditorCore::prepareViewPaint() {
    if (!m_editable)
        return SliceViewPaint::Blank;
    VoxelSection& section = *m_currentSection;
    ViewNavigation::cursorToLastCells(section);
    return m_project.document().isLoaded() ? SliceViewPaint::Paint : SliceViewPaint::Keep;
}

// ---- The named controls ------------------------------------------------------------------

ControlState EditorCore::controls() const {
    ControlState c;
    const bool editable = m_editable;
    c.Caption = m_fileName.empty() ? "Kvadrel" : "Kvadrel - " + m_fileName;
    // A table entry without a rule takes the given default: enabled, visible and unchecked.
    const auto rule = [this](CommandRule rule, bool otherwise) {
        return rule != nullptr ? rule(*this) : otherwise;
    };
    // States are appended in table order, so entry i of Commands belongs to entry i of
    // commandTable(); the menus below follow menuTable() in the same way.
    for (const CommandEntry& entry : commandTable())
        c.Commands.push_back({rule(entry.Enabled, true), rule(entry.Visible, true),
                              rule(entry.Checked, false),
                              entry.Caption != nullptr ? entry.Caption(*this) : std::string()});
    for (const MenuEntry& entry : menuTable())
        c.Menus.push_back({rule(entry.Enabled, true), rule(entry.Visible, true), false, {}});

    c.RecentProjects.Enabled = !m_files.recentFiles().empty();
    for (const std::string& path : m_files.recentFiles().paths())
        c.RecentProjects.Items.push_back({recentFileCaption(path), path});
    c.RotationStepBox.Enabled = editable;
    // The timer turns the model in the continuous mode; it sleeps otherwise.
    c.PreviewTimerEnabled =
        editable && m_preview.continuousMode() && (m_preview.rotatingX() || m_preview.rotatingY());
    c.RotateModeCaption = m_preview.modeCaption();
    c.MagnifierPanelVisible = m_preview.magnifierPanelShown();
    c.RotationStepText = m_preview.stepText();
    c.RotationStepValue = m_preview.rotateStep();
    c.PreviewCaption = m_preview.magnificationCaption();
    const GameViewControls& game = m_preview.gameView();
    c.GameViewFieldsVisible = editable && game.on();
    c.FacingField = game.facing();
    // Frames count from 0 in the project and from 1 in the field: with 5 frames, frame 0 shows as
    // 1 and frame 4 as 5, which equals the maximum.
    c.FrameField = m_project.motion().currentFrame() + 1;
    c.FrameFieldMaximum = m_project.motion().shownFrames();
    c.PlayButtonCaption = m_motion.playing() ? "Stop" : "Play";
    c.PlayRateField = game.playRate();
    // With a single frame there is nothing to step to, so the timer stays off even while the
    // button reads "Stop".
    c.PlayTimerEnabled = editable && m_motion.playing() && m_project.motion().shownFrames() > 1;
    c.PlayTimerInterval = game.playInterval();

    c.CubeListBox.Enabled = editable;
    c.CubeListBox.Visible = m_mode == EditorMode::Edit;
    c.CubeListBox.Count = m_project.cubeCount();
    // The sum changes when either the project or the palette moves on, so one number covers both
    // the cubes and their swatch colours.
    c.CubeListBox.Revision = m_project.revision() + m_paletteRevision;
    c.CubeListBox.ItemIndex = m_selectedCube;
    c.SectionList.Enabled = editable;
    // Shown only for two or more sections, and only when the document holds at least that many: 3
    // listed sections with 2 in the document keep the list hidden and empty.
    c.SectionList.Visible = editable && m_project.sections().sectionCount() > 1 &&
                            m_project.document().Sections.size() >=
                                static_cast<std::size_t>(m_project.sections().sectionCount());
    if (c.SectionList.Visible) {
        for (int32_t index = 0; index < m_project.sections().sectionCount(); ++index)
            c.SectionList.Items.push_back(m_project.sections().sectionName(index));
        c.SectionList.ItemIndex = m_project.sections().currentSection();
    }
    c.FrameList.Enabled = editable;
    c.FrameList.Visible = editable && m_project.motion().shownFrames() > 1;
    if (c.FrameList.Visible) {
        // The text counts from 1 but ItemIndex from 0: frame 2 is listed as "Frame 3" and selected
        // by index 2.
        for (int32_t frame = 0; frame < m_project.motion().shownFrames(); ++frame)
            c.FrameList.Items.push_back("Frame " + std::to_string(frame + 1));
        c.FrameList.ItemIndex = m_project.motion().currentFrame();
    }

    if (m_captionsLit)
        for (CaptionLabelState* label : {&c.ToolsLabel, &c.RotationLabel, &c.PaletteLabel})
            *label = CaptionLabelState{false, kNavy, kYellow};
    c.ActiveColourPanel = m_swatch;
    c.ActiveColourLabel = m_swatchLabel;
    c.PaletteToolTips = editable;
    // Until windowShown() has set a colour, the panels keep their default state.
    if (m_panelColour)
        for (PanelBackgroundState* panel : {&c.MainPanel, &c.LeftViews, &c.RightViews})
            *panel = PanelBackgroundState{false, *m_panelColour};
    c.Cursors = m_box.pointers();
    c.StatusPanels = m_status;
    // The cell text is worked out anew from the remembered pointer position, so it follows a
    // change of section or slice without a pointer move. It stays at its default when no position
    // is held.
    if (editable && m_pointer.m_pointerPlace)
        c.StatusCell = cellUnderPointerText(
            cellUnderPointer(*m_currentSection, m_pointer.m_pointerPlace->View,
                             m_pointer.m_pointerPlace->X, m_pointer.m_pointerPlace->Y));
    return c;
}
