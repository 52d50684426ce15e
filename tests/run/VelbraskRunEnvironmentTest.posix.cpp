// velbrask-run honours the job's environment and time limit: the program sees the set
// variables (with "${NAME}" taken from velbrask-run's own environment) and not the
// removed ones, unusable lines of the job file are named on standard error, and the job's
// TimeLimit stops it with 124 unless --timeout says otherwise.
#include "TestSupport.h"
#include "VelbraskRunSupport.posix.h"

#include <gtest/gtest.h>

namespace {

class VelbraskRunEnvironment : public VelbraskRunFiles {};

TEST_F(VelbraskRunEnvironment, TheProgramGetsTheJobsEnvironment) {
    EnvironmentKeeper keepGone("VELBRASK_TEST_GONE"), keepBase("VELBRASK_TEST_BASE");
    RestoreEnvironment("VELBRASK_TEST_GONE", "here");
    RestoreEnvironment("VELBRASK_TEST_BASE", "/base");
    JobSettings job = JobFor("env");
    job.Environment.Set = {{"VELBRASK_TEST_SET", "${VELBRASK_TEST_BASE}/x:$$:${NOT_THERE_AT_ALL}"},
                           {"VELBRASK_TEST_EQ", "a=b;c"}};
    job.Environment.Unset = {"VELBRASK_TEST_GONE"};
    const std::string path = SaveJob(folder / "job.ini", job);
    std::string text = ReadBytes(path);
    text.insert(text.find("[Environment]\n") + 14, "BAD NAME=1\n");
    WriteWholeFile(path, text);

    const int status = ExitStatusSoon(StartVelbraskRun({path}, folder.Path(), devNull, out, err));
    EXPECT_EQ(status, 0);
    const std::string environment = "\n" + ReadBytes(outPath);
    EXPECT_NE(environment.find("\nVELBRASK_TEST_SET=/base/x:$:\n"), std::string::npos);
    EXPECT_NE(environment.find("\nVELBRASK_TEST_EQ=a=b;c\n"), std::string::npos);
    EXPECT_NE(environment.find("\nVELBRASK_TEST_BASE=/base\n"), std::string::npos);
    EXPECT_EQ(environment.find("VELBRASK_TEST_GONE"), std::string::npos);
    EXPECT_EQ(environment.find("BAD NAME"), std::string::npos);
    EXPECT_NE(ReadBytes(errPath).find("名前に空白は使えません: BAD NAME=1"), std::string::npos)
        << ReadBytes(errPath);
}

TEST_F(VelbraskRunEnvironment, TheJobsTimeLimitStopsItUnlessTimeoutOverrides) {
    const struct {
        const char* Name;
        std::int64_t LimitMilliseconds;
        std::vector<std::string> Options;
        const char* Seconds; // sleep's argument
        int Expected;
    } cases[] = {
        {"the job's limit", 1000, {}, "60", 124},
        {"--timeout over a longer limit", 60000, {"--timeout", "1"}, "60", 124},
        {"--timeout 0 removes the limit", 500, {"--timeout=0"}, "1.5", 0},
    };
    for (const auto& c : cases) {
        JobSettings job = JobFor("sleep", c.Seconds);
        job.Environment.TimeLimitMilliseconds = c.LimitMilliseconds;
        std::vector<std::string> arguments = c.Options;
        arguments.push_back(SaveJob(folder / "job.ini", job));
        const pid_t run = StartVelbraskRun(arguments, folder.Path(), devNull, out, err);
        EXPECT_EQ(ExitStatusSoon(run), c.Expected) << c.Name;
    }
}

} // namespace
