#pragma once
// The main window's behaviour, written once for every front end: start-up, the command
// preview, Execute with Stop and its live output, the commands around the job, the
// choosers and closing. It reaches the window only through WindowControls and
// WindowLogicDialogs. A front end builds the controls from the window's description
// (WindowDescription.h), forwards each raw event to ControlEvent, and renders what the
// logic sets.
#include "ArrivalRecord.h"
#include "BoxRendering.h"
#include "ControlsWithEnvironment.h"
#include "ControlsWithOptions.h"
#include "FieldHistory.h"
#include "JobControl.h"
#include "JobSettings.h"
#include "LinkTargets.h"
#include "TextMatcher.h"
#include "ViewOptions.h"
#include "WindowControls.h"
#include "WindowDescription.h"
#include "WindowLogicDialogs.h"

#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct JobResult;
class OutputFind;
struct TextMatch; // TextSearch.h
class OutputSave;
class OutputCapture;
class TextSnapshot;
class WindowRunRecord;

// One run's two captures with the record of when their bytes arrived: what a view of
// both streams in arrival order reads. Empty before the first run.
struct TimedOutput {
    std::shared_ptr<OutputCapture> Output;
    std::shared_ptr<OutputCapture> Error;
    std::shared_ptr<ArrivalRecord> Arrivals;
};

class WindowLogic {
  public:
    // `arguments` is the program's command line, the program name first (as argv).
    WindowLogic(std::vector<std::string> arguments, WindowControls& controls,
                WindowLogicDialogs& dialogs);
    ~WindowLogic();
    WindowLogic(const WindowLogic&) = delete;
    WindowLogic& operator=(const WindowLogic&) = delete;

    // Runs, as an event handler, the handler that the window's wiring gives `event` of
    // the control named `control`; nothing when no handler is wired to it.
    void ControlEvent(const std::string& control, WindowEvent event);

    // Handlers, named after the control and the event they serve.
    void FormCreate();
    void FormActivate(); // places the focus at the first activation only
    void FormCloseQuery(bool& canClose);
    void Edit1Change();
    void Button1Click();  // executable chooser
    void Button2Click();  // Load
    void Button3Click();  // parameter-file chooser
    void Button4Click();  // input-file chooser
    void Button5Click();  // output-file chooser
    void Button6Click();  // folder chooser
    void Button7Click();  // Execute
    void Button8Click();  // Save
    void Button9Click();  // edit the parameter file
    void Button10Click(); // Exit
    void Button11Click(); // Stop the innermost running job (also Esc)
    void StatusBar1DblClick();
    // "名前を付けて保存..." of a box (its menu, or Ctrl+S in it): the save dialog, then the
    // box's text written in the background (WindowLogicSave.cpp).
    void Memo1SaveAs();
    void Memo2SaveAs();
    void Memo3SaveAs();
    // "受信したままのバイトを保存..." of an output box: the shown run's capture of that
    // stream byte for byte, escapes and CRs as the program wrote them, saved as a box is.
    void Memo2SaveRawAs();
    void Memo3SaveRawAs();
    // The window's timer (on while a save runs): the save's progress and its end.
    void FormTimer();
    void Help1Click();
    void About1Click();
    // "出力（時刻順）" (N2's N4, or an output box's context menu): shows the window of both
    // streams in arrival order, or raises it when open (WindowLogicTimeView.cpp).
    void N4Click();
    // "行を上書き表示" of the 表示 menu: the view option switched, shown and stored for the
    // user (WindowLogicView.cpp).
    void N3Click();
    // "終了を通知する" of the 実行 menu: the notification of a long run's end in the
    // background switched, and stored for the user (WindowLogicNotify.cpp).
    void Notify1Click();
    // "実行履歴..." (N6's History1, Ctrl+H): shows the window of recorded runs
    // (WindowLogicHistory.cpp).
    void History1Click();
    // A recorded run brought back: its settings file loaded as 読込 loads one and its
    // standard-input text put in the input box; then executed when `execute` says so.
    // The caption names the recorded file; Save proposes the job's own file again.
    void LoadJobFromHistory(const std::string& settingsFile, const std::string& inputFile,
                            bool execute);
    // "実行履歴を記録する" of the 実行 menu: every Execute recorded into the history of runs,
    // or none; the switch is stored for the user (WindowLogicHistory.cpp).
    void RecordHistory1Click();
    bool RecordingHistory() const { return recordHistory_; }
    // "実行環境..." of the 実行 menu: the job's environment, time limit and "カラー出力" in
    // a dialog, checked before anything changes (WindowLogicEnvironment.cpp).
    void Environment1Click();

    // The find bar (WindowLogicFind.cpp; what a front end does is in FindControls.h).
    void Memo1Find(); // Ctrl+F in the box: the bar serves it, the focus is in the pattern
    void Memo2Find();
    void Memo3Find();
    void Memo1Change(); // the box's text changed other than by growing: searched again
    void Memo2Change();
    void Memo3Change();
    void Edit7Change();    // the pattern, or CheckBox6 (case) or CheckBox7 (regular expression)
    void CheckBox8Click(); // the line filter on or off
    void Button12Click();  // the previous match (Shift+Enter, Shift+F3)
    void Button13Click();  // the next match (Enter, F3)
    void Button14Click();  // closes the bar (Esc); the box it served gets the focus
    // Searches on for a budget of bytes; whether more work is pending (then call it again
    // from the event loop).
    bool FindTick();
    // The matches overlapping the bytes [from, to) of the box's text, to highlight.
    std::vector<TextMatch> FindMatchesIn(const std::string& box, std::size_t from,
                                         std::size_t to) const;
    const OutputFind& Find() const { return *find_; }

    // The window is about to close (by Exit, its close box or the system): whether it
    // may close now. Asks "終了しますか？"; running jobs are stopped first and the window
    // then closes once they have ended.
    bool CloseRequested();
    // The desktop session is ending: whether the program agrees. Once it has, closing
    // the window asks no more.
    bool SessionEndRequested();

    // Runs `handler` as an event handler: an exception that leaves it ends it there and
    // is shown by the default error display; the window keeps what was already changed.
    template <typename Handler> void RunGuarded(Handler&& handler) {
        try {
            std::forward<Handler>(handler)();
        } catch (const std::exception& error) {
            ShowException(error.what());
        } catch (...) {
            ShowException(nullptr);
        }
    }

    // Whether a copy of `bytes` to the clipboard may go ahead: above the copy question's
    // size the user is asked first.
    bool CopyConfirmed(std::size_t bytes);
    static constexpr std::size_t kCopyQuestionBytes = std::size_t(256) << 20;
    // For tests: a smaller size for the copy question, and the save's block size.
    void SetCopyQuestionBytes(std::size_t bytes) { copyQuestionBytes_ = bytes; }
    void SetSaveBlockBytes(std::size_t bytes) { saveBlockBytes_ = bytes; }
    // Whether a save runs in the background.
    bool Saving() const;

    // --- Links to files in the output boxes (WindowLogicLinks.cpp) ---
    // The links of one line of an output box's text, for drawing them: the bytes each
    // covers in the line and the file and line it opens. Paths are taken against the
    // job's working folder as Execute enters it; the names in the input and output file
    // fields are links too where they stand alone.
    std::vector<OutputLink> LinksInLine(const std::string& line);
    // Ctrl+click, the context menu or a key at byte `offset` of a box's shown text: opens
    // the link there in the editor at its line (LinkEditor.h). False when no link is
    // there; a failed start says so in a message, as the parameter file's editor does.
    bool OpenLinkAt(OutputBox box, std::size_t offset);
    // Opens a link's file in the editor at its line; a failure is shown in a message.
    void OpenLink(const OutputLink& link);

    // --- The ファイル menu's recent settings files (WindowLogicRecent.cpp) ---
    // A menu of the bar is about to open: for "N5" the list is read anew from the user's
    // file, so that another window's files show and a file gone since shows greyed.
    void MenuOpening(const std::string& menu);
    // The item at `index` of a submenu the logic fills was chosen ("Recent1": that file is
    // loaded as 読込 loads it; a missing one is named in a message and taken off the list).
    void SubmenuItemClick(const std::string& submenu, std::size_t index);
    // The files the ファイル menu lists, newest first.
    const std::vector<std::string>& RecentFiles() const { return recentFiles_; }

    // JobSettings as the controls show it at this moment.
    JobSettings CurrentJob();
    // The arguments after the program name that count (see Startup.h).
    std::vector<std::string> CountedArguments() const;
    // The jobs running in this window, innermost last.
    const RunningJobs& Jobs() const { return jobs_; }
    // The output the boxes show: the innermost running job's, else the last run's.
    const TimedOutput& ShownOutput() const { return shownOutput_; }
    // "カラー出力" of the job (its check box): loaded and saved with the settings file,
    // given to Execute.
    bool ColorOutput() const;
    void SetColorOutput(bool on);
    // The job's environment and time limit: loaded and saved with the settings file,
    // changed through 実行環境..., given to Execute.
    const JobEnvironment& Environment() const { return environment_; }

    // "行を上書き表示": with it on, a CR not followed by LF returns to the line's start and
    // BS moves back, as in a terminal; off, every lone CR is a line break. Switching it
    // renders both boxes anew from their raw bytes (also while a job runs), caught up in
    // the timer's ticks. Read from the user's view file when the window is made.
    void SetOverwriteLines(bool on);
    bool OverwriteLines() const { return overwriteLines_; }

    // --- Field histories (WindowLogicFieldHistory.cpp, FieldHistory.h) ---
    // What a text field's drop-down (Alt+Down, F4) lists: the values "Edit1" to "Edit6" held
    // at the last Executes, newest first, as stored for the user now. Empty for another
    // control or when none is remembered: nothing opens then.
    std::vector<std::string> FieldHistoryFor(const std::string& field);
    // Value `index` of the list FieldHistoryFor gave last for `field` replaces the field's
    // text; its change event follows, as for typing.
    void TakeFieldHistory(const std::string& field, std::size_t index);
    // The standard-input box's menu "入力の履歴": one text per remembered input, newest
    // first (its first line, shortened, and its size).
    std::vector<std::string> InputHistoryItems();
    // Input `index` of the list InputHistoryItems gave last replaces the box's text.
    void TakeInputHistory(std::size_t index);
    // "終了を通知する": whether a run of kRunEndNoticeSeconds or more that ends while the
    // window is not active is told in a desktop notification. Read from the user's view file.
    bool NotifyRunEnd() const { return notifyRunEnd_; }
    // For tests: the shortest run that is told.
    void SetRunEndNoticeSeconds(double seconds) { runEndNoticeSeconds_ = seconds; }

  private:
    // Remembers the fields' values and the input of an Execute about to run; a store that
    // fails is reported once per window.
    void RecordFieldHistory(const std::string& input);
    void SaveBoxAs(const std::string& memo);
    void SaveCaptureAs(const std::string& memo, std::shared_ptr<OutputCapture> capture);
    // The save dialog for `key` (what it proposed last), then the save of `text` started.
    void StartSave(const std::string& key, const std::string& title, const std::string& firstName,
                   const std::function<std::shared_ptr<const TextSnapshot>()>& text);
    void StoreViewOptions();
    void LoadHistorySwitch();
    std::unique_ptr<WindowRunRecord> StartRunRecord(const JobSettings& job,
                                                    const std::string& input);
    void ReportHistoryProblem(const WindowRunRecord& record);
    void ShowSaveProgress();
    void CancelSave();
    void RunSingleChooser(int dialog, SettingKey field, SettingKey fullPath);
    void ShowRunState();
    void ShowRunFailure(const std::string& text);
    void ShowRunProgress();
    void ShowRunEnd(const JobResult& result);
    void TellRunEnd(const JobSettings& job, const JobResult& result);
    void ShowException(const char* message);
    void ShowSettingsNotice(const std::string& notice);
    // The lines of a loaded settings file that could not be used, named in one message.
    void ShowSkippedLines(const std::vector<std::string>& skipped);
    void LoadSettingsFile(const std::string& path);
    void RememberSettingsFile(const std::string& path);
    void ForgetSettingsFile(const std::string& path);
    void StoredRecentFiles(bool stored);
    void ShowRecentFiles();
    void OpenFind(const std::string& box);
    void FindPoll();

    WindowControls& controls_;
    WindowLogicDialogs& dialogs_;
    std::vector<std::string> arguments_;
    bool activated_ = false;

    // Execute's state: the running jobs, when the running time was last shown, and a
    // close agreed to while jobs ran (the window closes once they have ended).
    RunningJobs jobs_;
    std::chrono::steady_clock::time_point progressShown_;
    bool closeAfterJobs_ = false;
    // The control that had the focus when the outermost job started: it gets the focus
    // back when 停止 had it at the end (a disabled button keeps no focus).
    std::string focusBeforeRun_;
    bool closeAgreed_ = false;
    // The desktop session's end was agreed to: its closing of the window asks no more.
    bool sessionEndAgreed_ = false;

    // Which paths of the output name files; forgotten when a run starts.
    LinkTargets linkTargets_;

    // The settings file last loaded or saved (the one the caption names): what Save
    // proposes. Empty until then.
    std::string settingsFile_;
    // The job's environment and time limit (the settings file's, or the dialog's).
    JobEnvironment environment_;
    TimedOutput shownOutput_;
    // The boxes' decoded outputs of the running jobs and of runs still being decoded.
    BoxRenderings renderings_;

    // The view options' file, their state, and whether a failed store was reported.
    std::string viewOptionsPath_;
    bool overwriteLines_ = DefaultViewOptions().OverwriteLines;
    bool viewStoreFailureShown_ = false;
    bool notifyRunEnd_ = DefaultViewOptions().NotifyRunEnd;
    double runEndNoticeSeconds_;

    // The history of runs: the user's state folder (empty when there is none, and then
    // why), the recording switch, and whether a failure to record was told already.
    std::string historyStateFolder_;
    std::string historyStateProblem_;
    bool recordHistory_ = true;
    bool historyProblemShown_ = false;

    // The user's list of recent settings files, as last read or stored, and whether a
    // failed store was reported.
    std::string recentFilesPath_;
    std::vector<std::string> recentFiles_;
    bool recentStoreFailureShown_ = false;

    // FileName of OpenDialog1, 3, 4 and 5, by number: empty at first, then the name
    // chosen in that dialog last time.
    std::string openDialogFileNames_[6];

    // The lists the drop-downs and the input menu showed last, which a choice indexes.
    std::map<std::string, std::vector<std::string>> fieldHistoryShown_;
    std::vector<InputHistoryEntry> inputHistoryShown_;
    bool fieldHistoryFailureShown_ = false;

    std::unique_ptr<OutputFind> find_;
    // The save running in the background, if any, and when its progress was last shown;
    // the name each box was last saved to, which its save dialog proposes.
    std::unique_ptr<OutputSave> save_;
    std::chrono::steady_clock::time_point saveShown_;
    std::map<std::string, std::string> savedNames_;
    std::size_t saveBlockBytes_;
    std::size_t copyQuestionBytes_ = kCopyQuestionBytes;
};

// A remembered input as its menu item shows it: `firstLine` cut to 40 characters of
// `encoding` ("..." when cut, blanks for control bytes) and the size, "abc (12 バイト)".
std::string InputHistoryLabel(const std::string& firstLine, std::uint64_t size,
                              TextEncoding encoding);

// The default error display's text: "." appended when the last character sorts after
// "." (a byte test serves: every byte of a multi-byte character lies above it).
std::string ErrorDisplayBytes(const std::string& message);
