// The window's benchmarks: Execute in the real window (Qt's offscreen platform) from the
// click until both boxes are filled, against the runner alone; the longest pause of the
// window's event loop during a run; output boxes showing a growing output live; and
// Execute's soak; the first edit of a box holding a large output. Prints figures; asserts
// none.
// Usage: velbrask_window_bench [--quick] [--only=LIST], LIST from execute, responsive,
// live, control, edit, soak.
#include "BenchSupport.h"
#include "ConsoleRedirect.h"
#include "Form1Widgets.h"
#include "LazyTextView.h"
#include "Machine.h"
#include "OutputCapture.h"
#include "Soak.h"
#include "TMemo.h"
#include "Unit1.h"
#include "WindowLogicDialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string kWriteStreams = HELPER_WRITE_STREAMS;

// Answers every box at once; notes when "終了しました" was shown.
class BenchDialogs : public WindowLogicDialogs {
  public:
    void ShowMessage(const std::string&) override {
        ++Messages;
        MessageTime = Now();
    }
    void ShowError(const std::string& text) override {
        ++Errors;
        std::cerr << "error box: " << text << "\n";
    }
    bool ConfirmExit() override { return true; }
    bool Confirm(const std::string&) override { return true; }
    bool RunFileDialog(const FileChoice&, std::vector<std::string>&) override { return false; }
    bool BrowseForFolder(std::string&) override { return false; }
    void ShowHelp(const std::string&) override {}
    void ShowAbout() override {}
    bool EditJobEnvironment(JobEnvironmentChoice&) override { return false; }

    int Messages = 0;
    int Errors = 0;
    double MessageTime = 0;
};

// The real window, shown on the offscreen platform, with a job of the helper child.
struct BenchWindow {
    BenchDialogs Dialogs;
    std::unique_ptr<TForm1> Window =
        std::make_unique<TForm1>(std::vector<std::string>{"velbrask"}, &Dialogs);

    BenchWindow() {
        Window->show();
        QCoreApplication::processEvents();
        Window->Controls().Edit1->setText(QString::fromStdString(kWriteStreams));
        Execute(""); // the first run pays for what is paged in once
    }
    // Clicks Execute with `steps` as the parameters; returns when the run has ended.
    void Execute(const std::string& steps) {
        Window->Controls().Edit2->setText(QString::fromStdString(steps));
        Window->Controls().Button7->click();
    }
    qsizetype OutputLength() const {
        return Window->Controls().Memo2->document()->characterCount();
    }
};

std::string OutSteps(double mib) {
    return "out=" + std::to_string(static_cast<std::size_t>(mib * kMiB));
}

int MeasureWindow(double mib) {
    BenchWindow bench;
    const double start = Now();
    bench.Execute(OutSteps(mib));
    Report("seconds", bench.Dialogs.MessageTime - start);
    // What the window does next: its event loop runs again and paints the boxes.
    QCoreApplication::processEvents();
    bench.Window->repaint();
    Report("painted", Now() - start);
    Report("characters", static_cast<double>(bench.OutputLength()));
    return 0;
}

int MeasureRunner(double mib) {
    const std::string line = "\"" + kWriteStreams + "\" " + OutSteps(mib);
    std::string output, error;
    RunRedirected("\"" + kWriteStreams + "\"", "", output, error); // as the window's first run
    const double start = Now();
    RunRedirected(line, "", output, error);
    Report("seconds", Now() - start);
    Report("output", static_cast<double>(output.size()));
    ReportPeakMemory();
    return 0;
}

// Ticks of a 10 ms timer while Execute runs `steps`. The window's event loop only runs
// inside the runner's calls between reads, so the ticks stop when the runner returns;
// what follows until the message box is the filling of the boxes.
int MeasureResponsiveness(const std::string& steps) {
    BenchWindow bench;
    std::vector<double> ticks;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] { ticks.push_back(Now()); });
    timer.start();
    const double start = Now();
    bench.Execute(steps);
    const std::size_t ticksInRun = ticks.size();
    // What is left of the output is decoded in the window's timer ticks after the end.
    const auto& controls = bench.Window->Controls();
    while (controls.Memo2->IsLive() || controls.Memo3->IsLive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double whole = Now();
    timer.stop();
    double longest = 0;
    double longestAfter = 0;
    double previous = start;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        (i < ticksInRun ? longest : longestAfter) =
            std::max(i < ticksInRun ? longest : longestAfter, ticks[i] - previous);
        previous = ticks[i];
    }
    Report("ticks", static_cast<double>(ticks.size()));
    Report("longest", longest);
    Report("filling", longestAfter);
    Report("seconds", whole - start);
    return 0;
}

// The longest wait between ticks of a 10 ms timer, from Start() on, and the processor
// time this thread had in that wait (much less than the wait: the machine was busy
// elsewhere).
class TickGaps {
  public:
    TickGaps() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    }
    void Start() {
        previous_ = Now();
        previousCpu_ = ThreadSeconds();
        timer_.start();
    }
    void Tick() {
        const double now = Now();
        const double cpu = ThreadSeconds();
        if (now - previous_ > Longest) {
            Longest = now - previous_;
            LongestCpu = cpu - previousCpu_;
        }
        previous_ = now;
        previousCpu_ = cpu;
    }
    double Longest = 0;
    double LongestCpu = 0;

  private:
    static double ThreadSeconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    }
    QTimer timer_;
    double previous_ = 0;
    double previousCpu_ = 0;
};

// The window's rate of live updates of its output boxes.
constexpr int kLiveUpdateMilliseconds = 50;

// The scroll bar's maximum once the view has indexed a text of `pieces` pieces.
int IndexedMaximum(std::size_t pieces) {
    const std::size_t scale = pieces / (std::size_t(1) << 30) + 1;
    return static_cast<int>((pieces - 1) / scale);
}

// `gib` GiB of "y\n" appended to a capture in 1 MiB chunks, the event loop served after
// each as the runner serves it after each read, and the box shown live. Then the time the
// view takes to index what it has not yet indexed.
int MeasureLiveFeed(double gib) {
    TMemo box;
    box.resize(600, 400);
    box.show();
    QCoreApplication::processEvents();
    auto capture = std::make_shared<OutputCapture>();
    box.BeginLive(capture);
    QTimer live;
    live.setInterval(kLiveUpdateMilliseconds);
    QObject::connect(&live, &QTimer::timeout, [&] { box.LiveUpdate(); });
    std::string chunk;
    while (chunk.size() < (1u << 20))
        chunk += "y\n";
    const auto total = static_cast<std::size_t>(gib * 1024) << 20;
    TickGaps gaps;
    gaps.Start();
    live.start();
    const double start = Now();
    for (std::size_t sent = 0; sent < total; sent += chunk.size()) {
        capture->Append(chunk.data(), chunk.size());
        QCoreApplication::processEvents();
    }
    const double fed = Now();
    const double feedGap = gaps.Longest;
    const double feedGapCpu = gaps.LongestCpu;
    gaps.Longest = 0;
    capture->Finish();
    box.EndLive();
    const int wanted = IndexedMaximum(total / 2 + 1);
    while (box.LazyView()->verticalScrollBar()->maximum() < wanted)
        QCoreApplication::processEvents();
    const double indexed = Now();
    gaps.Tick();
    Report("seconds", fed - start);
    Report("longest", feedGap);
    Report("longestcpu", feedGapCpu);
    Report("catchup", indexed - fed);
    Report("catchuplongest", gaps.Longest);
    Report("spilled", capture->Spilled() ? 1 : 0);
    ReportPeakMemory();
    return 0;
}

// Execute's work on `mib` MiB of output with the window's events served: the runner
// collecting texts ("runner"), the runner handing the bytes to two captures
// ("captures"), and the same with both captures shown live by output boxes, finished as
// Execute finishes them ("live").
int MeasureLiveExecute(const std::string& mode, double mib) {
    const std::string line = "\"" + kWriteStreams + "\" " + OutSteps(mib) + " err=4096";
    RunHooks hooks;
    hooks.ProcessMessages = [] { QCoreApplication::processEvents(); };
    std::string output, error;
    RunRedirected("\"" + kWriteStreams + "\"", "", output, error, hooks); // warm-up
    auto out = std::make_shared<OutputCapture>();
    auto err = std::make_shared<OutputCapture>();
    TMemo outBox, errBox;
    QTimer live;
    if (mode != "runner") {
        hooks.OnOutput = [&](const char* data, std::size_t size) { out->Append(data, size); };
        hooks.OnError = [&](const char* data, std::size_t size) { err->Append(data, size); };
    }
    if (mode == "live") {
        outBox.resize(600, 300);
        errBox.resize(600, 100);
        outBox.show();
        errBox.show();
        QCoreApplication::processEvents();
        outBox.BeginLive(out);
        errBox.BeginLive(err);
        live.setInterval(kLiveUpdateMilliseconds);
        QObject::connect(&live, &QTimer::timeout, [&] {
            outBox.LiveUpdate();
            errBox.LiveUpdate();
        });
        live.start();
    }
    const double start = Now();
    RunRedirected(line, "", output, error, hooks);
    out->Finish();
    err->Finish();
    if (mode == "live") {
        outBox.EndLive();
        errBox.EndLive();
    }
    Report("seconds", Now() - start);
    Report("output", static_cast<double>(mode == "runner" ? output.size() : out->Size()));
    ReportPeakMemory();
    return 0;
}

int WindowSoak(int count, int every) {
    BenchWindow bench;
    bench.Window->Controls().Memo1->setPlainText(QStringLiteral("a short input\n"));
    bench.Window->Controls().Edit2->setText(QStringLiteral("out=4096 err=512 read"));
    const int failed =
        Soak("Soak: Execute in the window, " + std::to_string(count) + " jobs", count, every, [&] {
            const int before = bench.Dialogs.Messages;
            bench.Window->Controls().Button7->click();
            QCoreApplication::processEvents();
            return bench.Dialogs.Messages == before + 1 && bench.Dialogs.Errors == 0 &&
                   bench.OutputLength() > 4096;
        });
    return failed ? 1 : 0;
}

double Reported(const Finished& run, const char* key) {
    auto found = run.Reported.find(key);
    return found == run.Reported.end() ? -1 : std::stod(found->second);
}

void ExecuteSection(bool quick) {
    const std::vector<double> sizes =
        quick ? std::vector<double>{1, 10, 30} : std::vector<double>{1, 10, 100};
    std::printf("\n== Execute in the window: from the click until both boxes are filled\n"
                "  Each run in a fresh process after one warm-up run; medians; peaks = the\n"
                "  largest VmHWM of the runs. runner = RunRedirected alone collecting the same\n"
                "  output (in this Qt-linked program, hence its larger base); filled =\n"
                "  click to the end message (both boxes hold the text); painted = until the\n"
                "  event loop has run again and the window has been painted.\n");
    std::printf("  %6s %9s %9s %9s %14s %10s %11s\n", "MiB", "runner s", "filled s", "painted s",
                "filled/runner", "runner MiB", "window MiB");
    const std::string self = SelfPath();
    for (double mib : sizes) {
        std::vector<double> runner, window, painted;
        double runnerPeak = 0, windowPeak = 0;
        for (int i = 0; i < 3; ++i) {
            Finished alone = RunMeasured({self, "--measure", "runner", Fixed(mib, 3)});
            runner.push_back(Reported(alone, "seconds"));
            runnerPeak = std::max(runnerPeak, alone.PeakMiB);
            Finished shown = RunMeasured({self, "--measure", "window", Fixed(mib, 3)});
            window.push_back(Reported(shown, "seconds"));
            painted.push_back(Reported(shown, "painted"));
            windowPeak = std::max(windowPeak, shown.PeakMiB);
        }
        std::printf("  %6s %9s %9s %9s %13sx %10s %11s\n", Fixed(mib, 0).c_str(),
                    Fixed(Median(runner), 3).c_str(), Fixed(Median(window), 3).c_str(),
                    Fixed(Median(painted), 3).c_str(),
                    Fixed(Median(window) / Median(runner), 2).c_str(), Fixed(runnerPeak).c_str(),
                    Fixed(windowPeak).c_str());
    }
}

void ResponsiveSection(bool quick) {
    const double mib = quick ? 30 : 100;
    std::printf("\n== Responsiveness: a 10 ms timer in the window's event loop during Execute\n"
                "  longest = the longest wait for a tick from the click until the run ended;\n"
                "  after = the longest wait from then until the boxes showed the whole output\n"
                "  (the rest decoded in the window's timer ticks); total = click to whole boxes.\n"
                "  Three runs each, each in a fresh process.\n");
    std::printf("  %-34s %8s %12s %12s %10s\n", "child", "ticks", "longest ms", "after ms",
                "total s");
    const std::string self = SelfPath();
    const std::pair<std::string, std::string> cases[] = {
        {"sleeps 3 s, writes nothing", "sleep=3000"},
        {"streams " + Fixed(mib, 0) + " MiB", OutSteps(mib)},
        {Fixed(mib, 0) + " MiB of progress updates",
         "progress=" + std::to_string(static_cast<unsigned long long>(mib * 1048576))},
    };
    for (const auto& [title, steps] : cases) {
        for (int i = 0; i < 3; ++i) {
            Finished run = RunMeasured({self, "--measure", "responsive", steps});
            std::printf("  %-34s %8s %12s %12s %10s\n", title.c_str(),
                        Fixed(Reported(run, "ticks"), 0).c_str(),
                        Fixed(Reported(run, "longest") * 1000).c_str(),
                        Fixed(Reported(run, "filling") * 1000).c_str(),
                        Fixed(Reported(run, "seconds"), 3).c_str());
        }
    }
}

void LiveSection(bool quick) {
    const double gib = quick ? 1 : 4;
    std::printf("\n== Live output boxes\n"
                "  Feed: %s GiB of \"y\\n\" appended to a capture (64 MiB in memory, the rest\n"
                "  in its temporary file) in 1 MiB chunks, the event loop served after each,\n"
                "  an output box updated every %d ms. longest = the longest wait for a 10 ms\n"
                "  tick while feeding (in brackets: the processor time the GUI thread had in\n"
                "  it); catch-up = after the last byte until the box's index reached the end\n"
                "  (its longest tick wait in brackets). Two runs.\n",
                Fixed(gib, 0).c_str(), kLiveUpdateMilliseconds);
    std::printf("  %8s %9s %19s %16s %9s\n", "feed s", "MiB/s", "longest ms", "catch-up ms",
                "peak MiB");
    const std::string self = SelfPath();
    for (int i = 0; i < 2; ++i) {
        Finished run = RunMeasured({self, "--measure", "feed", Fixed(gib, 3)});
        const double seconds = Reported(run, "seconds");
        std::printf(
            "  %8s %9s %11s (%5s) %9s (%4s) %9s\n", Fixed(seconds, 2).c_str(),
            Fixed(gib * 1024 / seconds, 0).c_str(), Fixed(Reported(run, "longest") * 1000).c_str(),
            Fixed(Reported(run, "longestcpu") * 1000).c_str(),
            Fixed(Reported(run, "catchup") * 1000).c_str(),
            Fixed(Reported(run, "catchuplongest") * 1000, 0).c_str(), Fixed(run.PeakMiB).c_str());
    }
    const double mib = quick ? 30 : 100;
    std::printf("\n  Execute's work on %s MiB of output (helper child), events served: runner =\n"
                "  RunRedirected collecting texts; captures = its bytes handed to two\n"
                "  captures; live = the same shown by two output boxes, finished as Execute\n"
                "  finishes them. Fresh process each, medians of 5.\n",
                Fixed(mib, 0).c_str());
    std::printf("  %-10s %9s %10s %10s\n", "", "seconds", "/ runner", "peak MiB");
    std::map<std::string, std::vector<double>> seconds;
    std::map<std::string, double> peaks;
    const char* modes[] = {"runner", "captures", "live"};
    for (int i = 0; i < 5; ++i) {
        for (const char* mode : modes) {
            Finished run = RunMeasured({self, "--measure", "liveexecute", mode, Fixed(mib, 3)});
            seconds[mode].push_back(Reported(run, "seconds"));
            peaks[mode] = std::max(peaks[mode], run.PeakMiB);
        }
    }
    for (const char* mode : modes) {
        std::printf("  %-10s %9s %9sx %10s\n", mode, Fixed(Median(seconds[mode]), 3).c_str(),
                    Fixed(Median(seconds[mode]) / Median(seconds["runner"]), 2).c_str(),
                    Fixed(peaks[mode]).c_str());
    }
}

// From a byte written into a running job to the moment the output box shows it: the
// job is `cat` reading a FIFO that this process writes "x\n" into, one line every 20 ms
// once the last one was seen; a 1 ms timer looks at the box.
int MeasureLatency(int samples) {
    BenchWindow bench;
    char folder[] = "/tmp/velbrask-latency-XXXXXX";
    if (!::mkdtemp(folder))
        return 1;
    const std::string fifo = std::string(folder) + "/fifo";
    ::mkfifo(fifo.c_str(), 0600);
    bench.Window->Controls().Edit1->setText(QStringLiteral("/bin/cat"));
    int writer = -1;
    int sent = 0;
    double sentAt = 0;
    std::vector<double> latencies;
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    look.setInterval(1);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (writer < 0 && (writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) < 0)
            return; // cat has not opened it yet
        const auto shown = TForm1::BoxText(*bench.Window->Controls().Memo2).size();
        if (sent > 0 && shown < 2 * sent)
            return;
        if (sent > 0 && sentAt > 0) {
            latencies.push_back(Now() - sentAt);
            sentAt = 0;
        }
        if (static_cast<int>(latencies.size()) == samples) {
            ::close(writer); // cat ends, and with it the run
            look.stop();
            return;
        }
        if (Now() - sentAt > 0.02 && ::write(writer, "x\n", 2) == 2) {
            ++sent;
            sentAt = Now();
        }
    });
    look.start();
    bench.Execute(fifo);
    ::unlink(fifo.c_str());
    ::rmdir(folder);
    Report("median", Median(latencies));
    Report("largest", *std::max_element(latencies.begin(), latencies.end()));
    return 0;
}

// An endless output (`y` lines, like `yes`) in the window for `seconds`, then 停止: the
// longest wait for a 10 ms tick while it ran, the time from the click to the run's end
// (every process of the job gone), the output kept, and the peak memory.
int MeasureEndless(double seconds) {
    BenchWindow bench;
    bench.Window->Controls().Edit1->setText(QStringLiteral(HELPER_WRITE_FOREVER));
    TickGaps gaps;
    double stopped = 0;
    double longest = 0;
    QTimer::singleShot(static_cast<int>(seconds * 1000), [&] {
        longest = gaps.Longest;
        stopped = Now();
        bench.Window->Controls().Button11->click();
    });
    gaps.Start();
    bench.Execute("");
    const double ended = Now();
    Report("longest", longest);
    Report("stop", ended - stopped);
    Report("status", bench.Window->StatusText() == QStringLiteral("停止しました") ? 1 : 0);
    ReportPeakMemory();
    return 0;
}

void ControlSection(bool quick) {
    const double seconds = quick ? 10 : 60;
    const std::string self = SelfPath();
    std::printf("\n== A running job in the window\n"
                "  Latency: a byte written into the running job (cat reading a FIFO) until\n"
                "  its output box shows it; 30 samples, median and largest.\n");
    Finished latency = RunMeasured({self, "--measure", "latency", "30"});
    std::printf("  latency ms: median %s, largest %s\n",
                Fixed(Reported(latency, "median") * 1000).c_str(),
                Fixed(Reported(latency, "largest") * 1000).c_str());
    std::printf("\n  Endless output: `y` lines for %s s in the window, then 停止. longest = the\n"
                "  longest wait for a 10 ms tick while it ran; stop = from the click until\n"
                "  the run ended with every process of the job gone. Two runs.\n",
                Fixed(seconds, 0).c_str());
    std::printf("  %12s %10s %10s %10s\n", "longest ms", "stop ms", "peak MiB", "停止しました");
    for (int i = 0; i < 2; ++i) {
        Finished run = RunMeasured({self, "--measure", "endless", Fixed(seconds, 1)});
        std::printf("  %12s %10s %10s %10s\n", Fixed(Reported(run, "longest") * 1000).c_str(),
                    Fixed(Reported(run, "stop") * 1000).c_str(), Fixed(run.PeakMiB).c_str(),
                    Reported(run, "status") == 1 ? "yes" : "no");
    }
}

// The size of lines "1" ... "N" with an LF after each, as `seq 1 N` writes them.
std::size_t SeqSize(long count) {
    std::size_t size = 0;
    for (long digits = 1, first = 1; first <= count; ++digits, first *= 10)
        size += static_cast<std::size_t>(std::min(count, first * 10 - 1) - first + 1) *
                static_cast<std::size_t>(digits + 1);
    return size;
}

// Those lines handed to `take` in chunks of about 1 MiB.
template <class Take> void SeqChunks(long count, Take take) {
    std::string chunk;
    for (long i = 1; i <= count; ++i) {
        chunk += std::to_string(i) + '\n';
        if (chunk.size() >= (1u << 20) || i == count) {
            take(chunk);
            chunk.clear();
        }
    }
}

void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = {},
              const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

// A box holding `count` lines as `seq` writes them, fully indexed; then the first edit
// (`where`: a character typed at the start, at the end after Ctrl+End, or BackSpace after
// Ctrl+A) and the time from the key press until the box has been repainted with it, then
// a second character. "spilled" shows the text through a capture that holds 64 MiB in
// memory and the rest in its file, typing at its end. The peak memory is reported with
// the resident memory before the text was made.
int MeasureEdit(const std::string& where, long count) {
    TMemo box;
    box.resize(600, 400);
    box.show();
    QCoreApplication::processEvents();
    Report("base_mib", ResidentMiB());
    const auto size = static_cast<double>(SeqSize(count));
    if (where == "spilled") {
        auto capture = std::make_shared<OutputCapture>();
        box.BeginLive(capture);
        SeqChunks(count,
                  [&](const std::string& chunk) { capture->Append(chunk.data(), chunk.size()); });
        capture->Finish();
        box.LiveUpdate();
        box.EndLive();
    } else {
        // Made in a text of exactly its size: one grown by doubling would raise the peak.
        std::string text;
        text.reserve(SeqSize(count));
        SeqChunks(count, [&](const std::string& chunk) { text += chunk; });
        box.ReplaceText(std::move(text));
    }
    TLazyTextView* view = box.LazyView();
    const double shown = Now();
    while (view->verticalScrollBar()->maximum() < static_cast<int>(count))
        QCoreApplication::processEvents();
    Report("indexing", Now() - shown);
    box.setFocus();
    QWidget* target = QApplication::focusWidget();
    if (where == "end" || where == "spilled")
        PressKey(target, Qt::Key_End, Qt::ControlModifier);
    else if (where == "all")
        PressKey(target, Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::processEvents();
    box.repaint();
    const auto edit = [&] {
        const double start = Now();
        if (where == "all")
            PressKey(QApplication::focusWidget(), Qt::Key_Backspace);
        else
            PressKey(QApplication::focusWidget(), Qt::Key_X, {}, QStringLiteral("x"));
        box.repaint();
        QCoreApplication::processEvents();
        return Now() - start;
    };
    Report("first", edit());
    Report("second", edit());
    Report("text_mib", size / kMiB);
    Report("lazy", box.IsLazy() ? 1 : 0);
    ReportPeakMemory();
    return 0;
}

void EditSection(bool quick) {
    const long lines = quick ? 2000000 : 10000000;
    std::printf("\n== Editing a large output box: %ld lines as `seq` writes them\n"
                "  first = from the key press until the box was repainted with the edit;\n"
                "  second = the next key the same way; peak / text = (VmHWM - resident memory\n"
                "  before the text was made) / the text's size. Fresh process each, two runs.\n",
                lines);
    std::printf("  %-22s %10s %10s %10s %11s %12s %6s\n", "edit", "index s", "first ms",
                "second ms", "text MiB", "peak / text", "lazy");
    const std::string self = SelfPath();
    const std::pair<const char*, const char*> cases[] = {
        {"x at the start", "start"},
        {"x after Ctrl+End", "end"},
        {"Ctrl+A, BackSpace", "all"},
        {"spilled: x at the end", "spilled"},
    };
    for (const auto& [title, where] : cases) {
        for (int i = 0; i < 2; ++i) {
            Finished run = RunMeasured({self, "--measure", "edit", where, std::to_string(lines)});
            const double text = Reported(run, "text_mib");
            const double extra = (Reported(run, "peak_kib") / 1024 - Reported(run, "base_mib"));
            std::printf("  %-22s %10s %10s %10s %11s %11sx %6s\n", title,
                        Fixed(Reported(run, "indexing"), 2).c_str(),
                        Fixed(Reported(run, "first") * 1000).c_str(),
                        Fixed(Reported(run, "second") * 1000).c_str(), Fixed(text).c_str(),
                        Fixed(extra / text, 2).c_str(), Reported(run, "lazy") == 1 ? "yes" : "no");
        }
    }
}

void SoakSection(bool quick) {
    std::printf("\n");
    std::fflush(stdout);
    WaitFor(Spawn({SelfPath(), "--soak", quick ? "200" : "2000", quick ? "50" : "250"}, -1,
                  STDOUT_FILENO, STDERR_FILENO));
}

// The offscreen platform's notices (no runtime folder, no size hints) would mix into
// the tables; warnings are dropped, graver messages still reach standard error.
void QuietWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << message.toStdString() << "\n";
}

int Measure(int argc, char** argv, const std::vector<std::string>& arguments) {
    qInstallMessageHandler(QuietWarnings);
    QApplication application(argc, argv);
    const std::string& kind = arguments.at(1);
    if (kind == "window")
        return MeasureWindow(std::stod(arguments.at(2)));
    if (kind == "responsive")
        return MeasureResponsiveness(arguments.at(2));
    if (kind == "feed")
        return MeasureLiveFeed(std::stod(arguments.at(2)));
    if (kind == "liveexecute")
        return MeasureLiveExecute(arguments.at(2), std::stod(arguments.at(3)));
    if (kind == "latency")
        return MeasureLatency(std::stoi(arguments.at(2)));
    if (kind == "endless")
        return MeasureEndless(std::stod(arguments.at(2)));
    if (kind == "edit")
        return MeasureEdit(arguments.at(2), std::stol(arguments.at(3)));
    if (kind == "soak")
        return WindowSoak(std::stoi(arguments.at(2)), std::stoi(arguments.at(3)));
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() >= 3 && arguments[0] == "--measure" && arguments[1] == "runner")
        return MeasureRunner(std::stod(arguments[2]));
    if (arguments.size() >= 3 && arguments[0] == "--measure")
        return Measure(argc, argv, arguments);
    if (arguments.size() == 3 && arguments[0] == "--soak")
        return Measure(argc, argv, {"--measure", "soak", arguments[1], arguments[2]});

    bool quick = false;
    std::vector<std::string> only;
    for (const std::string& argument : arguments) {
        if (argument == "--quick") {
            quick = true;
        } else if (argument.rfind("--only=", 0) == 0) {
            std::string list = argument.substr(7) + ",";
            for (std::size_t comma; (comma = list.find(',')) != std::string::npos;
                 list.erase(0, comma + 1))
                only.push_back(list.substr(0, comma));
        } else {
            std::cerr << "usage: velbrask_window_bench [--quick] "
                         "[--only=execute,responsive,live,control,edit,soak]\n";
            return 2;
        }
    }
    auto wants = [&](const char* name) {
        return only.empty() || std::find(only.begin(), only.end(), name) != only.end();
    };
    PrintMachine("Window benchmarks (Qt offscreen)");
    const std::pair<const char*, void (*)(bool)> sections[] = {
        {"execute", ExecuteSection}, {"responsive", ResponsiveSection},
        {"live", LiveSection},       {"control", ControlSection},
        {"edit", EditSection},       {"soak", SoakSection}};
    for (const auto& [name, section] : sections) {
        if (wants(name)) {
            section(quick);
            std::printf("  (load average now: %s)\n", LoadAverage().c_str());
        }
    }
    return 0;
}
