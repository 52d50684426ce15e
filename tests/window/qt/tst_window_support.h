#pragma once
// What the main window's tests share: dialogs that answer at once and record what the
// window showed, and a window made with them.
#include "FieldText.h"
#include "Form1Widgets.h"
#include "TerminalDecoder.h"
#include "Unit1.h"
#include "WindowLogicDialogs.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Records each message and error box with what the window showed at that moment.
class ScriptedDialogs : public WindowLogicDialogs {
  public:
    struct Shown {
        QString Text;       // as field text, which keeps every byte
        QString StatusText; // panel 0 of the status bar while the box is up
        QString Output;     // Memo2 while the box is up
        QString Error;      // Memo3 while the box is up
    };

    void ShowMessage(const std::string& text) override { Record(Messages, text); }
    void ShowError(const std::string& text) override { Record(Errors, text); }
    bool ConfirmExit() override { return true; }
    bool Confirm(const std::string& text) override {
        Questions.push_back(FieldTextFromBytes(text));
        return ConfirmAnswer;
    }
    // Chooses FileAnswer; cancelled when it is empty.
    bool RunFileDialog(const FileChoice&, std::vector<std::string>& chosen) override {
        chosen = FileAnswer;
        return !FileAnswer.empty();
    }
    bool BrowseForFolder(std::string&) override { return false; }
    void ShowHelp(const std::string&) override {}
    void ShowAbout() override {}
    bool EditJobEnvironment(JobEnvironmentChoice&) override { return false; }

    TForm1* Window = nullptr;
    std::vector<Shown> Messages;
    std::vector<Shown> Errors;
    QStringList Questions;
    bool ConfirmAnswer = true;
    std::vector<std::string> FileAnswer;
    // Runs while a message box is "up", before it is answered.
    std::function<void()> WhileMessageShown;

  private:
    void Record(std::vector<Shown>& list, const std::string& text) {
        Shown shown{FieldTextFromBytes(text), {}, {}, {}};
        if (Window) {
            shown.StatusText = Window->StatusText();
            shown.Output = TForm1::BoxText(*Window->Controls().Memo2);
            shown.Error = TForm1::BoxText(*Window->Controls().Memo3);
        }
        list.push_back(shown);
        if (&list == &Messages && WhileMessageShown)
            WhileMessageShown();
    }
};

// A window started with `arguments` after the program name, answered by `dialogs`.
inline std::unique_ptr<TForm1> MakeWindow(ScriptedDialogs& dialogs,
                                          std::vector<std::string> arguments = {}) {
    arguments.insert(arguments.begin(), "velbrask");
    auto window = std::make_unique<TForm1>(std::move(arguments), &dialogs);
    dialogs.Window = window.get();
    return window;
}

// What an output box shows of the bytes a program wrote: its text as a terminal leaves it
// (escape sequences and controls hidden, a lone CR returning to the line's start), read
// as UTF-8.
inline QString TerminalShown(const std::string& bytes) {
    TerminalDecoder decoder;
    decoder.Append(bytes.data(), bytes.size());
    decoder.Finish();
    const std::string text = decoder.TakeCommitted().Text;
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The parameter that has write_streams write `text` to standard output (to standard
// error: step "errhex").
inline QString HexStep(const char* step, const std::string& text) {
    return QString::fromLatin1(step) + u'=' +
           QString::fromLatin1(QByteArray::fromStdString(text).toHex());
}
