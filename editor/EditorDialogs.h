#pragma once

// Everything the editor core asks the user goes through this interface: the
// window implements it with Qt dialogs, tests and the command-line tool with
// scripted answers. No call may block forever.

#include "MotionPose.h"
#include "SectionPlace.h"
#include "VxlImport.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class MessageIcon : uint8_t { None, Error, Warning, Information };
enum class MessageButtons : uint8_t { Ok, OkCancel };
enum class MessageResult : uint8_t { Ok, Cancel };

struct MessageBoxRequest {
    std::string Text;
    std::string Caption;
    MessageIcon Icon = MessageIcon::None;
    MessageButtons Buttons = MessageButtons::Ok;
    // False for a box owned by no window (shown before the window is up).
    bool OwnedByWindow = true;
};

// Filter as "description|pattern", e.g. "Kvadrel File|*.svxl". A non-empty
// DefaultSuffix ("svxl") is appended to a name typed without an extension.
// Title, Folder and ProposedName are hints: the dialog's title when not
// empty ("Export for Tiberian Sun"), the folder it opens in (the project's;
// empty: the last folder used) and the name it proposes ("tank.vxl").
struct FileDialogRequest {
    std::string Filter;
    std::string DefaultSuffix;
    std::string Title;
    std::string Folder;
    std::string ProposedName;
};

// The New Voxel dialog's answer. Changed is true only when OK accepted a size
// that differs from the one shown; Size* then hold the accepted sizes (1..255).
// Accepted is false when the dialog was cancelled: New then changes nothing.
struct NewVoxelDialogResult {
    bool Changed = false;
    int32_t SizeX = 0;
    int32_t SizeY = 0;
    int32_t SizeZ = 0;
    bool Accepted = true;
};

// Sections > "New Section...", "Duplicate Section...", "Rename Section..." and
// "Resize Section...": the dialog in the New Voxel dialog's style asks for a
// section's name (AskName), its size (AskSize) or both. Name and Size* are
// what it shows first; CurrentSize* (Resize) is shown beside, read-only.
struct SectionDialogRequest {
    std::string Title;
    bool AskName = false;
    bool AskSize = false;
    std::string Name;
    int32_t SizeX = 0;
    int32_t SizeY = 0;
    int32_t SizeZ = 0;
    bool ShowCurrentSize = false;
};
// What OK accepted: the name as typed and sizes of 1..255 (the dialog refuses
// others, as the New Voxel dialog does); the fields not asked for hold what
// the request showed.
struct SectionDialogAnswer {
    std::string Name;
    int32_t SizeX = 0;
    int32_t SizeY = 0;
    int32_t SizeZ = 0;
};

// Sections > "Placement...": the current section's scale and bounds, shown
// first as Place. Changed is called with the values shown each time the
// user changes one (the editor shows them in the preview at once, without
// an undo step); the dialog's "Sit on the Ground" button puts
// sittingOnGround of the values shown into the fields.
struct PlacementDialogRequest {
    std::string SectionName;
    SectionPlace Place;
    std::function<void(const SectionPlace&)> Changed;
};

// Motion > "Section Transform...": the current section's transform in the
// current frame (Frame, 0-based) as a translation and a turn, shown first as
// Pose. Changed is called with the values shown each time the user changes
// one (the editor shows them in the game view at once, without an undo
// step).
struct TransformDialogRequest {
    std::string SectionName;
    int32_t Frame = 0;
    MotionPose Pose;
    std::function<void(const MotionPose&)> Changed;
};

// File > "Import VXL..." of a MagicaVoxel scene of more than one placement:
// a box naming the file (FileName, without its folder) and how many models
// it places how many times, with the check "Flatten the scene" (ticked
// first as Flatten: when the placements are more than a project's
// sections) and the buttons Import and Cancel.
struct VoxSceneRequest {
    std::string FileName;
    std::size_t Models = 0;
    std::size_t Placements = 0;
    bool Flatten = false;
};

// The import chooser's answer for "All sections".
inline constexpr int kAllSections = -1;

// The answer to "Save changes to <file name>?".
enum class SaveChangesAnswer : uint8_t { Save, Discard, Cancel };
// Its buttons' captions, "&" before the letter that presses them with Alt.
inline constexpr char kSaveButtonText[] = "&Save";
inline constexpr char kDiscardButtonText[] = "&Discard";
inline constexpr char kCancelButtonText[] = "Cancel";

class EditorDialogs {
public:
    virtual ~EditorDialogs() = default;

    // Shows the New Voxel dialog for New with the current sizes.
    virtual NewVoxelDialogResult showNewVoxelDialog(int32_t sizeX, int32_t sizeY,
                                                    int32_t sizeZ) = 0;
    // The open dialog (Open), the save dialog (Save As) and the export dialog;
    // nothing when the user cancels. Paths are UTF-8.
    virtual std::optional<std::string> chooseOpenFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> chooseSaveFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> chooseExportFile(const FileDialogRequest& request) = 0;
    // The save dialog of the motion file export; the export dialog unless
    // an implementation keeps a dialog of its own for it.
    virtual std::optional<std::string> chooseMotionFile(const FileDialogRequest& request) {
        return chooseExportFile(request);
    }

    virtual MessageResult showMessageBox(const MessageBoxRequest& request) = 0;

    // Asked before unsaved changes would be lost (New, Open, Exit): caption
    // "Kvadrel", text "Save changes to <fileName>?", buttons "&Save",
    // "&Discard" and "Cancel" (Alt+S, Alt+D; Escape cancels). An implementation without a box of
    // its own shows the text with OK (Save) and Cancel, so that nothing is ever discarded unasked.
    virtual SaveChangesAnswer askSaveChanges(const std::string& fileName);

    // Help > "User's Guide": opens the document in the desktop's viewer for
    // its kind; false when nothing could open it. An opener that fails after
    // it started (its exit status) calls failed, later. The default opens
    // nothing.
    virtual bool openDocument(const std::string& path, std::function<void()> failed) {
        (void)path;
        (void)failed;
        return false;
    }
    // Help > "User's Guide" where the desktop could not open it: the HTML
    // document with its pictures in a window of the editor's own; false when
    // that cannot be shown either. The default shows nothing.
    virtual bool showDocumentWindow(const std::string& path) {
        (void)path;
        return false;
    }
    // Help > "About Kvadrel": the version and the licence; the default shows
    // the request as a message box.
    virtual void showAbout(const MessageBoxRequest& request) { showMessageBox(request); }
    // File > "Import VXL..." of a file of several sections: lists them (name,
    // size, used cells) and returns kAllSections (the choice it starts with)
    // or the index of the one section to import; nothing when the user
    // cancels. An implementation without a chooser of its own takes all.
    virtual std::optional<int> chooseSection(const std::vector<VxlSectionSummary>& sections);
    // The MagicaVoxel scene box (VoxSceneRequest): whether "Flatten the
    // scene" was ticked when Import was pressed; nothing when the user
    // cancels. An implementation without a box of its own takes the check
    // as it starts.
    virtual std::optional<bool> askVoxScene(const VoxSceneRequest& request) {
        return request.Flatten;
    }
    // The section dialog (SectionDialogRequest); nothing when the user
    // cancels or the implementation has no dialog to ask with.
    virtual std::optional<SectionDialogAnswer> askSection(const SectionDialogRequest& request);
    // The placement dialog (PlacementDialogRequest): the values OK accepted;
    // nothing when the user cancels or the implementation has no dialog.
    virtual std::optional<SectionPlace> askPlacement(const PlacementDialogRequest& request) {
        (void)request;
        return std::nullopt;
    }
    // The transform dialog (TransformDialogRequest): the pose OK accepted;
    // nothing when the user cancels or the implementation has no dialog.
    virtual std::optional<MotionPose> askTransform(const TransformDialogRequest& request) {
        (void)request;
        return std::nullopt;
    }
    // Edit > "Go to Cube...": a cube number 1..count (as the list labels
    // count), offered at current; nothing when the user cancels or the
    // implementation has no box to ask with.
    virtual std::optional<int> askCubeNumber(int count, int current);

    // A failure the model reports while reading or writing a VXL file: caption
    // "Error", error icon, OK and Cancel, text "Debug:", a line feed and the
    // message. Only the running command ends.
    virtual void showDebugMessage(const std::string& message);
    // The application's error report: the text with a full stop added when
    // missing, caption "Kvadrel", error icon, OK.
    virtual void showErrorReport(const std::string& text);
};

// The texts of the two boxes above, for implementations that show them
// themselves.
MessageBoxRequest debugMessageRequest(const std::string& message);
MessageBoxRequest errorReportRequest(const std::string& text);
MessageBoxRequest saveChangesRequest(const std::string& fileName);
