// "カラー出力": a job with Color runs its program with FORCE_COLOR=1 and CLICOLOR_FORCE=1
// and without NO_COLOR; without it the program gets the caller's environment unchanged.
#include "ExecuteJob.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorOutput, ChangesTheProgramsEnvironmentOnlyWhenOn) {
    EnvironmentKeeper keepNoColor("NO_COLOR"), keepForce("FORCE_COLOR"),
        keepClicolor("CLICOLOR_FORCE"), keepOther("VELBRASK_TEST_OTHER");
    RestoreEnvironment("NO_COLOR", "1");
    RestoreEnvironment("FORCE_COLOR", nullptr);
    RestoreEnvironment("CLICOLOR_FORCE", "0");
    RestoreEnvironment("VELBRASK_TEST_OTHER", "kept");
    JobSettings job;
    job.ExeFile = HELPER_WRITE_STREAMS;
    job.Para = "env=FORCE_COLOR env=CLICOLOR_FORCE env=NO_COLOR env=VELBRASK_TEST_OTHER";

    const struct {
        bool Color;
        const char* Expected;
    } cases[] = {
        {true, "FORCE_COLOR=1\nCLICOLOR_FORCE=1\nNO_COLOR unset\nVELBRASK_TEST_OTHER=kept\n"},
        {false, "FORCE_COLOR unset\nCLICOLOR_FORCE=0\nNO_COLOR=1\nVELBRASK_TEST_OTHER=kept\n"},
    };
    for (const auto& c : cases) {
        job.Color = c.Color;
        const JobResult result = RunJob(job, "");
        EXPECT_EQ(result.Output, c.Expected) << c.Color;
        EXPECT_EQ(result.Error, "") << c.Color;
    }
}

} // namespace
