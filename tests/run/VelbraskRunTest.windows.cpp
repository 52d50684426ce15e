// velbrask-run.exe end to end on Windows: a real job file, a real velbrask-run process
// (started through the runner, which gives it pipes) and a real child.
#include "ConsoleRedirect.h"
#include "JobSettings.h"
#include "SettingsFile.h"
#include "TempFolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <vector>
#include <windows.h>

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string Helper(const std::string& name) {
    return Quoted(HelperProgram(name));
}

struct Finished {
    int status = -1;
    std::string output;
    std::string error;
};

Finished RunVelbraskRun(const std::string& arguments, const std::string& input = {}) {
    Finished run;
    RunResult result;
    RunRedirected(Quoted(TestProgramFolder() + "velbrask-run.exe") + " " + arguments, input,
                  run.output, run.error, {}, &result);
    run.status = result.ExitStatus;
    return run;
}

std::string SaveJob(const TempFolder& folder, const std::string& exeFile, const std::string& para,
                    const std::string& jobFolder = {}) {
    JobSettings job;
    job.ExeFile = exeFile;
    job.Para = para;
    job.Folder = jobFolder;
    JobSettingsControls controls(job);
    const std::string path = folder / "job.ini";
    SaveSettings(path, controls);
    return path;
}

TEST(WindowsVelbraskRun, PassesStandardInputAndOutputThroughByteForByte) {
    TempFolder folder;
    const std::string job = SaveJob(folder, Helper("echo_stdin"), "");
    const std::string input = std::string("a\r\nb\n\0\x1A\x83\x5C", 9);
    const Finished run = RunVelbraskRun(Quoted(job), input);
    EXPECT_EQ(run.status, 0);
    // The runner that starts velbrask-run ends its input with 0x1A, and velbrask-run adds
    // its own after all that it read.
    EXPECT_EQ(run.output, input + "\x1A\x1A");
    EXPECT_EQ(run.error, "");
}

TEST(WindowsVelbraskRun, KeepsTheTwoOutputStreamsApart) {
    TempFolder folder;
    const std::string job = SaveJob(folder, Helper("write_streams"), "out=300000 err=200000");
    const Finished run = RunVelbraskRun(Quoted(job));
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.output == Pattern(300000));
    EXPECT_TRUE(run.error == Pattern(200000));
}

// "カラー出力" (Color=1 in [Velbrask]) asks the job's program for colour; off, the program
// gets velbrask-run's own environment.
TEST(WindowsVelbraskRun, HonoursTheJobsColorOption) {
    EnvironmentKeeper keepNoColor("NO_COLOR"), keepForce("FORCE_COLOR"),
        keepClicolor("CLICOLOR_FORCE");
    RestoreEnvironment("NO_COLOR", "1");
    RestoreEnvironment("FORCE_COLOR", nullptr);
    RestoreEnvironment("CLICOLOR_FORCE", nullptr);
    TempFolder folder;
    for (const bool color : {true, false}) {
        JobSettings job;
        job.ExeFile = Helper("write_streams");
        job.Para = "env=FORCE_COLOR env=CLICOLOR_FORCE env=NO_COLOR";
        job.Color = color;
        JobSettingsControls controls(job);
        const std::string path = folder / "job.ini";
        SaveSettings(path, controls);
        const Finished run = RunVelbraskRun(Quoted(path));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, color ? "FORCE_COLOR=1\nCLICOLOR_FORCE=1\nNO_COLOR unset\n"
                                    : "FORCE_COLOR unset\nCLICOLOR_FORCE unset\nNO_COLOR=1\n")
            << color;
    }
}

TEST(WindowsVelbraskRun, EndsWithTheJobsExitCode) {
    TempFolder folder;
    for (int code : {0, 3, 42, 255, 1000}) {
        const std::string job = SaveJob(folder, Helper("exit_with"), std::to_string(code));
        EXPECT_EQ(RunVelbraskRun(Quoted(job)).status, code);
    }
}

TEST(WindowsVelbraskRun, RunsInTheJobsFolderOrElseItsOwn) {
    TempFolder folder;
    const std::string inFolder = SaveJob(folder, Helper("print_cwd"), "", folder.Path());
    EXPECT_EQ(RunVelbraskRun(Quoted(inFolder)).output, folder.Path());
    const std::string ownFolder = SaveJob(folder, Helper("print_cwd"), "");
    std::string expected = TestProgramFolder();
    expected.pop_back(); // the current folder is named without its last backslash
    EXPECT_EQ(RunVelbraskRun(Quoted(ownFolder)).output, expected);
}

TEST(WindowsVelbraskRun, PassesTheLineAsTheJobHoldsIt) {
    TempFolder folder;
    const std::string job = SaveJob(folder, Helper("print_args"), "\"a b\" \x83\x5C");
    // helper_print_args prints each argument in hex on a line.
    EXPECT_EQ(RunVelbraskRun(Quoted(job)).output, "612062\n835C\n");
}

TEST(WindowsVelbraskRun, DryRunPrintsTheCommandLineAndRunsNothing) {
    TempFolder folder;
    const std::string job = SaveJob(folder, Helper("write_streams"), "out=5");
    const Finished run = RunVelbraskRun("--dry-run " + Quoted(job));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, Helper("write_streams") + " out=5   \n");
    // The tests run with a Japanese UI language.
    EXPECT_EQ(run.error.rfind("velbrask-run: 実行するファイル: ", 0), 0u) << run.error;
    EXPECT_NE(run.error.find("helper_write_streams.exe"), std::string::npos) << run.error;
}

TEST(WindowsVelbraskRun, HelpSpeaksOfTheConsoleAndTheEndByteThatIsSent) {
    const std::string help = RunVelbraskRun("--help").output;
    // In Japanese, the tests' UI language.
    for (const char* words :
         {"Ctrl+C", "Ctrl+Break", "コンソールウィンドウを閉じる", "バイト 0x1A を送り"})
        EXPECT_NE(help.find(words), std::string::npos) << words << "\n" << help;
    for (const char* words : {"SIGINT", "SIGTERM", "SIGHUP", "終わりのバイトは加えません", "端末"})
        EXPECT_EQ(help.find(words), std::string::npos) << words << "\n" << help;
}

TEST(WindowsVelbraskRun, StartFailurePrintsTheOSErrorAndEndsWith127) {
    TempFolder folder;
    const std::string job = SaveJob(folder, "velbrask-no-such-program.exe", "");
    const Finished run = RunVelbraskRun(Quoted(job));
    EXPECT_EQ(run.status, 127);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.error.rfind(OSErrorMessage(ERROR_FILE_NOT_FOUND), 0), 0u) << run.error;
}

TEST(WindowsVelbraskRun, UnusableArgumentsOrJobFileEndWith125) {
    TempFolder folder;
    EXPECT_EQ(RunVelbraskRun("").status, 125);
    EXPECT_EQ(RunVelbraskRun("--bogus x.ini").status, 125);
    EXPECT_EQ(RunVelbraskRun(Quoted(folder / "absent.ini")).status, 125);
    EXPECT_EQ(RunVelbraskRun(Quoted(folder.Path())).status, 125);
    EXPECT_EQ(RunVelbraskRun("--help").status, 0);
}

// The time limit ends the job's program and the program that it started, and
// velbrask-run says so with its exit code; what came before the stop is passed on. The
// limits leave a Wine process start on a busy machine time to print the child's id.
TEST(WindowsVelbraskRun, TimeoutEndsTheJobAndWhatItStartedWith124) {
    TempFolder folder;
    const std::string job =
        SaveJob(folder, Helper("start_child"), Helper("write_streams") + " sleep=60000");
    for (const std::string& limit : {std::string("--timeout 3"), std::string("--timeout=2.5")}) {
        const Finished run = RunVelbraskRun(limit + " " + Quoted(job));
        EXPECT_EQ(run.status, 124) << limit;
        ASSERT_NE(run.output.find('\n'), std::string::npos) << limit;
        const DWORD grandchild = static_cast<DWORD>(std::stoul(run.output));
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, grandchild);
        if (process != nullptr) {
            // Still known to the system: it must have ended all the same.
            EXPECT_EQ(WaitForSingleObject(process, 5000), WAIT_OBJECT_0) << limit;
            CloseHandle(process);
        }
    }
}

// The job's own environment and TimeLimit: set and removed variables (names without
// regard to case), and the limit stopping the job with 124.
TEST(WindowsVelbraskRun, HonoursTheJobsEnvironmentAndTimeLimit) {
    EnvironmentKeeper keepGone("VELBRASK_TEST_GONE"), keepBase("VELBRASK_TEST_BASE");
    RestoreEnvironment("VELBRASK_TEST_GONE", "here");
    RestoreEnvironment("VELBRASK_TEST_BASE", "base");
    TempFolder folder;
    JobSettings job;
    job.ExeFile = Helper("write_streams");
    job.Para = "env=VELBRASK_TEST_SET env=VELBRASK_TEST_GONE";
    job.Environment.Set = {{"velbrask_test_set", "${VELBRASK_TEST_BASE};x"}};
    job.Environment.Unset = {"velbrask_test_gone"};
    JobSettingsControls controls(job);
    const std::string path = folder / "job.ini";
    SaveSettings(path, controls);
    Finished run = RunVelbraskRun(Quoted(path));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "VELBRASK_TEST_SET=base;x\nVELBRASK_TEST_GONE unset\n");

    job.Para = "sleep=60000";
    job.Environment.TimeLimitMilliseconds = 1000;
    SaveSettings(path, controls);
    run = RunVelbraskRun(Quoted(path));
    EXPECT_EQ(run.status, 124);
}

// A job folder that cannot be entered runs nothing: the system's reason, exit code 125.
TEST(WindowsVelbraskRun, AJobFolderThatCannotBeEnteredRunsNothing) {
    TempFolder folder;
    const std::string absent = folder / "absent";
    const std::string job = SaveJob(folder, Helper("print_cwd"), "", absent);
    const Finished run = RunVelbraskRun(Quoted(job));
    EXPECT_EQ(run.status, 125);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.error, "velbrask-run: フォルダ " + absent + " に移動できません。\r\n" +
                             OSErrorMessage(ERROR_FILE_NOT_FOUND) + "\n");
}

} // namespace
