#pragma once
// The main window: the job's fields, the three text boxes, the command buttons, the
// status bar with the command preview, and the help menu. Every event handler runs
// through RunGuarded, which shows an escaping exception in the default error display.
#include "JobControl.h"
#include "JobSettings.h"
#include "SettingsFile.h"
#include "WindowDialogs.h"

#include <QElapsedTimer>
#include <QMainWindow>

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QCloseEvent;
class QLabel;
class QPlainTextEdit;
class QShortcut;
struct JobResult;
class TMemo;

namespace Ui {
class TForm1;
}

class TForm1 : public QMainWindow, public SettingsControls {
    Q_OBJECT

  public:
    // `arguments` is the program's command line, the program name first (as argv).
    // `dialogs` answers every modal box and dialog; null means the real ones. FormCreate
    // runs at the end of construction, after the controls hold their initial values and
    // the events are connected.
    explicit TForm1(std::vector<std::string> arguments, WindowDialogs* dialogs = nullptr,
                    QWidget* parent = nullptr);
    ~TForm1() override;

    // Handlers, named after the control and the event they serve.
    void FormCreate();
    void FormActivate();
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
    void Help1Click();
    void About1Click();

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

    // The controls, as the window description names them (ui_Unit1.h).
    Ui::TForm1& Controls() { return *ui_; }
    // Panel 0 of StatusBar1.
    QLabel* StatusPanel() const { return statusPanel_; }
    QString StatusText() const;
    // The status bar's second panel: how long the job runs, then how it ended.
    QLabel* RunStatusPanel() const { return runPanel_; }
    // The jobs running in this window, innermost last.
    const RunningJobs& Jobs() const { return jobs_; }

    // The boxes and dialogs in use; tests put in one that answers them.
    WindowDialogs& Dialogs() const { return *dialogs_; }
    void SetDialogs(WindowDialogs* dialogs);

    // JobSettings as the controls show it at this moment.
    JobSettings CurrentJob() const;
    // ItemIndex of RadioGroup1 / RadioGroup2: -1, 0 or 1; assignments are clamped.
    int OutMode() const;
    void SetOutMode(long long value);
    int InMode() const;
    void SetInMode(long long value);

    // A multi-line box's text exactly as it holds it, line breaks as LF.
    static QString BoxText(const QPlainTextEdit& box);

    // The arguments after the program name that count (see Startup.h).
    std::vector<std::string> CountedArguments() const;

    // SettingsControls: LoadSettings and SaveSettings reach the controls through these;
    // each value goes into its control at once, raising the control's events.
    std::string GetText(SettingKey key) override;
    void SetText(SettingKey key, const std::string& value) override;
    int GetInteger(SettingKey key) override;
    void SetInteger(SettingKey key, std::int32_t value) override;
    bool GetFlag(SettingKey key) override;
    void SetFlag(SettingKey key, bool value) override;
    void SetCaption(const std::string& caption) override;

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ApplyDesignFonts();
    void SetUpControls();
    void ConnectEvents();
    void ShowRunState();
    void ShowRunProgress();
    void ShowRunEnd(const JobResult& result);
    void ShowException(const char* message);

    std::unique_ptr<Ui::TForm1> ui_;
    QLabel* statusPanel_ = nullptr;
    std::unique_ptr<WindowDialogs> ownDialogs_;
    WindowDialogs* dialogs_ = nullptr;
    std::vector<std::string> arguments_;
    bool activated_ = false;

    // Execute's state: the running jobs, the Esc key that stops them, when the running
    // time was last shown, and a close agreed to while jobs ran (the window closes once
    // they have ended, asking no more).
    RunningJobs jobs_;
    QLabel* runPanel_ = nullptr;
    QShortcut* stopKey_ = nullptr;
    QElapsedTimer progressShown_;
    bool closeAfterJobs_ = false;
    bool closeAgreed_ = false;

    // The window commands' state (Unit1Commands.cpp). FileName of OpenDialog1, 3, 4 and
    // 5, by number: empty at first, then the name chosen in that dialog last time.
    QString openDialogFileNames_[6];
    // The desktop session's end was agreed to: its closing of the window asks no more.
    bool sessionEndAgreed_ = false;
    // Asks "終了しますか？" when the desktop session ends; connected as the window is made.
    QMetaObject::Connection ConnectSessionEndQuery();
    QMetaObject::Connection sessionEndQuery_ = ConnectSessionEndQuery();
};
