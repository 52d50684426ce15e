// The window logic: start-up, the command preview, closing, and the handler guard.
#include "WindowLogic.h"

#include "CommandLine.h"
#include "OutputFind.h"
#include "OutputSave.h"
#include "ProgramFolder.h"
#include "RunEndNotice.h"
#include "RecentFiles.h"
#include "RecentFilesMenu.h"
#include "Startup.h"
#include "Translate.h"
#include "ViewOptions.h"

#include <chrono>
#include <thread>

WindowLogic::WindowLogic(std::vector<std::string> arguments, WindowControls& controls,
                         WindowLogicDialogs& dialogs)
    : controls_(controls), dialogs_(dialogs), arguments_(std::move(arguments)),
      renderings_(controls), find_(std::make_unique<OutputFind>(controls, BoxTextEncoding())),
      saveBlockBytes_(OutputSave::kDefaultBlockBytes) {
    viewOptionsPath_ = ViewStatePath();
    const ViewOptions options = ReadViewOptions(viewOptionsPath_);
    overwriteLines_ = options.OverwriteLines;
    notifyRunEnd_ = options.NotifyRunEnd;
    runEndNoticeSeconds_ = kRunEndNoticeSeconds;
    LoadHistorySwitch();
    recentFilesPath_ = RecentFilesPath();
    recentFiles_ = ReadRecentFiles(recentFilesPath_);
}

// A save still running is cancelled: it leaves no file behind; a find stops with the window.
WindowLogic::~WindowLogic() = default;

void WindowLogic::ShowException(const char* message) {
    dialogs_.ShowError(ErrorDisplayBytes(message ? message : "Unknown exception"));
}

void WindowLogic::ControlEvent(const std::string& control, WindowEvent event) {
    for (const EventWire& wire : MainWindowWiring()) {
        if (wire.Event == event && control == wire.Control) {
            RunGuarded([this, &wire] { (this->*wire.Handler)(); });
            return;
        }
    }
}

std::string ErrorDisplayBytes(const std::string& message) {
    if (message.empty() || static_cast<unsigned char>(message.back()) <= '.')
        return message;
    return message + '.';
}

JobSettings WindowLogic::CurrentJob() {
    JobSettings job;
    job.ExeFile = controls_.GetText(SettingKey::ExeFile);
    job.Para = controls_.GetText(SettingKey::Para);
    job.ParaFile = controls_.GetText(SettingKey::ParaFile);
    job.InputFile = controls_.GetText(SettingKey::InputFile);
    job.OutputFile = controls_.GetText(SettingKey::OutputFile);
    job.Folder = controls_.GetText(SettingKey::Folder);
    job.SetOutMode(controls_.GetInteger(SettingKey::OutMode));
    job.SetInMode(controls_.GetInteger(SettingKey::InMode));
    job.FullPathExeFile = controls_.GetFlag(SettingKey::FullPathExeFile);
    job.FullPathParaFile = controls_.GetFlag(SettingKey::FullPathParaFile);
    job.FullPathInputFile = controls_.GetFlag(SettingKey::FullPathInputFile);
    job.FullPathOutputFile = controls_.GetFlag(SettingKey::FullPathOutputFile);
    job.Color = ColorOutput();
    job.Environment = environment_;
    return job;
}

std::vector<std::string> WindowLogic::CountedArguments() const {
    std::vector<const char*> argv;
    for (const std::string& argument : arguments_)
        argv.push_back(argument.c_str());
    return ::CountedArguments(static_cast<int>(argv.size()), argv.data());
}

void WindowLogic::Edit1Change() {
    controls_.SetStatusText(ComposePreviewLine(CurrentJob()));
}

void WindowLogic::FormCreate() {
    // Taken before anything changes the current directory: relative folders, and an
    // installed program's empty folder, mean this folder for the whole run.
    StartFolder = CurrentFolderPath();
    controls_.SetMenuChecked("N3", overwriteLines_);
    controls_.SetMenuChecked("Notify1", notifyRunEnd_);
    controls_.SetMenuChecked("RecordHistory1", recordHistory_);
    ShowRecentFiles();
    const std::vector<std::string> counted = CountedArguments();
    if (counted.size() > 1) {
        dialogs_.ShowMessage(VT_("パラメータは一つです"));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        controls_.EndApplication();
        return;
    }
    if (counted.size() == 1) {
        settingsFile_ = SettingsPathForArgument(counted.front(), ProgramFileFolder(), StartFolder);
        ControlsWithEnvironment holder(controls_, environment_);
        ShowSettingsNotice(LoadSettings(settingsFile_, holder));
        ShowSkippedLines(holder.Skipped);
        if (!IsMissingFile(settingsFile_))
            RememberSettingsFile(settingsFile_);
    }
    ProgramFolder = ProgramFileFolder();
    ProgramFolderReadOnly = !ProgramFolderWritable();
}

void WindowLogic::FormActivate() {
    // The focus is placed once per run; boxes and dialogs that close later give it back
    // to where it was.
    if (activated_)
        return;
    activated_ = true;
    controls_.FocusButton(CountedArguments().size() == 1 ? "Button7" : "Button2");
}

void WindowLogic::FormCloseQuery(bool& canClose) {
    if (sessionEndAgreed_)
        return;
    if (!dialogs_.ConfirmExit())
        canClose = false;
}

bool WindowLogic::CloseRequested() {
    if (closeAgreed_)
        return true;
    bool canClose = true;
    bool answered = false;
    RunGuarded([&] {
        FormCloseQuery(canClose);
        answered = true;
    });
    // A failed question keeps the window open, as a refusal does.
    if (!canClose || !answered)
        return false;
    if (jobs_.Any()) {
        // The jobs are stopped and the window stays until they have ended, so the tool
        // never runs on without a window; the outermost job then closes it.
        closeAfterJobs_ = true;
        jobs_.StopAll();
        return false;
    }
    return true;
}

bool WindowLogic::SessionEndRequested() {
    bool canEnd = true;
    bool answered = false;
    RunGuarded([&] {
        FormCloseQuery(canEnd);
        answered = true;
    });
    if (!canEnd || !answered)
        return false;
    sessionEndAgreed_ = true;
    return true;
}
