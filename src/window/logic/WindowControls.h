#pragma once
// The main window's controls as the window logic sees them. Each front end (a toolkit's
// window) implements this over its own controls. Texts are bytes: the front end converts
// at its edge. Setting a field's text or a radio group's item raises that control's
// change event as typing does, which the front end forwards to the logic.
#include "FindControls.h"
#include "SettingsFile.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class DecodedOutput;
class OutputCapture;
class TextSnapshot;

// The two output boxes: standard output (Memo2) and standard error (Memo3).
enum class OutputBox { Output, Error };

// An item of a submenu that the logic fills (MenuItemDescription::Submenu): its caption,
// "&" marking the access key as in the table, and whether it can be chosen.
struct SubmenuItem {
    std::string Text;
    bool Enabled;
};

class WindowControls : public SettingsControls, public FindControls {
  public:
    // The standard-input box's text exactly as it holds it: line breaks as LF on Linux,
    // CR LF on Windows (the job's input keeps the box's line breaks).
    virtual std::string InputText() = 0;
    // Replaces the standard-input box's whole text (a remembered input taken back), in
    // the same form, as one step the user can undo where the platform allows.
    virtual void ReplaceInputText(const std::string& text) = 0;

    // An output box shows `capture` from now on, as it grows; it keeps its previous text
    // until the capture first has bytes. A nested run's capture shows until its EndLive.
    virtual void BeginLive(OutputBox box, std::shared_ptr<OutputCapture> capture) = 0;
    // Shows what arrived since the last call.
    virtual void LiveUpdate(OutputBox box) = 0;
    // The capture is finished: the box holds exactly its text.
    virtual void EndLive(OutputBox box) = 0;
    // As BeginLive, for a stream decoded as it arrives (DecodedOutput.h): the box shows its
    // committed text and its unfinished last line, with their styles; LiveUpdate takes in
    // what was decoded since, EndLive comes once it is wholly decoded. A job's output
    // always comes this way; BeginLive shows a capture as it stands.
    virtual void BeginDecoded(OutputBox box, std::shared_ptr<DecodedOutput> output) = 0;

    // The text of a box ("Memo1", "Memo2", "Memo3") exactly as it holds it now, edits
    // included, for a save that reads it in the background while the box goes on.
    virtual std::shared_ptr<const TextSnapshot> BoxSnapshot(const std::string& memo) = 0;
    // While on, the window raises Form1's Timer event about every kTimerMilliseconds.
    virtual void SetTimer(bool on) = 0;
    static constexpr int kTimerMilliseconds = 50;

    // The line of an output box's shown text that holds the byte `offset`: its text in
    // `line` and the offset where it starts in `lineStart`. False when there is no such
    // line; a front end that does not show links keeps this default.
    virtual bool OutputLine(OutputBox box, std::size_t offset, std::string& line,
                            std::size_t& lineStart) {
        static_cast<void>(box);
        static_cast<void>(offset);
        static_cast<void>(line);
        static_cast<void>(lineStart);
        return false;
    }

    // Shows the window "出力（時刻順）" (non-modal; raised when already shown). It follows
    // the logic's ShownOutput() by itself. A front end without it keeps this default.
    virtual void ShowTimeOrderedView() {}
    // Shows the window "実行履歴" (non-modal, one of it; raised when already shown), which
    // reads the history anew when shown.
    virtual void ShowHistoryWindow() = 0;
    // A run of this window ended: an open history window reads the history anew.
    virtual void HistoryChanged() = 0;
    // Replaces the standard-input box's text (line breaks as InputText gives them).
    virtual void SetInputText(const std::string& text) = 0;
    // The check mark of a check item of the menu bar ("N3").
    virtual void SetMenuChecked(const std::string& item, bool checked) = 0;
    // The items of the submenu `submenu` ("Recent1"), in order, replacing those it had.
    // Choosing one calls WindowLogic::SubmenuItemClick with its place.
    virtual void SetSubmenuItems(const std::string& submenu,
                                 const std::vector<SubmenuItem>& items) = 0;

    // Panel 0 of the status bar: the command preview and the described status texts.
    virtual void SetStatusText(const std::string& text) = 0;
    // The status bar's run panel: the running time, then how the run ended; `failure`
    // makes it stand out.
    virtual void SetRunPanel(const std::string& text, bool failure) = 0;
    // 停止 (Button11) and the Esc key that presses it.
    virtual void SetStopEnabled(bool enabled) = 0;
    // Gives the keyboard focus to the control of that name ("Button7").
    virtual void FocusButton(const std::string& name) = 0;
    // The name of the window's control that has the keyboard focus ("Button11"); empty
    // when none has it.
    virtual std::string FocusedControl() = 0;

    // Closes the window as the user's closing does (the logic's CloseRequested decides).
    virtual void CloseWindow() = 0;
    // Closes the window once the current event has been handled.
    virtual void CloseWindowLater() = 0;
    // Ends the application once its event loop takes the request; the window is not asked.
    virtual void EndApplication() = 0;
    // Dispatches the window's pending events (while a job runs).
    virtual void ProcessEvents() = 0;

    // --- The end of a run told (WindowLogicNotify.cpp decides when) ---
    // Whether the window is the active one, which the user is looking at.
    virtual bool WindowActive() { return true; }
    // Screen readers are told `text` (the run panel's, once per run): the panel's change
    // announced as a live region's.
    virtual void AnnounceRunEnd(const std::string& text) { static_cast<void>(text); }
    // A desktop notification saying `text` ("sort: 終了コード 0（12.4 秒）"); clicking it
    // brings the window forward. The taskbar entry is flagged too. Nothing happens where the
    // desktop offers no notifications; it never waits for one.
    virtual void NotifyRunEnd(const std::string& text) { static_cast<void>(text); }
};
