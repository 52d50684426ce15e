// velbrask.exe as a user starts it: a process of its own with a settings file as its one
// argument, driven from outside through its windows as the user's keys and clicks would
// drive it. The window's texts are read with WM_GETTEXT, which the system carries across
// processes.
#include "CommandLine.h"
#include "JobSettings.h"
#include "ScreenPicture.h"
#include "SettingsFile.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::string WindowText(HWND window) {
    const LRESULT length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT copied =
        SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// The visible top-level windows of process `pid`.
std::vector<HWND> ProcessWindows(DWORD pid) {
    struct Search {
        DWORD Pid;
        std::vector<HWND> Found;
    } search{pid, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s.Pid && IsWindowVisible(window))
                s.Found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// The children of `parent` of one window class, in the order the window made them.
std::vector<HWND> Children(HWND parent, const std::string& className) {
    struct Search {
        HWND Parent;
        std::string Class;
        std::vector<HWND> Found;
    } search{parent, className, {}};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            if (GetParent(child) == s.Parent &&
                _stricmp(ClassOf(child).c_str(), s.Class.c_str()) == 0)
                s.Found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

HWND WaitForWindow(DWORD pid, const std::function<bool(HWND)>& wanted,
                   std::chrono::milliseconds limit = 30s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        for (HWND window : ProcessWindows(pid))
            if (wanted(window))
                return window;
        std::this_thread::sleep_for(50ms);
    }
    return nullptr;
}

// A message box of the program: its caption and its text.
HWND WaitForBox(DWORD pid, const std::string& caption) {
    return WaitForWindow(pid, [&](HWND window) {
        return ClassOf(window) == "#32770" && WindowText(window) == caption;
    });
}

// The program's windows as a failure message shows them: class and caption of each.
std::string DescribeWindows(DWORD pid) {
    std::string described;
    for (HWND window : ProcessWindows(pid))
        described += "[" + ClassOf(window) + " \"" + WindowText(window) + "\"] ";
    return described;
}

std::string BoxText(HWND box) {
    for (HWND label : Children(box, "Static"))
        if (!WindowText(label).empty())
            return WindowText(label);
    return {};
}

// A key pressed where the program's keyboard focus is.
HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

void PressKey(HWND target, WPARAM key) {
    PostMessageA(target, WM_KEYDOWN, key, 1);
    PostMessageA(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

class ProgramWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char temp[MAX_PATH] = {};
        GetTempPathA(sizeof temp, temp);
        folder_ = std::string(temp) + "velbrask-window-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(folder_.c_str(), nullptr);
    }
    void TearDown() override {
        if (process_.hProcess) {
            TerminateProcess(process_.hProcess, 1);
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
        DeleteFileA(settingsFile_.c_str());
        RemoveDirectoryA(folder_.c_str());
    }

    // Writes the job into a settings file, as Save would.
    void WriteJob(JobSettings job) {
        settingsFile_ = folder_ + "\\job.ini";
        JobSettingsControls controls(job);
        SaveSettings(settingsFile_, controls);
    }

    void StartProgram(const std::string& argument) {
        std::string line = std::string("\"") + VELBRASK_EXE + "\" \"" + argument + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &process_))
            << GetLastError();
    }

    std::string folder_;
    std::string settingsFile_;
    PROCESS_INFORMATION process_{};
};

TEST_F(ProgramWindowTest, OpensTheJobRunsItOnEnterShowsItsOutputAndAsksBeforeClosing) {
    JobSettings job;
    job.ExeFile = HELPER_WRITE_STREAMS;
    // "日本" and a CR LF on standard output, "err" and a bare LF on standard error.
    job.Para = "outhex=93fa967b0d0a errhex=6572720a";
    WriteJob(job);
    StartProgram(settingsFile_);

    // The window comes up with the file in its title and the command in its status bar.
    const std::string title = "Velbrask - " + settingsFile_;
    HWND window =
        WaitForWindow(process_.dwProcessId, [&](HWND w) { return WindowText(w) == title; });
    ASSERT_NE(window, nullptr) << "no window titled " << title;
    const std::vector<HWND> statusBars = Children(window, "msctls_statusbar32");
    ASSERT_EQ(statusBars.size(), 1u);
    EXPECT_EQ(WindowText(statusBars[0]), ComposePreviewLine(job));

    // The first activation puts the focus on 実行, so Enter runs the job.
    ASSERT_TRUE(WaitUntil([&] { return WindowText(FocusOf(window)) == "実行"; }))
        << "focus on '" << WindowText(FocusOf(window)) << "'";
    PressKey(FocusOf(window), VK_RETURN);

    // The application title: the program's file name up to its first ".".
    HWND done = WaitForBox(process_.dwProcessId, "velbrask");
    ASSERT_NE(done, nullptr) << "no box at the end of the run: "
                             << DescribeWindows(process_.dwProcessId);
    EXPECT_EQ(BoxText(done), "終了しました");

    // Edit1 ... Edit6, then the three text boxes, in the order the window made them, and
    // the find bar's pattern, hidden until Ctrl+F.
    const std::vector<HWND> edits = Children(window, "Edit");
    ASSERT_EQ(edits.size(), 10u);
    EXPECT_FALSE(IsWindowVisible(edits[9]));
    EXPECT_EQ(WindowText(edits[0]), job.ExeFile);
    EXPECT_EQ(WindowText(edits[7]), "日本\r\n");
    EXPECT_EQ(WindowText(edits[8]), "err\r\n");

    PostMessageA(done, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return WindowText(statusBars[0]) == "終了しました"; }));

    if (const char* picture = std::getenv("VELBRASK_SCREENSHOT")) {
        std::this_thread::sleep_for(500ms);
        RECT area{};
        GetWindowRect(window, &area);
        EXPECT_TRUE(SaveScreenPicture(area, picture)) << picture;
    }

    // Closing asks first: キャンセル keeps the window, OK ends the program.
    PostMessageA(window, WM_CLOSE, 0, 0);
    HWND question = WaitForBox(process_.dwProcessId, "確認");
    ASSERT_NE(question, nullptr) << DescribeWindows(process_.dwProcessId);
    EXPECT_EQ(BoxText(question), "終了しますか？");
    PostMessageA(question, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(question); }));
    EXPECT_TRUE(IsWindowVisible(window));

    PostMessageA(window, WM_CLOSE, 0, 0);
    question = WaitForBox(process_.dwProcessId, "確認");
    ASSERT_NE(question, nullptr);
    PostMessageA(question, WM_COMMAND, IDOK, 0);
    ASSERT_EQ(WaitForSingleObject(process_.hProcess, 20000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(process_.hProcess, &code);
    EXPECT_EQ(code, 0u);
}

} // namespace
