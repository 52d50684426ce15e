// velbrask-run.exe's history of runs under %LOCALAPPDATA% (a temporary folder here):
// recorded runs listed with their exit codes, JSON whose text is UTF-8 converted from code
// page 932, and --rerun with the recorded input.
#include "ConsoleRedirect.h"
#include "JobSettings.h"
#include "SettingsFile.h"
#include "TempFolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

struct Finished {
    int status = -1;
    std::string output;
    std::string error;
};

Finished VelbraskRun(const std::string& arguments, const std::string& input = {}) {
    Finished run;
    RunResult result;
    RunRedirected("\"" + TestProgramFolder() + "velbrask-run.exe\" " + arguments, input, run.output,
                  run.error, {}, &result);
    run.status = result.ExitStatus;
    return run;
}

std::string SaveJob(const std::string& path, const std::string& helper, const std::string& para) {
    JobSettings job;
    job.ExeFile = "\"" + HelperProgram(helper) + "\"";
    job.Para = para;
    JobSettingsControls controls(job);
    SaveSettings(path, controls);
    return "\"" + path + "\"";
}

TEST(WindowsVelbraskRunHistory, RecordsListsAndRerunsWithTheRecordedInput) {
    EnvironmentKeeper keepLocal("LOCALAPPDATA");
    TempFolder folder, local;
    RestoreEnvironment("LOCALAPPDATA", local.Path().c_str());

    for (int code : {3, 0, 7})
        ASSERT_EQ(VelbraskRun("--record " +
                              SaveJob(folder / "exit.ini", "exit_with", std::to_string(code)))
                      .status,
                  code);
    // あ in code page 932: the JSON has it in UTF-8.
    const std::string input = std::string("in\r\n\0put", 8);
    ASSERT_EQ(
        VelbraskRun("--record " + SaveJob(folder / "echo.ini", "echo_stdin", "\x82\xa0"), input)
            .status,
        0);

    const Finished json = VelbraskRun("--history --json");
    EXPECT_EQ(json.status, 0) << json.error;
    const std::string& text = json.output;
    std::size_t at = 0;
    for (const char* field : {"\"number\":4", "\"exitCode\":0", "\"signal\":null",
                              "\"commandLine\":", "echo_stdin", "\xe3\x81\x82", "\"number\":3",
                              "\"exitCode\":7", "\"number\":2", "\"number\":1", "\"exitCode\":3"}) {
        at = text.find(field, at);
        ASSERT_NE(at, std::string::npos) << field << " in order in\n" << text;
    }
    // Backslashes escaped in JSON.
    EXPECT_NE(text.find("Velbrask\\\\history\\\\000004\\\\job.ini"), std::string::npos) << text;

    // Run 3 again: its exit; run 4 again: its recorded input (with the 0x1A that came after
    // it), then velbrask-run's own.
    EXPECT_EQ(VelbraskRun("--rerun 3").status, 7);
    const Finished again = VelbraskRun("--rerun 4");
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.output, input + "\x1A\x1A");
    EXPECT_EQ(VelbraskRun("--rerun 9").status, 125);
}

} // namespace
