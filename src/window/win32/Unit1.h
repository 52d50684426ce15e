#pragma once
// The main window on Windows: the job's fields, the three text boxes, the command buttons,
// the status bar with the command preview and the run panel, and the help menu, made of
// the platform's own controls from the window's description (WindowDescription.h). The
// window's behaviour is WindowLogic's: this front end builds the controls, forwards each
// raw event by the control's name to WindowLogic::ControlEvent, and renders what the logic
// sets through WindowControls. Texts are bytes in the ANSI code page (the A functions).
#include "AccessibleNames.h"
#include "EditMatches.h"
#include "FieldHistoryList.h"
#include "FindBarStrip.h"
#include "OutputBox.h"
#include "TimeOrderedWindow.h"
#include "TrayNotice.h"
#include "HistoryWindow.h"
#include "WindowControls.h"
#include "WindowDescription.h"
#include "WindowLogic.h"
#include "WindowLogicDialogs.h"

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TForm1 : public WindowControls {
  public:
    // `arguments` is the program's command line, the program name first (as argv). The
    // window and its controls exist, hidden, once this returns; no handler has run.
    TForm1(std::vector<std::string> arguments, WindowLogicDialogs& dialogs);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    HWND Handle() const { return window_; }
    // The control of that name in the table ("Edit1"), the status bar ("StatusBar1"), or
    // nullptr.
    HWND Control(const std::string& name) const;
    // Item 0 or 1 of a radio group.
    HWND RadioItem(const std::string& group, int index) const;

    // The window's own events, as the window's wiring handles them.
    void FormCreate() { Raise("Form1", WindowEvent::Create); }
    void FormActivate() { Raise("Form1", WindowEvent::Activate); }
    WindowLogic& Logic() { return logic_; }

    // Shows the window, centred on its screen the first time.
    void Show(int showCommand = SW_SHOWNORMAL);
    // The message loop: runs until the application ends; its exit code.
    int RunMessageLoop();
    // The keys the window handles before a message is dispatched (Enter on a push button,
    // Esc for 停止, then Tab and the other dialog keys): true when `message` was taken.
    bool PreTranslateMessage(MSG& message);
    // Whether the application was asked to end (EndApplication, or the window closed).
    bool ApplicationEnded() const { return ended_; }

    // The status bar's panel 0 and run panel, and whether the run panel shows a failure.
    std::string StatusText() const { return statusText_; }
    std::string RunPanelText() const { return runPanelText_; }
    bool RunPanelFailure() const { return runPanelFailure_; }
    // Pixels per inch of the window's screen.
    int Dpi() const { return dpi_; }

    // WindowControls (Unit1Controls.cpp).
    std::string GetText(SettingKey key) override;
    void SetText(SettingKey key, const std::string& value) override;
    int GetInteger(SettingKey key) override;
    void SetInteger(SettingKey key, std::int32_t value) override;
    bool GetFlag(SettingKey key) override;
    void SetFlag(SettingKey key, bool value) override;
    void SetCaption(const std::string& caption) override;
    std::string InputText() override;
    void ReplaceInputText(const std::string& text) override;
    void BeginLive(OutputBox box, std::shared_ptr<OutputCapture> capture) override;
    void BeginDecoded(OutputBox box, std::shared_ptr<DecodedOutput> output) override;
    void LiveUpdate(OutputBox box) override;
    void EndLive(OutputBox box) override;
    void SetStatusText(const std::string& text) override;
    void SetRunPanel(const std::string& text, bool failure) override;
    void SetStopEnabled(bool enabled) override;
    void FocusButton(const std::string& name) override;
    std::string FocusedControl() override;
    void CloseWindow() override;
    void CloseWindowLater() override;
    void EndApplication() override;
    void ProcessEvents() override;
    std::shared_ptr<const TextSnapshot> BoxSnapshot(const std::string& memo) override;
    void SetTimer(bool on) override;
    void SetMenuChecked(const std::string& item, bool checked) override;
    // The end of a run told (Unit1Notify.cpp).
    bool WindowActive() override;
    void AnnounceRunEnd(const std::string& text) override;
    void NotifyRunEnd(const std::string& text) override;
    // Brings the window forward, as a click on its notification does.
    void BringForward();
    // The notification's icon in the taskbar's notification area, while it is shown.
    const TrayNotice& Notice() const { return trayNotice_; }
    // The submenus the logic fills (Unit1Menus.cpp).
    void SetSubmenuItems(const std::string& submenu,
                         const std::vector<SubmenuItem>& items) override;

    // Links in the output boxes (Unit1Links.cpp): offsets of the box's text with LF line
    // breaks, whether it shows in its EDIT (CR LF) or its large view.
    bool OutputLine(OutputBox box, std::size_t offset, std::string& line,
                    std::size_t& lineStart) override;

    // The box ("Memo1", "Memo2", "Memo3") that `window` is or shows, or nullptr.
    const char* BoxOf(HWND window) const;

    // FindControls: the find bar, its highlighting and the line filter (Unit1Find.cpp).
    std::string ControlText(const std::string& name) override;
    bool ControlChecked(const std::string& name) override;
    void SetControlChecked(const std::string& name, bool checked) override;
    void ShowFindBar(const std::string& box) override;
    void SetFindStatus(const std::string& text, bool error) override;
    const OutputText* BoxOutputText(const std::string& box) override;
    std::string BoxText(const std::string& box) override;
    std::size_t CaretByte(const std::string& box) override;
    void SelectBytes(const std::string& box, std::size_t start, std::size_t length) override;
    void RepaintMatches(const std::string& box) override;
    void ShowFilter(const std::string& box, std::shared_ptr<OutputCapture> lines) override;
    void FilterGrew(const std::string& box) override;
    void EndFilter(const std::string& box, std::size_t caret) override;
    std::size_t FilterCaretByte(const std::string& box) override;
    void StartFindTicks() override;
    void ShowTimeOrderedView() override;
    // The window "出力（時刻順）", once it has been opened.
    TimeOrderedWindow* TimeOrdered() const { return timeOrdered_.get(); }
    // The window "実行履歴" (Unit1History.cpp), once it has been opened.
    void ShowHistoryWindow() override;
    void HistoryChanged() override;
    void SetInputText(const std::string& text) override;
    HistoryWindow* History() const { return history_.get(); }
    // The find bar's strip, and the view that shows a box's filtered lines (or nullptr).
    const FindBarStrip& FindBarControls() const { return findBar_; }
    // The list of a field's remembered values, while open (Unit1FieldHistory.cpp).
    const FieldHistoryList& FieldHistory() const { return fieldHistory_; }
    BigTextView* FilterView() const { return filterView_.get(); }

  private:
    struct ControlEntry {
        const ControlDescription* Description;
        HWND Handle;
        HWND Items[2]; // a radio group's items
        int ItemIndex; // a radio group's selection: -1, 0 or 1
    };

    // The first menu item's identifier, the others following in the menu's order, and the
    // area of 停止's tip; the controls' identifiers follow from their place in the table.
    // None is IDOK or IDCANCEL, which the dialog keys send.
    static constexpr int kFirstMenuItemId = 900;
    static constexpr UINT_PTR kStopTipAreaId = 1;

    // Forwards an event of the control of that name to the logic, once the controls' events
    // are on.
    void Raise(const char* control, WindowEvent event);

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(int id, int code);
    void OnRadioClicked(ControlEntry& group);
    void OnActivate(bool active);
    void OnClose();

    // The text boxes' own commands (Unit1BoxCommands.cpp).
    bool ShowBoxMenu(HWND box, LPARAM at);
    bool BoxKey(const MSG& message);
    static constexpr UINT_PTR kLogicTimerId = 1;

    // Links in the output boxes (Unit1Links.cpp).
    void WireLinks();
    // The output box that `window` is or shows.
    std::optional<OutputBox> OutputBoxOf(HWND window) const;
    // The place of a link at `offset` or the character before it, if there is one.
    std::optional<std::size_t> LinkNear(OutputBox box, std::size_t offset);
    // The LF text's offset at a point on the screen in `window`, or at its caret.
    std::optional<std::size_t> OffsetAtScreenPoint(HWND window, POINT point);
    std::size_t CaretOffset(HWND window);
    // Ctrl+click in an output box's EDIT, Ctrl+Enter in either path: true when a link opened.
    bool OpenLinkByInput(const MSG& message);

    // Building (Unit1Build.cpp).
    void CreateMainWindow();
    void CreateControls();
    void CreateMenuBar();
    // The menu bar's items and the submenus the logic fills (Unit1Menus.cpp): an item of
    // the table, numbered after kFirstMenuItemId; a submenu's items take a block of
    // identifiers of their own after kFirstSubmenuItemId, apart from the table's.
    void AppendMenuItem(HMENU popup, const MenuItemDescription& item, std::size_t& number);
    void OnSubmenuCommand(int id);
    bool OnMenuOpening(HMENU popup);
    static constexpr int kFirstSubmenuItemId = 1000;
    static constexpr int kSubmenuItemIds = 100;
    void CreateStatusBar();
    void CreateTooltip();
    HFONT Font(const FontStyle& style);
    void ApplyFonts();
    void DrawRunPanel(const DRAWITEMSTRUCT& item);

    // Placing (Unit1Layout.cpp).
    int Scale(int pixels) const;
    void UpdateDpi();
    void FitClientArea();
    void CentreOnScreen();
    void LayOut();
    void PlaceControls(int extraWidth, int extraHeight, int scrollX, int scrollY);
    void SetStatusParts();
    void Scroll(int bar, int request);

    ControlEntry* Find(const std::string& name);
    const ControlEntry* Find(const std::string& name) const;
    // The control that `handle` is, or is an item of; nullptr for none.
    const ControlEntry* EntryOf(HWND handle) const;
    // The control that holds `key`.
    ControlEntry& Holder(SettingKey key);
    void SelectItem(ControlEntry& group, int index);
    LiveOutputBox& Box(OutputBox box);

    // The fields' histories (Unit1FieldHistory.cpp).
    void WireFieldHistory();
    const char* HistoryFieldOf(HWND window) const;
    bool FieldHistoryKey(const MSG& message);
    void OpenFieldHistory(HWND edit, const std::string& field);
    void TakeFieldHistory(const std::string& field, int row);
    void AppendInputHistoryMenu(HMENU menu, UINT firstId);
    void TakeInputHistory(std::size_t index);

    // The find bar (Unit1Find.cpp).
    void CreateFindBar();
    void AddTip(HWND control, const char* text);
    bool OnFindCommand(int id, int code);
    bool FindKey(const MSG& message);
    bool OnFindTimer(UINT_PTR timer);
    void PlaceFindBar();
    void AfterBoxUpdate();
    LiveOutputBox* OutputBoxNamed(const std::string& box);
    EditMatches* MatchesOf(const std::string& box);
    // The window that shows the box's text now (its EDIT, its large view, or the filter),
    // and the box that `window` shows ("" for none).
    HWND BoxWindow(const std::string& box);
    std::string BoxShownBy(HWND window);
    void SyncMatchSources();
    void CopyLiveText(int box);

    WindowLogic logic_;

    HWND window_ = nullptr;
    HWND statusBar_ = nullptr;
    HWND tooltip_ = nullptr;
    HMENU menu_ = nullptr;
    // The menu bar's menus, and the submenus the logic fills, each with its name.
    std::vector<std::pair<HMENU, const char*>> menuPopups_;
    std::vector<std::pair<HMENU, const char*>> submenus_;
    std::vector<ControlEntry> controls_;
    std::map<std::pair<int, bool>, HFONT> fonts_;
    HFONT runPanelFailureFont_ = nullptr;
    int dpi_ = 96;

    LiveOutputBox outputBox_;
    LiveOutputBox errorBox_;
    std::string statusText_;
    std::string runPanelText_;
    bool runPanelFailure_ = false;

    bool eventsOn_ = false;       // the controls' events reach the logic (not while building)
    bool suppressChange_ = false; // a text set by the logic raises no EN_CHANGE of its own
    bool shownBefore_ = false;
    bool closing_ = false; // the window is destroyed because closing was agreed to
    bool ended_ = false;
    int exitCode_ = 0;
    bool layingOut_ = false;
    bool layOutAgain_ = false;
    HWND focusBeforeDeactivation_ = nullptr;

    TrayNotice trayNotice_;
    // Screen readers' names for what the controls' own texts do not name (Unit1Notify.cpp).
    std::unique_ptr<AccessibleNames> accessibleNames_;
    void NameForScreenReaders();

    FindBarStrip findBar_;
    std::string findBox_; // the box the bar serves, or ""
    EditMatches memoMatches_[3];
    // A box that shows a run's output as it arrives, in its EDIT, is searched in a copy of
    // its text that grows with it (the EDIT's own text is taken again only after a change).
    OutputText liveCopies_[3];
    bool liveCopied_[3] = {};
    bool liveCopyStale_[3] = {};
    std::unique_ptr<BigTextView> filterView_;
    std::string filterBox_;
    bool findTicking_ = false;
    std::unique_ptr<TimeOrderedWindow> timeOrdered_;
    FieldHistoryList fieldHistory_;
    WindowLogicDialogs& dialogs_;
    std::unique_ptr<HistoryWindow> history_;
};
