#pragma once
// The window logic's boxes and dialogs for tests: each records what it was asked to show
// and answers as the test scripted it, without a modal loop.
#include "WindowLogicDialogs.h"

#include <functional>
#include <string>
#include <vector>

class ScriptedDialogs : public WindowLogicDialogs {
  public:
    void ShowMessage(const std::string& text) override {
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
    // Chooses FileAnswer; cancelled when it is empty.
    bool RunFileDialog(const FileChoice&, std::vector<std::string>& chosen) override {
        chosen = FileAnswer;
        return !FileAnswer.empty();
    }
    bool BrowseForFolder(std::string&) override { return false; }
    void ShowHelp(const std::string& helpFile) override { HelpFiles.push_back(helpFile); }
    void ShowAbout() override { ++AboutShown; }
    bool EditJobEnvironment(JobEnvironmentChoice&) override { return false; }

    std::vector<std::string> FileAnswer;
    std::vector<std::string> Messages;
    std::function<void()> WhileMessageShown; // runs as if while the box were up
    std::vector<std::string> Errors;
    std::vector<std::string> Questions;
    bool ConfirmAnswer = true;
    int ExitQuestions = 0;
    bool ExitAnswer = true;
    std::vector<std::string> HelpFiles;
    int AboutShown = 0;
};
