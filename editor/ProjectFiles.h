#pragma once

// The project's files: New, Open (from the dialog, the command line, a drop
// or the recent list), Import, Save and the exports, and the guard that asks
// to save unsaved work before the project is replaced.
//
// Each command that reads or writes a file takes the file's path, or asks
// for it through EditorDialogs when none is given; the rest of the command is
// the same either way. Each returns whether it was carried out: false when
// it was cancelled, refused or failed (reported to the user).

#include "RecentFiles.h"
#include "VoxelProject.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

class EditorCore;
class QMimeData;

class ProjectFiles {
public:
    explicit ProjectFiles(EditorCore& core) : m_core(core) {}

    void newProject();
    // A file whose first bytes are a VXL or MagicaVoxel model's, whatever
    // its name, is imported as importVxl imports it (the title then names
    // the file it was imported from until the project is saved).
    bool openProject(std::optional<std::string> path = std::nullopt);
    // Open of a project file's bytes, as read from path; the same checks and
    // messages once the file has been read.
    bool openProjectBytes(const std::string& path, std::span<const uint8_t> bytes);
    // Loads a VXL file as the edited document.
    void openVoxelFile(const std::string& path);
    // File > "Import VXL..." (EditorImport.cpp): opens a VXL file as a
    // project whose cubes build exactly its used cells: every section with
    // the motion file beside it (same base name, ".hva", every frame), or,
    // for a file of several sections, the one section the chooser names
    // (EditorDialogs::chooseSection, all by default). A motion file that
    // cannot be read or does not fit the model is left out with a warning.
    // The project is named after the file with ".svxl" and has no file until
    // the user saves it (Save asks for a name, offering that one, in the
    // VXL's folder). A file the reader refuses, a section that would need
    // more than 1,000,000 cubes or a cancelled choice changes nothing. A
    // "*.vox" file is read as MagicaVoxel's (EditorVoxFiles.cpp).
    bool importVxl(std::optional<std::string> path = std::nullopt);
    // Both return whether the project file was written.
    bool save();
    bool saveAs();
    // The model for the game and its motion file beside it (the same name
    // with ".hva"), as one step: neither changed unless both are written.
    bool exportFor(Game game, std::optional<std::string> path = std::nullopt);
    // The motion file alone.
    bool exportMotionFile(std::optional<std::string> path = std::nullopt);
    // File > Export > "MagicaVoxel (*.vox)" (EditorVoxFiles.cpp): every
    // section as a model with its name and place, the palette in use as the
    // file's colours. Cells of colour 0, which a .vox file cannot hold, are
    // written with the nearest colour and a warning.
    bool exportVox(std::optional<std::string> path = std::nullopt);

    // ---- Opening from outside the Open dialog ----------------------------------
    // Each one opens as File > Open does (same checks, messages and state).
    // EditorStartupProject.cpp, EditorProjectDrop.cpp, EditorRecentProjects.cpp.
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

    // ---- Unsaved work -----------------------------------------------------------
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

private:
    friend class EditorCore;
    EditorCore& m_core;
    // The project named on the command line, opened once by openStartupProject.
    std::optional<std::string> m_startupProject;
    RecentFiles m_recentFiles;
};
