#pragma once
// The main window described once, for every front end: each control's kind, group, place
// and size at 96 dpi, caption, font and tab order, the setting of the job it holds, the
// menu, and which of the window's events calls which handler of the window logic. A front
// end creates its controls from this table in its order (so the creation order is the
// Tab order) and forwards each raw event by the control's name to
// WindowLogic::ControlEvent, which follows the wiring below.
#include "SettingsFile.h"

#include <optional>
#include <string>
#include <vector>

class WindowLogic;

enum class ControlKind { GroupBox, Label, Edit, Memo, Button, CheckBox, RadioGroup };

struct FontStyle {
    int Height; // negative: the characters' height in pixels at 96 dpi
    bool Bold;
    bool Black = false; // the caption is black rather than the window-text colour
};

struct RadioItemDescription {
    const char* Text;
    const char* Tip; // shown when the mouse rests on the item, or nullptr
};

struct ControlDescription {
    const char* Name;
    ControlKind Kind;
    // The group box the control stands in (its position is relative to that group), or
    // nullptr for a control placed on the window.
    const char* Group;
    int Left, Top, Width, Height; // at 96 dpi
    const char* Text;             // caption; for a radio group its title; for a box its text
    FontStyle Font;
    RadioItemDescription Items[2]; // a radio group's items
    // The value of the job the control holds (a field's text, a check box's flag, a
    // radio group's item index), if any.
    std::optional<SettingKey> Setting;
    const char* Tip; // shown when the mouse rests on the control, or nullptr
    bool Enabled;    // at start
    // The job's option a check box holds (section [Velbrask]), if any.
    std::optional<JobOption> Option = {};
    // What a screen reader calls the control where its caption does not say it (the
    // "..." buttons, the フルパス check boxes), or nullptr; see AccessibleName.
    const char* AccessibleName = nullptr;
    // For a label: the control it names (its buddy, which also takes the label's name).
    const char* Names = nullptr;
};

// Every control of the main window, in tab order; group boxes come before their contents.
const std::vector<ControlDescription>& MainWindowControls();
// The control of that name in the table, or nullptr.
const ControlDescription* FindControl(const std::string& name);
// The control that holds `key` in the table (there is exactly one for each setting).
const ControlDescription& SettingControl(SettingKey key);
// The check box that holds the job's `option`.
const ControlDescription& OptionControl(JobOption option);
// The label that names the control `name` (its Names), or nullptr.
const ControlDescription* LabelOf(const std::string& name);
// The name a screen reader gives the control: its own AccessibleName, else the caption of
// the label that names it, else its caption.
std::string AccessibleName(const ControlDescription& control);
// The status bar's two panels as screen readers name them: panel 0 (the command preview
// and the status texts) and the run panel.
extern const char* const kCommandPanelName; // "コマンド"
extern const char* const kRunPanelName;     // "実行状態"

// The menu bar: its menus in order, each with its items, each item's name and caption.
// A check item shows a check mark that the logic sets (WindowControls::SetMenuChecked).
// A submenu's items are given by the logic at run time (WindowControls::SetSubmenuItems).
// An item without a name is a separator line.
struct MenuItemDescription {
    const char* Name;
    const char* Text;
    bool Check = false;
    bool Submenu = false;
};
struct MenuDescription {
    const char* Name;
    const char* Text;
    std::vector<MenuItemDescription> Items;
};
const std::vector<MenuDescription>& MainWindowMenus();
// Every item of every menu, in menu order, separators left out: an item's place here is
// its number.
const std::vector<const MenuItemDescription*>& MainWindowMenuItems();

// The find bar (FindBarDescription.cpp): one strip that serves one text box at a time
// (Memo1, Memo2 or Memo3), laid inside the box along its top edge, as wide as the box, with
// the box's text starting below it. Its controls are placed relative to the strip (their
// Group is "Panel1"), in tab order, for a box DesignWidth wide; Stretch (Label10, the
// count) takes what the box has beyond that or gives up what it lacks.
struct FindBarDescription {
    const char* Name; // "Panel1"
    int Height;
    int DesignWidth;
    const char* Stretch;
    std::vector<ControlDescription> Controls;
};
const FindBarDescription& FindBar();

// The window's client area at 96 dpi, menu bar not counted, status bar included.
constexpr int kDesignClientWidth = 800;
constexpr int kDesignClientHeight = 556;
// The status bar's height at 96 dpi, where the toolkit does not give its own.
constexpr int kDesignStatusBarHeight = 30;
// The window's own font, which controls without a font of their own take.
constexpr FontStyle kWindowFont = {-16, false};
// "ＭＳ Ｐゴシック": every font of the window has this face, in the Shift-JIS character set.
extern const char* const kWindowFontFace;
// The window's caption until a settings file is loaded or saved.
const char* MainWindowCaption();

// The raw events a front end forwards, by the name of the control that raised them:
// "Form1" for the window itself, "StatusBar1" for the status bar, a menu item's name.
enum class WindowEvent {
    Create,      // the window and its controls exist
    Activate,    // the window became the active one
    Change,      // a field's text changed, by typing or by the program
    Click,       // a button or menu item was pressed; a radio item became selected
    DoubleClick, // the status bar was double-clicked
    Find,        // Ctrl+F in a text box (Memo1, Memo2, Memo3)
    SaveAs,      // a box's "名前を付けて保存..." (its menu, or Ctrl+S in it)
    SaveRawAs,   // an output box's "受信したままのバイトを保存..." (its menu)
    Timer,       // the window's timer, on while WindowControls::SetTimer says so
};

// Which handler of the window logic an event of a control calls. An event without a wire
// calls nothing (RadioGroup2's Click, for one).
struct EventWire {
    const char* Control;
    WindowEvent Event;
    void (WindowLogic::*Handler)();
};
const std::vector<EventWire>& MainWindowWiring();
