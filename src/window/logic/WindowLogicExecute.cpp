// Execute: the job runs with its output shown in the boxes as it arrives, 停止 and Esc
// end it, and the run panel says how long it has run and how it ended. The described
// texts and the order of the end (boxes, "終了しました" box, status text) stay as they were.
#include "Translate.h"
#include "WindowLogic.h"

#include "ArrivalRecord.h"
#include "CommandLine.h"
#include "ExecuteJob.h"
#include "OutputCapture.h"
#include "OutputFind.h"
#include "ProgramStart.h"
#include "WindowRunRecord.h"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kLiveInterval = std::chrono::milliseconds(50);      // between box updates
constexpr auto kProgressInterval = std::chrono::milliseconds(100); // running time updates

// The output and error boxes showing one run's captures, decoded (BoxRendering.h): the
// captures keep the bytes as received. The boxes begin to show them once the program has
// started, so a failed start leaves the boxes as they were; once begun, they end holding
// exactly what was captured, decoded, on every way out. The arrival record notes
// each read as it is taken (its clock starts just before the program); the run's output
// is the shown one (ShownOutput) from then on, and once it ends the output of a run still
// going around it is shown again.
class LiveBoxes {
  public:
    LiveBoxes(TimedOutput& shown, BoxRenderings& renderings, TerminalOptions options)
        : renderings_(renderings), run_(renderings.Start(options)), shown_(shown), outer_(shown) {}
    ~LiveBoxes() {
        End();
        if (showing_ && outer_.Arrivals && !outer_.Arrivals->Finished())
            shown_ = outer_;
    }
    LiveBoxes(const LiveBoxes&) = delete;
    LiveBoxes& operator=(const LiveBoxes&) = delete;

    // Bytes of standard output (0) or standard error (1), read from their pipe at
    // `arrived` (however long the window was busy before it got them).
    void Take(int stream, const char* data, std::size_t size,
              ArrivalRecord::Clock::time_point arrived) {
        if (!run_->Append(stream, data, size) && failure_.empty())
            failure_ = captures_[stream]->Error();
        arrivals_->Note(stream, captures_[stream]->Size(), arrived);
    }
    // Why a capture could not keep the output (the disk is full); empty while all is well.
    const std::string& Failure() const { return failure_; }

    void Update() {
        if (!showing_) {
            showing_ = true;
            shown_ = TimedOutput{captures_[0], captures_[1], arrivals_};
            renderings_.Show(*run_);
            lastUpdate_ = Clock::now();
        } else if (Clock::now() - lastUpdate_ >= kLiveInterval) {
            // Decodes a slice at most: the boxes may lag behind a fast program, never
            // hold the window.
            renderings_.Update(*run_);
            lastUpdate_ = Clock::now();
        }
    }
    // The run has ended: standard output's box first, then standard error's.
    void End() {
        if (ended_)
            return;
        ended_ = true;
        for (int i = 0; i < 2; ++i) {
            // A CR held at the end becomes its line break, which arrives now.
            captures_[i]->Finish();
            arrivals_->Note(i, captures_[i]->Size());
        }
        arrivals_->Finish();
        // The boxes end once all is decoded: now, or in the timer's ticks.
        renderings_.RunEnded(run_);
    }

  private:
    BoxRenderings& renderings_;
    std::shared_ptr<BoxRendering> run_;
    std::shared_ptr<OutputCapture> (&captures_)[2] = run_->Raw;
    std::shared_ptr<ArrivalRecord> arrivals_ = std::make_shared<ArrivalRecord>();
    TimedOutput& shown_;
    TimedOutput outer_;
    std::string failure_;
    Clock::time_point lastUpdate_;
    bool showing_ = false;
    bool ended_ = false;
};

// "一時停止中: シグナル 19 (停止 で終了します)"
std::string SuspendedStatusText(int signal) {
    return Substitute(VT_("一時停止中: シグナル %1 (停止 で終了します)"), {std::to_string(signal)});
}

} // namespace

void WindowLogic::Button7Click() {
    const JobSettings job = CurrentJob();
    const std::string input = controls_.InputText();
    // Remembered when attempted, before the folder is entered: a value that failed (a
    // mistyped folder or program) is often the one the user wants back to correct.
    RecordFieldHistory(input);
    try {
        EnterWorkingFolder(job.Folder);
    } catch (const EFolderError&) {
        // The panel tells what became of this Execute, never what an earlier one did.
        ShowRunFailure(VT_("フォルダに移動できません"));
        throw;
    }
    controls_.SetStatusText(std::string());
    // The run may make or remove the files its output names.
    linkTargets_.Forget();

    if (!jobs_.Any())
        focusBeforeRun_ = controls_.FocusedControl();
    const std::size_t place = jobs_.Begin();
    // The job leaves the running jobs once it has ended (before the "終了しました" box,
    // so that 停止 is off while the box is up), or on any way out. A run that ends
    // without a result says so in the panel, which then never keeps the running time.
    struct EndOfJob {
        WindowLogic& Logic;
        const char* Failure = VT_("中断しました");
        bool Ended = false;
        void Now() {
            if (Ended)
                return;
            Ended = true;
            Logic.jobs_.End();
            Logic.ShowRunState();
            Logic.FindPoll();
            // An open history window lists the run just ended.
            Logic.controls_.HistoryChanged();
        }
        ~EndOfJob() {
            if (Ended)
                return;
            Logic.ShowRunFailure(Failure);
            Now();
        }
    } endOfJob{*this};
    ShowRunState();

    LiveBoxes live(shownOutput_, renderings_, TerminalOptions{overwriteLines_, BoxTextEncoding()});
    // Each run, nested ones too, is an entry of its own in the history, written as the
    // output arrives; what cannot be written is told once the run has ended.
    std::unique_ptr<WindowRunRecord> record = StartRunRecord(job, input);
    RunHooks hooks;
    // The window has no terminal to lend: a program that would ask on one fails at once.
    hooks.NewSession = true;
    hooks.OnOutputAt = [&live, &record](const char* bytes, std::size_t size,
                                        std::chrono::steady_clock::time_point at) {
        live.Take(0, bytes, size, at);
        if (record)
            record->AddOutput(bytes, size);
    };
    hooks.OnErrorAt = [&live, &record](const char* bytes, std::size_t size,
                                       std::chrono::steady_clock::time_point at) {
        live.Take(1, bytes, size, at);
        if (record)
            record->AddError(bytes, size);
    };
    // A program suspended by a signal would wait unseen: the panel says so until it goes
    // on (停止 still ends it).
    int suspendedBy = 0;
    hooks.OnJobSuspended = [this, &suspendedBy](int signal) {
        suspendedBy = signal;
        if (signal != 0)
            controls_.SetRunPanel(SuspendedStatusText(signal), true);
    };
    // The window stays alive while the child runs; its commands may run nested here.
    hooks.ProcessMessages = [this, &live, &suspendedBy] {
        live.Update();
        FindPoll();
        controls_.ProcessEvents();
        if (suspendedBy == 0)
            ShowRunProgress();
    };
    // A job that passes its time limit is stopped as 停止 stops it.
    const auto limit = std::chrono::milliseconds(job.Environment.TimeLimitMilliseconds);
    bool timedOut = false;
    Clock::time_point started;
    hooks.StopRequested = [this, place, &live, limit, &timedOut, &started] {
        // Output that can no longer be kept stops the job: nothing of it is lost unseen.
        if (!live.Failure().empty())
            jobs_.Stop(place);
        if (limit.count() > 0 && !timedOut && jobs_.StopAnswer(place) == 0 &&
            Clock::now() - started >= limit) {
            timedOut = true;
            jobs_.Stop(place);
        }
        return jobs_.StopAnswer(place);
    };
    JobResult result;
    started = Clock::now();
    try {
        result = RunJob(job, input, hooks);
    } catch (const EOSError& error) {
        if (record) {
            record->FinishStartFailed(error.what());
            ReportHistoryProblem(*record);
        }
        // The system's message stays; the line above it names what was tried.
        endOfJob.Failure = VT_("開始できません");
        const std::string program = SplitCommandLine(ComposeCommandLine(job)).front();
        throw std::runtime_error(
            Substitute(VT_("実行できません: %1"),
                       {program.empty() ? VT_("実行ファイルの指定がありません") : program}) +
            "\r\n" + error.what());
    }
    if (record)
        record->Finish(result);
    live.Update();
    live.End();
    if (timedOut && result.Stopped)
        ShowRunFailure(VT_("時間切れ"));
    else
        ShowRunEnd(result);
    TellRunEnd(job, result);
    endOfJob.Now();

    if (closeAfterJobs_) {
        // Closing the window stopped the jobs: the outermost one closes it once it ended.
        if (place == 0) {
            closeAgreed_ = true;
            controls_.CloseWindowLater();
        }
        return;
    }
    if (result.Stopped) {
        controls_.SetStatusText(VT_("停止しました"));
        // Output that could not be kept stopped the job: its error says it for the
        // history too, which lost the same output.
        if (!live.Failure().empty())
            throw std::runtime_error(
                std::string(VT_("出力を一時ファイルに書き込めないため、実行を停止しました。")) +
                "\r\n" + live.Failure());
        if (record)
            ReportHistoryProblem(*record);
        return;
    }
    dialogs_.ShowMessage(VT_("終了しました"));
    controls_.SetStatusText(VT_("終了しました"));
    // After the run's own end: the history is an aside.
    if (record)
        ReportHistoryProblem(*record);
}

void WindowLogic::SetOverwriteLines(bool on) {
    if (on == overwriteLines_)
        return;
    overwriteLines_ = on;
    renderings_.Rerender(TerminalOptions{on, BoxTextEncoding()}, shownOutput_.Output,
                         shownOutput_.Error);
}

void WindowLogic::Button11Click() {
    // A save in the background is the last thing started: 停止 ends it first.
    if (Saving()) {
        CancelSave();
        return;
    }
    jobs_.StopInnermost();
}

void WindowLogic::ShowRunState() {
    const bool running = jobs_.Any();
    // 停止 also cancels a save in the background.
    const bool stoppable = running || Saving();
    // 停止 is about to be disabled while it has the focus (it was clicked): the focus
    // goes back where it was before the run, not to the next button (終了).
    if (!stoppable && controls_.FocusedControl() == "Button11")
        controls_.FocusButton(
            focusBeforeRun_.empty() || focusBeforeRun_ == "Button11" ? "Button7" : focusBeforeRun_);
    controls_.SetStopEnabled(stoppable);
    if (running) {
        controls_.SetRunPanel(RunningStatusText(jobs_.InnermostSeconds()), false);
        progressShown_ = Clock::now();
    }
}

void WindowLogic::ShowRunProgress() {
    if (jobs_.Any() && Clock::now() - progressShown_ >= kProgressInterval) {
        controls_.SetRunPanel(RunningStatusText(jobs_.InnermostSeconds()), false);
        progressShown_ = Clock::now();
    }
}

void WindowLogic::ShowRunEnd(const JobResult& result) {
    // A failure stands out; the described status texts stay in panel 0.
    controls_.SetRunPanel(EndStatusText(result), EndedInFailure(result));
    // Once per run: the running time's updates before it are not announced.
    controls_.AnnounceRunEnd(EndStatusText(result));
}

void WindowLogic::ShowRunFailure(const std::string& text) {
    controls_.SetRunPanel(text, true);
    controls_.AnnounceRunEnd(text);
}
