#pragma once

// The user's commands, one entry each: the control's name (its object name
// in the window, e.g. "file.new", "tools.editMode", "edit.undo"), its menu text or
// tool button hint, its shortcuts, where it appears, the rules that say
// whether it is enabled, shown and checked (read from the editor's state)
// and its action. The window builds its menus, pop-up menus, tool buttons'
// actions and keys from the table and connects them in one loop;
// EditorCore::controls() works out every rule once per event.
//
// Adding a command: a method of VoxelProject (or EditorCore) that does the
// work and one entry here, in the place of the menu where it is to appear.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class EditorCore;

// What an action may ask of the window it runs in.
class CommandWindow {
public:
    virtual ~CommandWindow() = default;
    // The slice view (0, 1, 2) under the pointer; -1 when there is none.
    virtual int viewUnderPointer() const = 0;
    // Closes the window, as its close box does (the editor may refuse).
    virtual void closeWindow() = 0;
};

// What the action of one click or key press is given.
struct CommandInput {
    CommandWindow& Window;
    // A checkable item's check mark once the click has toggled it.
    bool Checked = false;
    // A click command's slice view (0, 1, 2; -1 for none) and pixel there.
    int View = -1;
    int32_t X = 0;
    int32_t Y = 0;
};

using CommandRule = bool (*)(const EditorCore&);
using CommandCaption = std::string (*)(const EditorCore&);
using CommandAction = void (*)(EditorCore&, const CommandInput&);

enum class CommandPlace : uint8_t {
    Menu,       // an item of the menu named Menu (menuTable())
    ToolButton, // the tool button of the window named Id; Text is its hint
    Key,        // a key of the window with no item of its own
    ViewClick,  // a Ctrl+click of the left button in a slice view, while enabled
};

struct CommandEntry {
    const char* Id = "";
    // Menu caption, or the tool button's hint ("" for none).
    const char* Text = "";
    // Shortcuts in Qt's portable text, separated by "; " ("Ctrl+Y; Ctrl+Shift+Z");
    // the first is shown beside the menu item.
    const char* Keys = "";
    CommandPlace Place = CommandPlace::Menu;
    const char* Menu = "";
    bool SeparatorBefore = false;
    // Checkable items of one group show as radio items, one checked.
    const char* RadioGroup = nullptr;
    // nullptr: always enabled, always shown; not checkable.
    CommandRule Enabled = nullptr;
    CommandRule Visible = nullptr;
    CommandRule Checked = nullptr;
    CommandAction Run = nullptr;
    // A menu caption worked out from the editor's state, in place of Text
    // (a file's name); nullptr: Text.
    CommandCaption Caption = nullptr;
};

// A menu of the menu bar, a sub-menu or a pop-up menu. Menus are made in the
// order their first items come in commandTable(), each placed at the end of
// its parent.
struct MenuEntry {
    const char* Id = "";
    const char* Text = "";
    // The parent menu's Id; "" for the menu bar.
    const char* Parent = "";
    // A pop-up menu of its own (Parent is then unused).
    bool Popup = false;
    bool SeparatorBefore = false;
    CommandRule Enabled = nullptr;
    CommandRule Visible = nullptr;
};

std::span<const CommandEntry> commandTable();
std::span<const MenuEntry> menuTable();
// The entry's index in its table; -1 when no entry has that name.
int commandIndex(std::string_view id);
int menuIndex(std::string_view id);
