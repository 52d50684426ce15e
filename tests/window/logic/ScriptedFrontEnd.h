#pragma once
// A front end of the window logic in plain C++: controls that hold their values as the
// window's would and raise their events as the window's do (a changed field its Change, a
// newly selected radio item its group's Click), through the window's own wiring
// (WindowLogic::ControlEvent over WindowDescription.h); and boxes and dialogs that answer
// as each test scripts them. Everything the logic does to the window is written to Log,
// in order.
#include "DecodedOutput.h"
#include "LiveOutputs.h"
#include "OutputCapture.h"
#include "OutputText.h"
#include "TextSnapshot.h"
#include "WindowLogic.h"

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class ScriptedFrontEnd : public WindowControls, public WindowLogicDialogs {
  public:
    // `arguments` after the program name.
    explicit ScriptedFrontEnd(std::vector<std::string> arguments = {}) {
        arguments.insert(arguments.begin(), "velbrask");
        Logic = std::make_unique<WindowLogic>(std::move(arguments), *this, *this);
    }

    // --- Controls ---
    std::string GetText(SettingKey key) override { return Texts[key]; }
    void SetText(SettingKey key, const std::string& value) override {
        Log.push_back("text:" + value);
        if (Texts[key] == value)
            return;
        Texts[key] = value;
        Raise(SettingControl(key).Name, WindowEvent::Change);
    }
    int GetInteger(SettingKey key) override { return Choices[key]; }
    void SetInteger(SettingKey key, std::int32_t value) override {
        const int clamped = value < -1 ? -1 : value > 1 ? 1 : value;
        const bool selected = clamped != -1 && clamped != Choices[key];
        Choices[key] = clamped;
        if (selected)
            Raise(SettingControl(key).Name, WindowEvent::Click);
    }
    bool GetFlag(SettingKey key) override { return Flags[key]; }
    void SetFlag(SettingKey key, bool value) override { Flags[key] = value; }
    void SetCaption(const std::string& caption) override { Caption = caption; }
    std::string InputText() override { return Input; }
    void ReplaceInputText(const std::string& text) override {
        Log.push_back("input:" + text);
        Input = text;
    }

    // The boxes show live outputs as the window's do; their text is the whole capture's.
    void BeginLive(OutputBox box, std::shared_ptr<OutputCapture> capture) override {
        Log.push_back(std::string("begin:") + Name(box));
        Boxes[box].Live.Begin(std::move(capture));
        Boxes[box].Decoded.push_back(nullptr);
    }
    // A decoded output shows as its committed text does, its tail and styles included.
    void BeginDecoded(OutputBox box, std::shared_ptr<DecodedOutput> output) override {
        Log.push_back(std::string("begin:") + Name(box));
        Boxes[box].Live.Begin(output->Committed());
        Boxes[box].Decoded.push_back(std::move(output));
    }
    // While a capture shows, the box keeps it as an OutputText (as a large view does);
    // starting and ending the showing is a change of its text, growing is not.
    void LiveUpdate(OutputBox box) override {
        Box& shown = Boxes[box];
        const LiveOutputs::Step step = shown.Live.Update();
        if (step == LiveOutputs::Step::None)
            return;
        const std::shared_ptr<DecodedOutput>& decoded = shown.Decoded.back();
        shown.Text = decoded ? decoded->Text() : shown.Live.Current()->Text();
        if (step == LiveOutputs::Step::Show) {
            if (decoded)
                shown.View.SetDecoded(decoded);
            else
                shown.View.SetCapture(shown.Live.Current());
            shown.ViewShown = true;
            Raise(MemoName(box), WindowEvent::Change);
        } else {
            shown.View.Grow();
        }
    }
    void EndLive(OutputBox box) override {
        Log.push_back(std::string("end:") + Name(box));
        Box& shown = Boxes[box];
        const LiveOutputs::Ended ended = shown.Live.End();
        const std::shared_ptr<DecodedOutput> decoded =
            shown.Decoded.empty() ? nullptr : shown.Decoded.back();
        if (!shown.Decoded.empty())
            shown.Decoded.pop_back();
        shown.Styles.clear();
        if (decoded) {
            shown.Text = decoded->Text();
            decoded->CommittedStylesIn(0, decoded->Size(), shown.Styles);
        } else if (ended.Capture)
            shown.Text = ended.Capture->Text();
        if (shown.ViewShown) {
            shown.ViewShown = false;
            shown.View.Clear();
        }
        if (ended.Capture)
            Raise(MemoName(box), WindowEvent::Change);
    }
    // Memo1's text is Input; an output box's is its Model when a test gave it one (an
    // output text as the window's views hold it, its LF shown as CR LF when LfShownAsCrLf
    // says so, as in a Windows EDIT control), else its Text.
    std::shared_ptr<const TextSnapshot> BoxSnapshot(const std::string& memo) override {
        if (memo == "Memo1")
            return std::make_shared<TextSnapshot>(Input);
        Box& box = Boxes[memo == "Memo2" ? OutputBox::Output : OutputBox::Error];
        if (box.Model) {
            auto snapshot = box.Model->Snapshot();
            snapshot->LfShownAsCrLf = LfShownAsCrLf;
            return snapshot;
        }
        return box.ViewShown ? box.View.Snapshot() : std::make_shared<TextSnapshot>(box.Text);
    }
    void SetTimer(bool on) override {
        Log.push_back(on ? "timer:on" : "timer:off");
        Ticking = on;
    }
    // Raises the timer's events, as the window's timer does, until it is turned off;
    // false when that takes longer than `limit`.
    bool TickUntilOff(std::chrono::seconds limit = std::chrono::seconds(60)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (Ticking) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            Raise("Form1", WindowEvent::Timer);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void ShowHistoryWindow() override { Log.push_back("history:show"); }
    void HistoryChanged() override { ++HistoryChanges; }
    void SetInputText(const std::string& text) override { Input = text; }
    void SetSubmenuItems(const std::string& submenu,
                         const std::vector<SubmenuItem>& items) override {
        Submenus[submenu] = items;
    }
    void SetMenuChecked(const std::string& item, bool checked) override {
        MenuChecks[item] = checked;
    }
    void SetStatusText(const std::string& text) override {
        Log.push_back("status:" + text);
        Status = text;
    }
    void SetRunPanel(const std::string& text, bool failure) override {
        RunPanel = text;
        RunPanelFailure = failure;
    }
    void SetStopEnabled(bool enabled) override {
        Log.push_back(enabled ? "stop:on" : "stop:off");
        StopEnabled = enabled;
        StopEverEnabled = StopEverEnabled || enabled;
        // As a toolkit does: a disabled button's focus moves on to the next button.
        if (!enabled && Focus == "Button11")
            Focus = "Button10";
    }
    void FocusButton(const std::string& name) override { Focus = name; }
    std::string FocusedControl() override { return Focus; }
    void CloseWindow() override {
        Log.push_back("close");
        if (Logic->CloseRequested())
            Closed = true;
    }
    void CloseWindowLater() override { CloseLaterRequested = true; }
    void EndApplication() override { EndRequested = true; }
    void ProcessEvents() override {
        ++EventDispatches;
        // The find's ticks run from the event loop, one per turn.
        if (TicksWanted)
            TicksWanted = Logic->FindTick();
        if (WhileRunning)
            WhileRunning();
    }
    // The end of a run told: what screen readers hear and what the desktop shows.
    bool WindowActive() override { return Active; }
    void AnnounceRunEnd(const std::string& text) override { Announced.push_back(text); }
    void NotifyRunEnd(const std::string& text) override { Notified.push_back(text); }

    // --- The find bar ---
    std::string ControlText(const std::string& name) override { return BarTexts[name]; }
    bool ControlChecked(const std::string& name) override { return BarChecks[name]; }
    void SetControlChecked(const std::string& name, bool checked) override {
        BarChecks[name] = checked;
    }
    void ShowFindBar(const std::string& box) override {
        Log.push_back("bar:" + box);
        Bar = box;
    }
    void SetFindStatus(const std::string& text, bool error) override {
        FindStatus = text;
        FindStatusError = error;
    }
    const OutputText* BoxOutputText(const std::string& box) override {
        if (box == "Memo1")
            return nullptr;
        Box& shown = Boxes[BoxOf(box)];
        return shown.ViewShown ? &shown.View : nullptr;
    }
    std::string BoxText(const std::string& box) override {
        return box == "Memo1" ? Input : Boxes[BoxOf(box)].Text;
    }
    std::size_t CaretByte(const std::string& box) override { return Carets[box]; }
    void SelectBytes(const std::string& box, std::size_t start, std::size_t length) override {
        Log.push_back("select:" + box + ":" + std::to_string(start) + "+" + std::to_string(length));
        Carets[box] = start;
        Selected[box] = {start, length};
    }
    void RepaintMatches(const std::string&) override { ++Repaints; }
    void ShowFilter(const std::string& box, std::shared_ptr<OutputCapture> lines) override {
        Log.push_back("filter:" + box);
        Filters[box] = std::move(lines);
    }
    void FilterGrew(const std::string&) override {}
    void EndFilter(const std::string& box, std::size_t caret) override {
        Log.push_back("unfilter:" + box + ":" + std::to_string(caret));
        Filters.erase(box);
        Carets[box] = caret;
    }
    std::size_t FilterCaretByte(const std::string& box) override { return FilterCarets[box]; }
    void StartFindTicks() override { TicksWanted = true; }

    // The bar's field or a check box changed by the user.
    void TypePattern(const std::string& pattern) {
        BarTexts["Edit7"] = pattern;
        Raise("Edit7", WindowEvent::Change);
    }
    void Check(const std::string& name, bool checked) {
        BarChecks[name] = checked;
        Raise(name, WindowEvent::Click);
    }
    // The event loop's ticks until no work is pending; how many there were.
    int RunFindTicks() {
        int ticks = 0;
        while (TicksWanted) {
            ++ticks;
            TicksWanted = Logic->FindTick();
        }
        return ticks;
    }
    // The user edits a box: refused while it shows the filter (it is read-only then).
    bool EditBox(const std::string& box, const std::string& text) {
        if (Filters.count(box))
            return false;
        (box == "Memo1" ? Input : Boxes[BoxOf(box)].Text) = text;
        Raise(box, WindowEvent::Change);
        return true;
    }
    // What the box shows while filtered.
    std::string FilterText(const std::string& box) { return Filters.at(box)->Text(); }

    // --- Dialogs ---
    void ShowMessage(const std::string& text) override {
        Log.push_back("message:" + text);
        Messages.push_back(text);
        if (WhileMessageShown)
            WhileMessageShown();
    }
    void ShowError(const std::string& text) override { Errors.push_back(text); }
    bool Confirm(const std::string& text) override {
        Questions.push_back(text);
        return ConfirmAnswer;
    }
    bool ConfirmExit() override {
        ++ExitQuestions;
        return ExitAnswer;
    }
    bool RunFileDialog(const FileChoice& choice, std::vector<std::string>& chosen) override {
        FileRequests.push_back(choice);
        if (FileAnswers.empty())
            return false;
        const std::optional<std::vector<std::string>> answer = FileAnswers.front();
        FileAnswers.pop_front();
        if (!answer)
            return false;
        chosen = *answer;
        return true;
    }
    bool BrowseForFolder(std::string& folder) override {
        FolderRequests.push_back(folder);
        if (!FolderAnswer)
            return false;
        folder = *FolderAnswer;
        return true;
    }
    void ShowHelp(const std::string& helpFile) override { HelpFiles.push_back(helpFile); }
    void ShowAbout() override { ++AboutShown; }
    // 実行環境...: each time it opens, what it shows is kept, and the next answer taken
    // (none left, or nothing: cancelled).
    bool EditJobEnvironment(JobEnvironmentChoice& choice) override {
        EnvironmentShown.push_back(choice);
        if (EnvironmentAnswers.empty())
            return false;
        const std::optional<JobEnvironmentChoice> answer = EnvironmentAnswers.front();
        EnvironmentAnswers.pop_front();
        if (!answer)
            return false;
        choice = *answer;
        return true;
    }
    std::vector<JobEnvironmentChoice> EnvironmentShown;
    std::deque<std::optional<JobEnvironmentChoice>> EnvironmentAnswers;
    void ShowTimeOrderedView() override { ++TimeOrderedViewShown; }

    // The control named `control` raises `event`, as the user's action would.
    void Raise(const std::string& control, WindowEvent event) {
        Logic->ControlEvent(control, event);
    }

    // Where `entry` stands in Log; Log.size() when it is not there.
    std::size_t Place(const std::string& entry) const {
        std::size_t at = 0;
        while (at < Log.size() && Log[at] != entry)
            ++at;
        return at;
    }

    struct Box {
        std::string Text;
        LiveOutputs Live;
        std::vector<std::shared_ptr<DecodedOutput>> Decoded; // of each live output, or null
        std::vector<StyleRun> Styles;                        // of a decoded output, once it ended
        OutputText View;                                     // the capture while it shows live
        bool ViewShown = false;
        std::shared_ptr<OutputText> Model;
    };

    std::unique_ptr<WindowLogic> Logic;
    std::vector<std::string> Log;

    std::map<SettingKey, std::string> Texts;
    std::map<SettingKey, int> Choices;
    std::map<SettingKey, bool> Flags;
    std::string Caption = "Velbrask";
    std::string Input;
    std::map<OutputBox, Box> Boxes;
    bool LfShownAsCrLf = false; // for the boxes' Model snapshots
    std::string Status;
    std::string RunPanel;
    bool RunPanelFailure = false;
    bool StopEnabled = false;
    bool StopEverEnabled = false;
    std::string Focus;
    bool Closed = false;
    bool CloseLaterRequested = false;
    bool EndRequested = false;
    int EventDispatches = 0;
    int HistoryChanges = 0;
    std::function<void()> WhileRunning; // runs at each event dispatch during a job
    bool Active = true;                 // the window is the active one
    std::vector<std::string> Announced; // to screen readers
    std::vector<std::string> Notified;  // desktop notifications

    std::vector<std::string> Messages;
    std::vector<std::string> Errors;
    std::function<void()> WhileMessageShown;
    bool Ticking = false;
    std::vector<std::string> Questions;
    bool ConfirmAnswer = true;
    int ExitQuestions = 0;
    bool ExitAnswer = true;
    std::vector<FileChoice> FileRequests;
    std::deque<std::optional<std::vector<std::string>>> FileAnswers; // nothing: cancelled
    std::vector<std::string> FolderRequests;
    std::optional<std::string> FolderAnswer; // nothing: cancelled
    std::vector<std::string> HelpFiles;
    int AboutShown = 0;
    int TimeOrderedViewShown = 0;

    std::string Bar; // the box the find bar serves; empty while hidden
    std::map<std::string, std::string> BarTexts;
    std::map<std::string, bool> BarChecks;
    std::map<std::string, bool> MenuChecks; // the menu bar's check items
    // The items the logic gave each submenu.
    std::map<std::string, std::vector<SubmenuItem>> Submenus;
    std::string FindStatus;
    bool FindStatusError = false;
    std::map<std::string, std::size_t> Carets;
    std::map<std::string, std::pair<std::size_t, std::size_t>> Selected;
    std::map<std::string, std::shared_ptr<OutputCapture>> Filters;
    std::map<std::string, std::size_t> FilterCarets;
    int Repaints = 0;
    bool TicksWanted = false;

    static OutputBox BoxOf(const std::string& memo) {
        return memo == "Memo3" ? OutputBox::Error : OutputBox::Output;
    }
    static const char* MemoName(OutputBox box) {
        return box == OutputBox::Output ? "Memo2" : "Memo3";
    }

  private:
    static const char* Name(OutputBox box) { return box == OutputBox::Output ? "out" : "err"; }
};
