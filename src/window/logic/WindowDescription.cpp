// The main window's control table, its menu and the wiring of its events.
#include "WindowDescription.h"

#include "Startup.h"
#include "Translate.h"
#include "WindowLogic.h"

#include <stdexcept>

const char* const kWindowFontFace = "ＭＳ Ｐゴシック";

// The window's title is the product name alone, with no settings file or run state added here.
const char* MainWindowCaption() {
    return ProductName;
}

namespace {

// One row of the table: a control with its place at 96 dpi, caption and font, and the
// setting it holds if any.
ControlDescription Row(const char* name, ControlKind kind, const char* group, int left, int top,
                       int width, int height, const char* text, FontStyle font,
                       std::optional<SettingKey> setting = {}) {
    // This brace list follows ControlDescription's member order, so adding or reordering a member
    // there means changing this line. The helpers below then set Items, Tip, Option, Enabled,
    // Names and AccessibleName on the returned copy.
    return {name, kind, group, left, top, width, height, text, font, {}, setting, nullptr, true};
}

// A radio group's row with its two items.
ControlDescription WithItems(ControlDescription group, RadioItemDescription first,
                             RadioItemDescription second) {
    // Exactly places 0 and 1 are written, which fits both radio groups in the table, each of which
    // has two items.
    group.Items[0] = first;
    group.Items[1] = second;
    return group;
}

ControlDescription WithTip(ControlDescription control, const char* tip) {
    control.Tip = tip;
    return control;
}

ControlDescription HoldingOption(ControlDescription control, JobOption option) {
    control.Option = option;
    return control;
}

// Used only for Button11 (停止), which therefore starts greyed. WindowControls::SetStopEnabled
// changes it later.
ControlDescription Disabled(ControlDescription control) {
    control.Enabled = false;
    return control;
}

// A label that names `field` for screen readers and the platform's label-to-field focus.
ControlDescription Naming(ControlDescription label, const char* field) {
    // LabelOf searches this field, so a field with no explicit accessible name is named by this
    // label's caption.
    label.Names = field;
    return label;
}

// An explicit name wins over any label in AccessibleName. The "..." buttons and the フルパス check
// boxes need one because their captions do not say which field they serve.
ControlDescription Called(ControlDescription control, const char* accessibleName) {
    control.AccessibleName = accessibleName;
    return control;
}

} // namespace

// The table is built once, on the first call, as a function-local static. FindControl,
// SettingControl, LabelOf and OptionControl return pointers and references into it, which stay
// valid for the program's lifetime.
const std::vector<ControlDescription>& MainWindowControls() {
    using K = ControlKind;
    using S = SettingKey;
    constexpr FontStyle Group = {-15, true}; // group boxes, and the fields they hold
    // This is Group with a third flag set, and only GroupBox2, the first group box, uses it.
    constexpr FontStyle FirstGroup = {-15, true, true};
    constexpr FontStyle Label = {-12, true};
    constexpr FontStyle Small = {-11, true};
    constexpr FontStyle Check = {-13, true};
    constexpr FontStyle Command = {-15, true};
    // One translated caption is shared by all four フルパス check boxes, which their accessible names
    // then tell apart.
    const char* const fullPath = VT_("フルパス");
    // The lookups below scan this list in order and take the first match. A name, setting or
    // option given to two rows therefore resolves to the earlier row.
    static const std::vector<ControlDescription> controls = {
        Row("GroupBox2", K::GroupBox, nullptr, 8, 0, 682, 121, VT_("[基本設定]"), FirstGroup),
        // Each label comes right before the field it names: where a platform's screen
        // reader names a field after the label before it, that is its label.
        Naming(Row("Label1", K::Label, "GroupBox2", 16, 24, 71, 12, VT_("実行ファイル"), Label),
               "Edit1"),
        Row("Edit1", K::Edit, "GroupBox2", 120, 24, 433, 23, "", Group, S::ExeFile),
        Naming(Row("Label2", K::Label, "GroupBox2", 16, 56, 57, 12, VT_("パラメータ"), Label),
               "Edit2"),
        Row("Edit2", K::Edit, "GroupBox2", 120, 56, 433, 23, "", Group, S::Para),
        Naming(
            Row("Label8", K::Label, "GroupBox2", 16, 88, 102, 12, VT_("パラメータファイル"), Label),
            "Edit3"),
        Row("Edit3", K::Edit, "GroupBox2", 120, 88, 433, 23, "", Group, S::ParaFile),
        Called(Row("Button1", K::Button, "GroupBox2", 552, 24, 25, 25, "...", Label),
               VT_("実行ファイルを選択")),
        Called(Row("Button3", K::Button, "GroupBox2", 552, 88, 25, 25, "...", Label),
               VT_("パラメータファイルを選択")),
        Called(Row("CheckBox1", K::CheckBox, "GroupBox2", 584, 24, 81, 25, fullPath, Check,
                   S::FullPathExeFile),
               VT_("実行ファイルをフルパスで")),
        Called(Row("CheckBox3", K::CheckBox, "GroupBox2", 584, 88, 81, 25, fullPath, Check,
                   S::FullPathParaFile),
               VT_("パラメータファイルをフルパスで")),

        Row("GroupBox3", K::GroupBox, nullptr, 8, 128, 682, 89, VT_("[入出力]"), Group),
        Naming(Row("Label3", K::Label, "GroupBox3", 16, 24, 71, 12, VT_("入力ファイル"), Label),
               "Edit4"),
        Row("Edit4", K::Edit, "GroupBox3", 120, 24, 433, 23, "", Group, S::InputFile),
        Naming(Row("Label4", K::Label, "GroupBox3", 16, 61, 71, 12, VT_("出力ファイル"), Label),
               "Edit5"),
        Row("Edit5", K::Edit, "GroupBox3", 120, 57, 433, 23, "", Group, S::OutputFile),
        Called(Row("Button4", K::Button, "GroupBox3", 552, 24, 25, 25, "...", Label),
               VT_("入力ファイルを選択")),
        Called(Row("Button5", K::Button, "GroupBox3", 552, 56, 25, 25, "...", Label),
               VT_("出力ファイルを選択")),
        Called(Row("CheckBox4", K::CheckBox, "GroupBox3", 584, 24, 81, 25, fullPath, Check,
                   S::FullPathInputFile),
               VT_("入力ファイルをフルパスで")),
        Called(Row("CheckBox5", K::CheckBox, "GroupBox3", 584, 56, 81, 25, fullPath, Check,
                   S::FullPathOutputFile),
               VT_("出力ファイルをフルパスで")),

        Row("GroupBox4", K::GroupBox, nullptr, 8, 224, 682, 57, VT_("[フォルダ]"), Group),
        Naming(Row("Label9", K::Label, "GroupBox4", 16, 29, 89, 12, VT_("カレントフォルダ"), Label),
               "Edit6"),
        Row("Edit6", K::Edit, "GroupBox4", 120, 25, 433, 23, "", Group, S::Folder),
        Called(Row("Button6", K::Button, "GroupBox4", 552, 24, 25, 25, "...", Label),
               VT_("カレントフォルダを選択")),

        Row("GroupBox1", K::GroupBox, nullptr, 8, 288, 682, 233, VT_("[標準入出力]"), Group),
        Naming(Row("Label5", K::Label, "GroupBox1", 16, 24, 56, 13, VT_("標準入力"), Check),
               "Memo1"),
        Row("Memo1", K::Memo, "GroupBox1", 120, 24, 545, 65, "", Group),
        Naming(Row("Label6", K::Label, "GroupBox1", 16, 109, 56, 13, VT_("標準出力"), Check),
               "Memo2"),
        Row("Memo2", K::Memo, "GroupBox1", 120, 96, 545, 65, "", Group),
        Naming(Row("Label7", K::Label, "GroupBox1", 16, 181, 93, 13, VT_("標準エラー出力"), Check),
               "Memo3"),
        // A line break as Windows writes it; a front end with LF line breaks shows LF.
        Row("Memo3", K::Memo, "GroupBox1", 120, 168, 545, 57, "\r\n", Group),

        // Not in the window description: the job's "カラー出力" option, above パラメータ編集.
        HoldingOption(WithTip(Row("CheckBox9", K::CheckBox, nullptr, 696, 48, 97, 25,
                                  VT_("カラー出力"), Check),
                              VT_("出力先がパイプでも色付きの出力を求めます (FORCE_COLOR, "
                                  "CLICOLOR_FORCE)")),
                      JobOption::Color),
        Row("Button9", K::Button, nullptr, 695, 80, 81, 41, VT_("パラメータ編集"), Small),
        WithItems(Row("RadioGroup2", K::RadioGroup, nullptr, 696, 128, 81, 41, VT_("[入力区切]"),
                      Small, S::InMode),
                  {VT_("空白"), nullptr}, {"+　", nullptr}),
        WithItems(Row("RadioGroup1", K::RadioGroup, nullptr, 696, 176, 81, 41, VT_("[出力方法]"),
                      Small, S::OutMode),
                  {VT_(" 通常"), nullptr},
                  {" >", VT_("プログラムは「>」と出力ファイル名をそのまま引数として受け取ります"
                             "（シェルを通さないので、リダイレクトにはなりません）")}),
        Row("Button2", K::Button, nullptr, 696, 304, 81, 41, VT_("読込"), Command),
        Row("Button8", K::Button, nullptr, 695, 360, 81, 41, VT_("保存"), Command),
        Row("Button7", K::Button, nullptr, 696, 416, 81, 41, VT_("実行"), Command),
        Disabled(
            WithTip(Row("Button11", K::Button, nullptr, 696, 240, 81, 41, VT_("停止"), Command),
                    VT_("実行中のプログラムを停止します (Esc)"))),
        Row("Button10", K::Button, nullptr, 695, 480, 81, 41, VT_("終了"), Command),
    };
    return controls;
}

// This is a linear scan by name. It returns null for a name with no row here, such as Edit7,
// CheckBox6 or Button12, which appear only in the wiring.
const ControlDescription* FindControl(const std::string& name) {
    for (const ControlDescription& control : MainWindowControls()) {
        if (name == control.Name)
            return &control;
    }
    return nullptr;
}

// There is no null result here. A key that no row holds throws logic_error, so every SettingKey
// passed in must have a control in the table.
const ControlDescription& SettingControl(SettingKey key) {
    for (const ControlDescription& control : MainWindowControls()) {
        if (control.Setting == key)
            return control;
    }
    throw std::logic_error("no control holds this setting");
}

const ControlDescription* LabelOf(const std::string& name) {
    for (const ControlDescription& control : MainWindowControls()) {
        // Names is null on every row not made with Naming, so it is tested before the string
        // compare.
        if (control.Names && name == control.Names)
            return &control;
    }
    return nullptr;
}

// The order is the explicit name first, then the caption of the label that names the control, then
// its own caption. For example, Button1 gives "実行ファイルを選択", Edit1 gives "実行ファイル" from Label1, and
// Button7 gives "実行".
std::string AccessibleName(const ControlDescription& control) {
    if (control.AccessibleName)
        return control.AccessibleName;
    if (const ControlDescription* label = LabelOf(control.Name))
        return label->Text;
    return control.Text;
}

const char* const kCommandPanelName = "コマンド";
const char* const kRunPanelName = "実行状態";

// In the table only CheckBox9 holds an option (JobOption::Color), so any other option throws.
const ControlDescription& OptionControl(JobOption option) {
    for (const ControlDescription& control : MainWindowControls()) {
        if (control.Option == option)
            return control;
    }
    throw std::logic_error("no control holds this option");
}

// The {nullptr, nullptr} entry has no name, so MainWindowMenuItems leaves it out. The entries
// marked true in third place are the ones the logic checks, such as "N3" through SetMenuChecked.
// Recent1's last flag marks the submenu whose items the logic sets through SetSubmenuItems, as
// produced by RecentFilesMenuItems.
const std::vector<MenuDescription>& MainWindowMenus() {
    static const std::vector<MenuDescription> menus = {
        // Not in the window description: the settings-file commands beside their buttons,
        // with the files loaded or saved last (their items come from the logic).
        {"N5",
         VT_("ファイル(&F)"),
         {{"Open1", VT_("開く...")},
          {"Save1", VT_("保存...")},
          {"Recent1", VT_("最近使ったファイル"), false, true},
          {nullptr, nullptr},
          {"Exit1", VT_("終了(&X)")}}},
        // Not in the window description: the view options, remembered per user.
        {"N2",
         VT_("表示(&V)"),
         {{"N3", VT_("行を上書き表示"), true}, {"N4", VT_("出力（時刻順）")}}},
        // Not in the window description: running jobs; "終了を通知する" is remembered per user.
        {"N6",
         VT_("実行(&R)"),
         {{"Environment1", VT_("実行環境...")},
          {"History1", VT_("実行履歴...\tCtrl+H")},
          {"RecordHistory1", VT_("実行履歴を記録する"), true},
          {"Notify1", VT_("終了を通知する"), true}}},
        {"N1", VT_("ヘルプ(&H)"), {{"Help1", VT_("Velbraskヘルプ(&H)")}, {"About1", "&About"}}},
    };
    return menus;
}

// This list is built once, after MainWindowMenus on the first call. It holds pointers into that
// static table, which never changes, so they stay valid. Only named items are kept, in menu order.
const std::vector<const MenuItemDescription*>& MainWindowMenuItems() {
    static const std::vector<const MenuItemDescription*> items = [] {
        std::vector<const MenuItemDescription*> all;
        for (const MenuDescription& menu : MainWindowMenus()) {
            for (const MenuItemDescription& item : menu.Items) {
                if (item.Name != nullptr)
                    all.push_back(&item);
            }
        }
        return all;
    }();
    return items;
}

// Each wire ties a control's event to a WindowLogic member, and several controls share one
// handler. All six Edit fields and RadioGroup1 go to Edit1Change, and Edit7, CheckBox6 and
// CheckBox7 go to Edit7Change. RadioGroup2 has no entry. Memo1, the input box, has SaveAs but no
// SaveRawAs. Adding a control's event means adding its row here, since a control without one
// raises nothing in the logic.
const std::vector<EventWire>& MainWindowWiring() {
    using E = WindowEvent;
    using L = WindowLogic;
    static const std::vector<EventWire> wiring = {
        {"Form1", E::Create, &L::FormCreate},
        {"Form1", E::Activate, &L::FormActivate},
        // Every field, and a newly selected output mode, rebuilds the command preview.
        {"Edit1", E::Change, &L::Edit1Change},
        {"Edit2", E::Change, &L::Edit1Change},
        {"Edit3", E::Change, &L::Edit1Change},
        {"Edit4", E::Change, &L::Edit1Change},
        {"Edit5", E::Change, &L::Edit1Change},
        {"Edit6", E::Change, &L::Edit1Change},
        {"RadioGroup1", E::Click, &L::Edit1Change},
        {"Button1", E::Click, &L::Button1Click},
        {"Button2", E::Click, &L::Button2Click},
        {"Button3", E::Click, &L::Button3Click},
        {"Button4", E::Click, &L::Button4Click},
        {"Button5", E::Click, &L::Button5Click},
        {"Button6", E::Click, &L::Button6Click},
        {"Button7", E::Click, &L::Button7Click},
        {"Button8", E::Click, &L::Button8Click},
        {"Button9", E::Click, &L::Button9Click},
        {"Button10", E::Click, &L::Button10Click},
        {"Button11", E::Click, &L::Button11Click},
        {"StatusBar1", E::DoubleClick, &L::StatusBar1DblClick},
        {"Memo1", E::SaveAs, &L::Memo1SaveAs},
        {"Memo2", E::SaveAs, &L::Memo2SaveAs},
        {"Memo3", E::SaveAs, &L::Memo3SaveAs},
        {"Memo2", E::SaveRawAs, &L::Memo2SaveRawAs},
        {"Memo3", E::SaveRawAs, &L::Memo3SaveRawAs},
        {"Form1", E::Timer, &L::FormTimer},
        {"Help1", E::Click, &L::Help1Click},
        {"About1", E::Click, &L::About1Click},
        {"N4", E::Click, &L::N4Click},
        {"N3", E::Click, &L::N3Click},
        {"Notify1", E::Click, &L::Notify1Click},
        {"History1", E::Click, &L::History1Click},
        {"RecordHistory1", E::Click, &L::RecordHistory1Click},
        {"Environment1", E::Click, &L::Environment1Click},
        // The ファイル menu does what the buttons do.
        {"Open1", E::Click, &L::Button2Click},
        {"Save1", E::Click, &L::Button8Click},
        {"Exit1", E::Click, &L::Button10Click},
        // The find bar (WindowLogicFind.cpp).
        {"Memo1", E::Find, &L::Memo1Find},
        {"Memo2", E::Find, &L::Memo2Find},
        {"Memo3", E::Find, &L::Memo3Find},
        {"Memo1", E::Change, &L::Memo1Change},
        {"Memo2", E::Change, &L::Memo2Change},
        {"Memo3", E::Change, &L::Memo3Change},
        {"Edit7", E::Change, &L::Edit7Change},
        {"CheckBox6", E::Click, &L::Edit7Change},
        {"CheckBox7", E::Click, &L::Edit7Change},
        {"CheckBox8", E::Click, &L::CheckBox8Click},
        {"Button12", E::Click, &L::Button12Click},
        {"Button13", E::Click, &L::Button13Click},
        {"Button14", E::Click, &L::Button14Click},
    };
    return wiring;
}
