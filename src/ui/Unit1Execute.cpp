// Execute in the window: the job runs with its output shown in the boxes as it arrives,
// 停止 and Esc end it, and the status bar's second panel says how long it has run and
// how it ended. The described texts and the order of the end (boxes, "終了しました" box,
// status text) stay as they were.
#include "Unit1.h"

#include "ExecuteJob.h"
#include "OutputCapture.h"
#include "TMemo.h"
#include "ui_Unit1.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

#include <memory>
#include <stdexcept>

namespace {

constexpr qint64 kLiveInterval = 50;      // ms between two updates of the boxes
constexpr qint64 kProgressInterval = 100; // ms between two updates of the running time

// The output and error boxes showing one run's captures. They begin to show them once
// the program has started, so a failed start leaves the boxes as they were; once begun,
// they end holding exactly what was captured, on every way out.
class LiveBoxes {
  public:
    LiveBoxes(TMemo& output, TMemo& error) : boxes_{&output, &error} {}
    ~LiveBoxes() { End(); }
    LiveBoxes(const LiveBoxes&) = delete;
    LiveBoxes& operator=(const LiveBoxes&) = delete;

    // Bytes of standard output (0) or standard error (1) as they arrive.
    void Take(int stream, const char* data, std::size_t size) {
        if (!captures_[stream]->Append(data, size) && failure_.empty())
            failure_ = captures_[stream]->Error();
    }
    // Why a capture could not keep the output (the disk is full); empty while all is well.
    const std::string& Failure() const { return failure_; }

    void Update() {
        if (!shown_) {
            shown_ = true;
            for (int i = 0; i < 2; ++i)
                boxes_[i]->BeginLive(captures_[i]);
            sinceUpdate_.start();
        } else if (sinceUpdate_.elapsed() >= kLiveInterval) {
            for (TMemo* box : boxes_)
                box->LiveUpdate();
            sinceUpdate_.start();
        }
    }
    // The run has ended: standard output's box first, then standard error's.
    void End() {
        if (!shown_ || ended_)
            return;
        ended_ = true;
        for (int i = 0; i < 2; ++i) {
            captures_[i]->Finish();
            boxes_[i]->EndLive();
        }
    }

  private:
    TMemo* boxes_[2];
    std::shared_ptr<OutputCapture> captures_[2] = {std::make_shared<OutputCapture>(),
                                                   std::make_shared<OutputCapture>()};
    std::string failure_;
    QElapsedTimer sinceUpdate_;
    bool shown_ = false;
    bool ended_ = false;
};

} // namespace

void TForm1::Button7Click() {
    const JobSettings job = CurrentJob();
    EnterWorkingFolder(job.Folder);
    statusPanel_->clear();
    const std::string input = BoxText(*ui_->Memo1).toStdString();

    const std::size_t place = jobs_.Begin();
    struct EndOfJob {
        TForm1& Window;
        ~EndOfJob() {
            Window.jobs_.End();
            Window.ShowRunState();
        }
    } endOfJob{*this};
    ShowRunState();

    LiveBoxes live(*ui_->Memo2, *ui_->Memo3);
    RunHooks hooks;
    hooks.OnOutput = [&live](const char* bytes, std::size_t size) { live.Take(0, bytes, size); };
    hooks.OnError = [&live](const char* bytes, std::size_t size) { live.Take(1, bytes, size); };
    // The window stays alive while the child runs; its commands may run nested here.
    hooks.ProcessMessages = [this, &live] {
        live.Update();
        QCoreApplication::processEvents();
        ShowRunProgress();
    };
    hooks.StopRequested = [this, place, &live] {
        // Output that can no longer be kept stops the job: nothing of it is lost unseen.
        if (!live.Failure().empty())
            jobs_.Stop(place);
        return jobs_.StopAnswer(place);
    };
    const JobResult result = RunJob(job, input, hooks);
    live.Update();
    live.End();
    ShowRunEnd(result);

    if (closeAfterJobs_) {
        // Closing the window stopped the jobs: the outermost one closes it once it ended.
        if (place == 0)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    closeAgreed_ = true;
                    close();
                },
                Qt::QueuedConnection);
        return;
    }
    if (result.Stopped) {
        statusPanel_->setText(QStringLiteral("停止しました"));
        if (!live.Failure().empty())
            throw std::runtime_error(
                "出力を一時ファイルに書き込めないため、実行を停止しました。\r\n" + live.Failure());
        return;
    }
    dialogs_->ShowMessage(QStringLiteral("終了しました"));
    statusPanel_->setText(QStringLiteral("終了しました"));
}

void TForm1::Button11Click() {
    jobs_.StopInnermost();
}

void TForm1::ShowRunState() {
    const bool running = jobs_.Any();
    ui_->Button11->setEnabled(running);
    stopKey_->setEnabled(running);
    if (running) {
        runPanel_->setStyleSheet(QString());
        runPanel_->setText(QString::fromStdString(RunningStatusText(jobs_.InnermostSeconds())));
        progressShown_.start();
    }
}

void TForm1::ShowRunProgress() {
    if (jobs_.Any() && progressShown_.elapsed() >= kProgressInterval) {
        runPanel_->setText(QString::fromStdString(RunningStatusText(jobs_.InnermostSeconds())));
        progressShown_.start();
    }
}

void TForm1::ShowRunEnd(const JobResult& result) {
    // A failure stands out in red; the described status texts stay in panel 0.
    runPanel_->setStyleSheet(EndedInFailure(result)
                                 ? QStringLiteral("QLabel { color: #c00000; font-weight: bold; }")
                                 : QString());
    runPanel_->setText(QString::fromStdString(EndStatusText(result)));
}
