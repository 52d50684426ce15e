// "名前を付けて保存..." of the three boxes and the copy question. The box's text as it stood
// when the save began is written in the background; the window's timer shows the progress
// in panel 0 and the end. 停止 (and Esc) cancels a save; a failure says which file and why.
#include "Translate.h"
#include "WindowLogic.h"

#include "OutputCapture.h"
#include "OutputSave.h"
#include "TextSnapshot.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kSaveProgressInterval = std::chrono::milliseconds(200);

// The name a box's save dialog proposes at first.
std::string FirstSaveName(const std::string& memo) {
    if (memo == "Memo1")
        return "stdin.txt";
    return memo == "Memo2" ? "stdout.txt" : "stderr.txt";
}

// "12.3 MB": a size as the messages give it (decimal megabytes, one place).
std::string Megabytes(std::size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

} // namespace

void WindowLogic::Memo1SaveAs() {
    SaveBoxAs("Memo1");
}

void WindowLogic::Memo2SaveAs() {
    SaveBoxAs("Memo2");
}

void WindowLogic::Memo3SaveAs() {
    SaveBoxAs("Memo3");
}

bool WindowLogic::Saving() const {
    return save_ && save_->Current() == OutputSave::State::Running;
}

void WindowLogic::SaveBoxAs(const std::string& memo) {
    StartSave(memo, VT_("名前を付けて保存"), FirstSaveName(memo),
              [this, &memo] { return controls_.BoxSnapshot(memo); });
}

void WindowLogic::Memo2SaveRawAs() {
    SaveCaptureAs("Memo2", shownOutput_.Output);
}

void WindowLogic::Memo3SaveRawAs() {
    SaveCaptureAs("Memo3", shownOutput_.Error);
}

void WindowLogic::SaveCaptureAs(const std::string& memo, std::shared_ptr<OutputCapture> capture) {
    if (!capture) {
        dialogs_.ShowMessage(VT_("保存する出力がありません。実行してから保存してください"));
        return;
    }
    const std::string name = memo == "Memo2" ? "stdout-raw.txt" : "stderr-raw.txt";
    StartSave(memo + "Raw", VT_("受信したままのバイトを保存"), name, [capture] {
        // The capture only grows: the bytes it holds now stay as they are while it is
        // written, whatever the running job adds meanwhile.
        auto text = std::make_shared<TextSnapshot>();
        TextSnapshot::Span all;
        all.Capture = capture;
        all.Length = capture->Size();
        text->Add(all);
        return std::shared_ptr<const TextSnapshot>(std::move(text));
    });
}

void WindowLogic::StartSave(const std::string& key, const std::string& title,
                            const std::string& firstName,
                            const std::function<std::shared_ptr<const TextSnapshot>()>& text) {
    // One save at a time: the status bar shows one progress and 停止 cancels one save.
    if (save_) {
        dialogs_.ShowMessage(VT_("保存中です。終わってから保存してください"));
        return;
    }
    FileChoice choice;
    choice.Title = title;
    choice.Filter = VT_("テキスト ファイル (*.txt)|*.txt|すべてのファイル (*.*)|*.*");
    choice.DefaultSuffix = "*.txt";
    const auto saved = savedNames_.find(key);
    choice.FileName = saved != savedNames_.end() ? saved->second : firstName;
    choice.Save = true;
    choice.ConfirmOverwrite = true;
    std::vector<std::string> chosen;
    if (!dialogs_.RunFileDialog(choice, chosen) || chosen.empty())
        return;
    const std::string& path = chosen.front();
    savedNames_[key] = path;
    // The save begins now: what the box holds now is written, whatever happens to it later.
    save_ = std::make_unique<OutputSave>(text(), path, saveBlockBytes_);
    saveShown_ = Clock::now();
    controls_.SetStatusText(Substitute(VT_("保存中: %1 %2%  (停止 で中止)"), {path, "0"}));
    ShowRunState();
    controls_.SetTimer(true);
}

void WindowLogic::CancelSave() {
    if (save_)
        save_->Cancel();
}

void WindowLogic::FormTimer() {
    // The boxes of runs that have ended catch up; the timer stays on while they do.
    const bool rendering = renderings_.Tick();
    if (!save_) {
        controls_.SetTimer(rendering);
        return;
    }
    const OutputSave::State state = save_->Current();
    if (state == OutputSave::State::Running) {
        ShowSaveProgress();
        return;
    }
    const std::unique_ptr<OutputSave> ended = std::move(save_);
    controls_.SetTimer(rendering);
    ShowRunState();
    switch (state) {
    case OutputSave::State::Saved:
        controls_.SetStatusText(Substitute(VT_("保存しました: %1"), {ended->Path()}));
        return;
    case OutputSave::State::Cancelled:
        controls_.SetStatusText(VT_("保存を中止しました"));
        return;
    default:
        controls_.SetStatusText(VT_("保存できませんでした"));
        throw std::runtime_error(
            Substitute(VT_("ファイル %1 に保存できません。"), {ended->Path()}) + "\r\n" +
            ended->Error());
    }
}

void WindowLogic::ShowSaveProgress() {
    if (Clock::now() - saveShown_ < kSaveProgressInterval)
        return;
    saveShown_ = Clock::now();
    const std::size_t size = save_->Size();
    const std::size_t percent = size == 0
                                    ? 100
                                    : static_cast<std::size_t>(static_cast<double>(save_->Done()) *
                                                               100 / static_cast<double>(size));
    controls_.SetStatusText(
        Substitute(VT_("保存中: %1 %2%  (停止 で中止)"), {save_->Path(), std::to_string(percent)}));
}

bool WindowLogic::CopyConfirmed(std::size_t bytes) {
    if (bytes <= copyQuestionBytes_)
        return true;
    return dialogs_.Confirm(Substitute(
        VT_("コピーする文字列は %1 あります。クリップボードに入れますか？"), {Megabytes(bytes)}));
}
