// Opening the window "実行履歴" on Qt's offscreen platform: from making the window until it
// is shown with its first rows painted, over a history of 1,000 runs against one of 10
// runs (the contender: the same window with little to read). Each is measured in several
// rounds, a fresh window each time, with the history's folders in the page cache after
// the first. Prints the median and longest time of each and their ratio.
// Usage: velbrask_history_window_bench [rounds] (default 9).
#include "BenchSupport.h"
#include "HistoryFill.h"
#include "HistoryWindow.h"

#include <QApplication>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Answers nothing: the bench opens the window only.
class SilentDialogs : public WindowLogicDialogs {
  public:
    void ShowMessage(const std::string&) override {}
    void ShowError(const std::string&) override {}
    bool ConfirmExit() override { return true; }
    bool Confirm(const std::string&) override { return false; }
    bool RunFileDialog(const FileChoice&, std::vector<std::string>&) override { return false; }
    bool BrowseForFolder(std::string&) override { return false; }
    void ShowHelp(const std::string&) override {}
    void ShowAbout() override {}
    bool EditJobEnvironment(JobEnvironmentChoice&) override { return false; }
};

std::vector<double> OpenTimes(const std::string& state, int rounds, int& rowsShown) {
    SilentDialogs dialogs;
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        const double start = Now();
        THistoryWindow window(
            state, dialogs, [](const std::string&, const std::string&, bool) {},
            [](const std::function<void()>& handler) { handler(); }, nullptr);
        window.ShowAndRaise();
        window.Table()->viewport()->repaint();
        QApplication::processEvents();
        times.push_back((Now() - start) * 1000);
        rowsShown = window.Table()->model()->rowCount();
    }
    std::sort(times.begin(), times.end());
    return times;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    QApplication application(argc, argv);
    ScratchFolder many, few;
    const auto describe = [](int i) {
        return FilledRun{"prog-" + std::to_string(i) + " --option value file.txt", i % 3};
    };
    FillHistory(many.Path(), 1000, describe);
    FillHistory(few.Path(), 10, describe);
    int manyRows = 0, fewRows = 0;
    const std::vector<double> manyTimes = OpenTimes(many.Path(), rounds, manyRows);
    const std::vector<double> fewTimes = OpenTimes(few.Path(), rounds, fewRows);
    const double manyMedian = manyTimes[manyTimes.size() / 2];
    const double fewMedian = fewTimes[fewTimes.size() / 2];
    std::printf("history window opened, %d rounds each (median / longest):\n", rounds);
    std::printf("  %4d runs: %7.1f ms / %7.1f ms\n", manyRows, manyMedian, manyTimes.back());
    std::printf("  %4d runs: %7.1f ms / %7.1f ms  (contender)\n", fewRows, fewMedian,
                fewTimes.back());
    std::printf("  ratio 1,000 / 10 runs: %.2fx\n", manyMedian / fewMedian);
    return 0;
}
