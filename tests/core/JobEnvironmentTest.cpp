// The job's environment: "${NAME}" taken from this process's environment, the limit's
// text read the same in every locale, and a real program started with the variables set
// and removed.
#include "ExecuteJob.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Only ${NAME} expands, through the lookup, and $$ yields one $. Missing names and empty braces
// give nothing, while an unclosed "${" and a trailing "$" stay literal. $NAME, %NAME%, ~,
// backquotes and $() are left as written.
TEST(JobEnvironment, ExpandsOnlyBracedNamesAndDoubledDollars) {
    const std::map<std::string, std::string> own = {{"HOME", "/home/u"}, {"E", ""}};
    const auto lookup = [&own](const std::string& name) {
        const auto found = own.find(name);
        // Unknown names give an empty string, so a missing variable and an empty one expand alike.
        return found == own.end() ? std::string() : found->second;
    };
    const struct {
        const char* Value;
        const char* Expanded;
    } cases[] = {
        {"${HOME}/bin", "/home/u/bin"},
        {"a${MISSING}b", "ab"},
        {"$$HOME $${HOME}", "$HOME ${HOME}"},
        {"$HOME %HOME% ~", "$HOME %HOME% ~"},
        {"${HOME", "${HOME"},
        {"end$", "end$"},
        {"${}${E}x", "x"},
        {"$`ls` $(ls)", "$`ls` $(ls)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandVariables(c.Value, lookup), c.Expanded) << c.Value;
}

// Parsing accepts surrounding blanks and digits with at most one point, and only a point.
// Fractions are truncated to milliseconds (1.2349 gives 1234), but a nonzero value below one
// becomes 1. Empty means 0, and 999999999 seconds is the most accepted.
TEST(JobEnvironment, TimeLimitsReadAsWrittenInEveryLocale) {
    const struct {
        const char* Text;
        std::optional<std::int64_t> Milliseconds;
        const char* Written;
    } cases[] = {
        {"", 0, ""},
        {" 10 ", 10000, "10"},
        {"1.5", 1500, "1.5"},
        {"2.", 2000, "2"},
        {".25", 250, "0.25"},
        {"0.0001", 1, "0.001"},
        {"1.2349", 1234, "1.234"},
        {"999999999", 999999999000, "999999999"},
        {"1000000000", std::nullopt, ""},
        {"1,5", std::nullopt, ""},
        {"-1", std::nullopt, ""},
        {"1e3", std::nullopt, ""},
        {"1.2.3", std::nullopt, ""},
        {".", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseTimeLimit(c.Text), c.Milliseconds) << c.Text;
        if (c.Milliseconds) {
            EXPECT_EQ(TimeLimitText(*c.Milliseconds), c.Written) << c.Text;
            // TimeLimitText writes at most three decimals without trailing zeros, and reading it
            // back must give the same milliseconds.
            EXPECT_EQ(ParseTimeLimit(TimeLimitText(*c.Milliseconds)), c.Milliseconds) << c.Text;
        }
    }
}

TEST(JobEnvironment, TheProgramGetsTheSetVariablesAndNotTheRemovedOnes) {
    EnvironmentKeeper keepGone("VELBRASK_TEST_GONE"), keepBase("VELBRASK_TEST_BASE"),
        keepColor("NO_COLOR");
    RestoreEnvironment("VELBRASK_TEST_GONE", "here");
    RestoreEnvironment("VELBRASK_TEST_BASE", "base");
    RestoreEnvironment("NO_COLOR", "1");
    JobSettings job;
    job.ExeFile = HELPER_WRITE_STREAMS;
    job.Para = "env=VELBRASK_TEST_SET env=VELBRASK_TEST_GONE env=VELBRASK_TEST_BASE env=NO_COLOR";
    // Set values are expanded against this process's environment, so the program sees "base=x;$",
    // with '=' and ';' kept as they are.
    job.Environment.Set = {{"VELBRASK_TEST_SET", "${VELBRASK_TEST_BASE}=x;$$"},
                           {"NO_COLOR", "mine"}};
    // Removing a variable in Unset hides it from the program even though this process has it set.
    job.Environment.Unset = {"VELBRASK_TEST_GONE"};
    // A variable the user names wins over "カラー出力".
    job.Color = true;
    const JobResult result = RunJob(job, "");
    EXPECT_EQ(result.Output, "VELBRASK_TEST_SET=base=x;$\nVELBRASK_TEST_GONE unset\n"
                             "VELBRASK_TEST_BASE=base\nNO_COLOR=mine\n");
    EXPECT_EQ(result.Error, "");
}

} // namespace
