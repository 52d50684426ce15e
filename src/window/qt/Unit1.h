#pragma once
// The main window on Qt: the job's fields, the three text boxes, the command buttons,
// the status bar with the command preview, and the help menu, built from the window's
// description (WindowDescription.h, by Unit1Build). The window's behaviour is
// WindowLogic's; this front end builds the controls, forwards each raw event by the
// control's name to WindowLogic::ControlEvent, and renders what the logic sets through
// WindowControls.
#include "Form1Widgets.h"
#include "JobControl.h"
#include "JobSettings.h"
#include "LineLinks.h"
#include "WindowControls.h"
#include "WindowLogic.h"
#include "WindowLogicDialogs.h"

#include <QMainWindow>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class DesktopNotifier;
class QCloseEvent;
class QLabel;
class QLineEdit;
class TFieldHistoryPopup;
class QMenu;
class QPlainTextEdit;
class QShortcut;
class QTimer;
class TFindBar;
class TLazyTextView;
class TTimeOrderedWindow;
class THistoryWindow;
class TMemo;

class TForm1 : public QMainWindow, public WindowControls {
    Q_OBJECT

  public:
    // `arguments` is the program's command line, the program name first (as argv).
    // `dialogs` answers every modal box and dialog; null means the real ones. FormCreate
    // runs at the end of construction, after the controls hold their initial values and
    // the events are connected.
    explicit TForm1(std::vector<std::string> arguments, WindowLogicDialogs* dialogs = nullptr,
                    QWidget* parent = nullptr);
    ~TForm1() override;

    // An event of the control of that name ("Form1" for the window), as the window's
    // wiring handles it.
    void Raise(const char* control, WindowEvent event) { logic_->ControlEvent(control, event); }

    // Runs `handler` as an event handler: an exception that leaves it ends it there and
    // is shown by the default error display; the window keeps what was already changed.
    template <typename Handler> void RunGuarded(Handler&& handler) {
        logic_->RunGuarded(std::forward<Handler>(handler));
    }

    // The controls, as the window's description names them.
    Form1Widgets& Controls() { return ui_; }
    // Panel 0 of StatusBar1.
    QLabel* StatusPanel() const { return statusPanel_; }
    QString StatusText() const;
    // The status bar's second panel: how long the job runs, then how it ended.
    QLabel* RunStatusPanel() const { return runPanel_; }
    // The jobs running in this window, innermost last.
    const RunningJobs& Jobs() const { return logic_->Jobs(); }

    // JobSettings as the controls show it at this moment.
    JobSettings CurrentJob() const { return logic_->CurrentJob(); }
    // ItemIndex of RadioGroup1 / RadioGroup2: -1, 0 or 1; assignments are clamped.
    int OutMode() const;
    void SetOutMode(long long value);
    int InMode() const;
    void SetInMode(long long value);

    // A multi-line box's text exactly as it holds it, line breaks as LF.
    static QString BoxText(const QPlainTextEdit& box);

    // The window's behaviour.
    WindowLogic& Logic() { return *logic_; }
    // A new context menu for the box Memo1, Memo2 or Memo3: its editing commands and
    // "名前を付けて保存..." (Unit1BoxCommands.cpp); in Memo2 and Memo3 also "リンクを開く",
    // enabled when a link is drawn at `at` (the point on the screen the menu was asked at).
    QMenu* BoxMenu(QPlainTextEdit* box, std::optional<QPoint> at = std::nullopt);

    // The arguments after the program name that count (see Startup.h).
    std::vector<std::string> CountedArguments() const { return logic_->CountedArguments(); }

    // WindowControls (Unit1Controls.cpp). LoadSettings and SaveSettings reach the
    // controls through the SettingsControls part; each value goes into its control at
    // once, raising the control's events.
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
    // The output boxes' lines, for their links (Unit1Links.cpp).
    bool OutputLine(OutputBox box, std::size_t offset, std::string& line,
                    std::size_t& lineStart) override;
    void SetMenuChecked(const std::string& item, bool checked) override;
    // The end of a run told (Unit1Notify.cpp).
    bool WindowActive() override;
    void AnnounceRunEnd(const std::string& text) override;
    void NotifyRunEnd(const std::string& text) override;
    // The desktop notifications of this window; made at the first one.
    DesktopNotifier& Notifier();
    // Brings the window forward, as a click on its notification does.
    void BringForward();
    // The submenus the logic fills (Unit1Menus.cpp).
    void SetSubmenuItems(const std::string& submenu,
                         const std::vector<SubmenuItem>& items) override;

    // The find bar (Unit1Find.cpp; see FindControls.h).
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
    TTimeOrderedWindow* TimeOrderedWindow() const { return timeOrderedWindow_; }
    TFindBar* FindBarWidget() const { return findBar_; }
    // The window "実行履歴" (Unit1History.cpp), once it has been opened.
    void ShowHistoryWindow() override;
    void HistoryChanged() override;
    void SetInputText(const std::string& text) override;
    THistoryWindow* HistoryWindow() const { return historyWindow_; }
    // The view that shows a box's filtered lines; null while it shows its text.
    TLazyTextView* FilterView(const std::string& box) const;

    // The fields' histories (Unit1FieldHistory.cpp): the popup of the field's remembered
    // values under it, when it has any; the box menu's "入力の履歴".
    void OpenFieldHistory(QLineEdit& field);
    void AddInputHistoryMenu(QMenu& menu);
    TFieldHistoryPopup* FieldHistoryPopup() const { return fieldHistory_; }

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void SetUpControls();
    void ConnectEvents();
    void ConnectBoxCommands();
    void ConnectMenuOpening();
    void ConnectLinks();
    void ConnectFieldHistory();
    std::vector<LinkSpan> LinksOfLine(const std::string& line);
    void AddOpenLinkItem(QMenu& menu, TMemo& memo, std::optional<QPoint> at);
    TMemo* Box(OutputBox box) const;
    void SetUpFind();
    QPlainTextEdit* TextBox(const std::string& name) const;
    void HighlightInEditor(QPlainTextEdit& box, const std::string& name);
    void PlaceFilter(const std::string& box);
    template <typename Control> Control* Holder(SettingKey key) const;

    Form1Widgets ui_;
    QLabel* statusPanel_ = nullptr;
    QLabel* runPanel_ = nullptr;
    QShortcut* stopKey_ = nullptr;
    TFindBar* findBar_ = nullptr;
    QTimer* findTicks_ = nullptr;
    std::map<std::string, TLazyTextView*> filters_;
    QMetaObject::Connection focusFollow_;
    QTimer* timer_ = nullptr; // raises Form1's Timer while the logic wants it
    TTimeOrderedWindow* timeOrderedWindow_ = nullptr;
    DesktopNotifier* notifier_ = nullptr;
    THistoryWindow* historyWindow_ = nullptr;
    WindowLogicDialogs* dialogs_ = nullptr; // the window's own or the ones it was given
    // The real boxes and dialogs, unless the window was given others.
    std::unique_ptr<WindowLogicDialogs> ownDialogs_;
    std::unique_ptr<WindowLogic> logic_;
    LinkCache links_; // the output boxes' links, per line text
    TFieldHistoryPopup* fieldHistory_ = nullptr;
    std::string fieldHistoryField_; // the field whose values the popup shows

    // Asks "終了しますか？" when the desktop session ends; connected as the window is made.
    QMetaObject::Connection ConnectSessionEndQuery();
    QMetaObject::Connection sessionEndQuery_ = ConnectSessionEndQuery();
};
