#pragma once
// A front end of the window logic in plain C++: controls that hold their values as the
// window's would and raise their events as the window's do (a changed field its Change, a
// newly selected radio item its group's Click), through the window's own wiring
// (WindowLogic::ControlEvent over WindowDescription.h); and boxes and dialogs that answer
// as each test scripts them. Everything the logic does to the window is written to Log,
// in order.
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

    // The boxes show live outputs as the window's do; their text is the whole capture's.
    void BeginLive(OutputBox box, std::shared_ptr<OutputCapture> capture) override {
        Log.push_back(std::string("begin:") + Name(box));
        Boxes[box].Live.Begin(std::move(capture));
    }
    void LiveUpdate(OutputBox box) override {
        Box& shown = Boxes[box];
        if (shown.Live.Update() != LiveOutputs::Step::None)
            shown.Text = shown.Live.Current()->Text();
    }
    void EndLive(OutputBox box) override {
        Log.push_back(std::string("end:") + Name(box));
        const LiveOutputs::Ended ended = Boxes[box].Live.End();
        if (ended.Capture)
            Boxes[box].Text = ended.Capture->Text();
    }
    // Memo1's text is Input; an output box's is its Model when a test gave it one (an
    // output text as the window's views hold it), else its Text.
    std::shared_ptr<const TextSnapshot> BoxSnapshot(const std::string& memo) override {
        if (memo == "Memo1")
            return std::make_shared<TextSnapshot>(Input);
        Box& box = Boxes[memo == "Memo2" ? OutputBox::Output : OutputBox::Error];
        return box.Model ? box.Model->Snapshot() : std::make_shared<TextSnapshot>(box.Text);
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
        if (WhileRunning)
            WhileRunning();
    }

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
    std::function<void()> WhileRunning; // runs at each event dispatch during a job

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

  private:
    static const char* Name(OutputBox box) { return box == OutputBox::Output ? "out" : "err"; }
};
