// Saves ended part-way on Windows: a child that saves in a loop (helper_save_loop.exe) is
// ended with TerminateProcess at random moments; the next Load sees one of the saved
// contents whole and nothing of the ended Save is left. Files of the companions' naming
// that hold something else are not taken for companions.
#include "JobSettings.h"
#include "SettingsFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <windows.h>

namespace {

// Starts helper_save_loop.exe on `path`, its output going nowhere.
HANDLE StartSaver(const std::string& path) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE nothing = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = nothing;
    std::string commandLine = "\"" + HelperProgram("save_loop") + "\" \"" + path + "\"";
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
    CloseHandle(nothing);
    if (!started)
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

std::vector<std::string> EntriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Load(const std::string& path) {
    JobSettings job;
    JobSettingsControls controls(job);
    return LoadSettings(path, controls);
}

class WindowsInterruptedSave : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory(folder_ / "state");
        _putenv_s("LOCALAPPDATA", (folder_ / "state").c_str());
    }
    TempFolder folder_;
    EnvironmentKeeper stateHome_{"LOCALAPPDATA"};
};

TEST_F(WindowsInterruptedSave, SavesEndedAtRandomMomentsLeaveOldOrNewContentsWhole) {
    const std::string path = folder_ / "job.ini";
    const std::string other = folder_ / "other-name.ini";
    std::string notes = "[Notes]\r\n";
    while (notes.size() < 200000)
        notes += "; a note kept with the job, line " + std::to_string(notes.size()) + "\r\n";
    WriteBytes(path, notes);
    // The two contents that helper_save_loop's two jobs give this file.
    JobSettings first, second;
    first.ExeFile = second.ExeFile = "sort";
    first.Para = std::string(2000, 'a');
    second.Para = "-r";
    JobSettingsControls firstControls(first), secondControls(second);
    SaveSettings(path, firstControls);
    const std::string firstContents = ReadBytes(path);
    SaveSettings(path, secondControls);
    const std::string secondContents = ReadBytes(path);
    ASSERT_TRUE(CreateHardLinkA(other.c_str(), path.c_str(), nullptr));

    std::mt19937 random(11);
    std::uniform_int_distribution<DWORD> delay(0, 1500);
    int completed = 0;
    for (int round = 0; round < 12; ++round) {
        HANDLE saver = StartSaver(path);
        ASSERT_NE(saver, nullptr);
        // Still running when ended: the Saves never failed by themselves.
        EXPECT_EQ(WaitForSingleObject(saver, delay(random)), static_cast<DWORD>(WAIT_TIMEOUT));
        TerminateProcess(saver, 9);
        WaitForSingleObject(saver, INFINITE);
        CloseHandle(saver);
        completed += Load(other).empty() ? 0 : 1;
        const std::string contents = ReadBytes(path);
        EXPECT_TRUE(contents == firstContents || contents == secondContents) << "round " << round;
        EXPECT_EQ(EntriesOf(folder_.Path()),
                  (std::vector<std::string>{"job.ini", "other-name.ini", "state"}));
    }
    std::cout << completed << " of the rounds' Loads completed an interrupted Save\n";
}

// A writer that is gone: files of the companions' naming with its mark that were cut
// short are removed; one that holds something else is not ours and stays.
TEST_F(WindowsInterruptedSave, OnlyCompanionsAreTakenForCompanions) {
    const std::string path = folder_ / "job.ini";
    WriteBytes(path, "[Setting]\r\nExeFile=sort\r\n");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string commandLine = "\"" + HelperProgram("exit_with") + "\" 0";
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process));
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const std::string stem = "job.ini." + std::to_string(process.dwProcessId) + "-1-";
    const std::vector<std::pair<std::string, bool>> files = {
        {"", false}, {"velbrask comp", false}, {"my own notes\r\n", true}};
    for (std::size_t i = 0; i < files.size(); ++i)
        WriteBytes(folder_ / (stem + std::to_string(i) + ".save"), files[i].first);
    WriteBytes(folder_ / (stem + "9.tmp"), "partial");
    EXPECT_TRUE(Load(path).empty());
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(std::filesystem::exists(folder_ / (stem + std::to_string(i) + ".save")),
                  files[i].second)
            << files[i].first;
    EXPECT_FALSE(std::filesystem::exists(folder_ / (stem + "9.tmp")));
    EXPECT_EQ(ReadBytes(path), "[Setting]\r\nExeFile=sort\r\n");
}

} // namespace
