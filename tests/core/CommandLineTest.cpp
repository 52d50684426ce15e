/*
 * Checks how a job's fields become the command line and its preview. ComposeCommandLine joins
 * ExeFile, Para, ParaFile, InputFile and OutputFile in that order with one blank between each, so
 * empty fields leave runs of blanks. When the clamped OutMode is 1 it puts " > " before the output
 * file instead of the last blank. ComposePreviewLine is the same line behind kPrefix. ClampChoice
 * maps any integer to -1, 0 or 1, and SetOutMode and SetInMode store the clamped value.
 */
#include "CommandLine.h"
#include "JobSettings.h"

#include <gtest/gtest.h>

namespace {

// The preview line must start with exactly these bytes, so their length depends on the source
// text's encoding, as WorkedExampleLengths checks.
const std::string kPrefix = " [コマンド] ";

// The name becomes the generated test's name, so each must be unique and made only of letters,
// digits and underscores.
struct LineCase {
    const char* name;
    JobSettings job;
    std::string line;
};

// outMode goes through SetOutMode, so out-of-range values are clamped first: 5 becomes 1 and
// redirects, while -3 becomes -1 and joins plainly.
JobSettings Job(std::string exe, std::string para, std::string paraFile, std::string input,
                std::string output, long long outMode) {
    JobSettings job;
    job.ExeFile = std::move(exe);
    job.Para = std::move(para);
    job.ParaFile = std::move(paraFile);
    job.InputFile = std::move(input);
    job.OutputFile = std::move(output);
    job.SetOutMode(outMode);
    return job;
}

class ComposeTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ComposeTest, CommandLineAndPreview) {
    const LineCase& c = GetParam();
    EXPECT_EQ(ComposeCommandLine(c.job), c.line);
    EXPECT_EQ(ComposePreviewLine(c.job), kPrefix + c.line);
}

// Fields are inserted verbatim, with no quoting, trimming or escaping. With five empty fields,
// four separating blanks remain, plus " > " when redirected.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComposeTest,
    ::testing::Values(
        LineCase{"Redirected", Job("a.exe", "-v", "", "in.txt", "out.txt", 1),
                 "a.exe -v  in.txt  > out.txt"},
        LineCase{"Plain", Job("a.exe", "-v", "", "in.txt", "out.txt", 0),
                 "a.exe -v  in.txt out.txt"},
        LineCase{"NoneSelected", Job("a.exe", "-v", "", "in.txt", "out.txt", -1),
                 "a.exe -v  in.txt out.txt"},
        LineCase{"AllEmpty", Job("", "", "", "", "", 0), "    "},
        LineCase{"AllEmptyRedirected", Job("", "", "", "", "", 1), "     > "},
        LineCase{"RedirectedWithoutOutputFile", Job("p", "", "", "", "", 1), "p     > "},
        LineCase{"FromSettingsFileAbove", Job("p", "", "", "", "o", 5), "p     > o"},
        LineCase{"FromSettingsFileBelow", Job("p", "", "", "", "o", -3), "p    o"},
        LineCase{"BlanksAndQuotesUnchanged",
                 Job("\"C:\\My Tools\\t.exe\"", " -a  b ", "p f.txt", "\"x y\"+z", "o\"", 0),
                 "\"C:\\My Tools\\t.exe\"  -a  b  p f.txt \"x y\"+z o\""}),
    [](const ::testing::TestParamInfo<LineCase>& param) { return param.param.name; });

TEST(ComposeTest, WorkedExampleLengths) {
    // 5 + 1 + 2 + 1 + 0 + 1 + 6 + " > " 3 + 7 = 27 bytes, and without redirection the " > "
    // becomes one blank, giving 24.
    JobSettings job = Job("a.exe", "-v", "", "in.txt", "out.txt", 1);
    EXPECT_EQ(ComposeCommandLine(job).size(), 27u);
    // Blank, bracket, four katakana, bracket, blank: 12 bytes in the double-byte code
    // page (the Windows build's texts), 16 in UTF-8 where each katakana takes three.
    const std::size_t katakana = std::string("コ").size();
    ASSERT_TRUE(katakana == 2 || katakana == 3);
    EXPECT_EQ(kPrefix.size(), 4 + 4 * katakana);
    EXPECT_EQ(ComposePreviewLine(job).size(), 4 + 4 * katakana + 27u);
    job.SetOutMode(0);
    EXPECT_EQ(ComposeCommandLine(job).size(), 24u);
}

// Only the five text fields and OutMode enter the line, so changing the folder, InMode or the
// full-path flags must leave it byte for byte equal.
TEST(ComposeTest, FolderInModeAndFlagsDoNotEnterTheLine) {
    JobSettings job = Job("a", "b", "c", "d", "e", 0);
    const std::string line = ComposeCommandLine(job);
    job.Folder = "/somewhere";
    job.SetInMode(1);
    job.FullPathExeFile = job.FullPathParaFile = true;
    job.FullPathInputFile = job.FullPathOutputFile = true;
    EXPECT_EQ(ComposeCommandLine(job), line);
}

TEST(ClampChoiceTest, AnyIntegerBecomesTheNearestOfMinusOneZeroOne) {
    struct Case {
        long long value;
        int choice;
    };
    for (const Case& c :
         {Case{-9223372036854775807LL - 1, -1}, Case{-3, -1}, Case{-1, -1}, Case{0, 0}, Case{1, 1},
          Case{2, 1}, Case{5, 1}, Case{9223372036854775807LL, 1}}) {
        EXPECT_EQ(ClampChoice(c.value), c.choice) << c.value;
        JobSettings job;
        job.SetOutMode(c.value);
        job.SetInMode(c.value);
        EXPECT_EQ(job.OutMode(), c.choice);
        EXPECT_EQ(job.InMode(), c.choice);
    }
}

// A fresh JobSettings has both modes at 0 and all flags false, and every text field empty.
TEST(JobSettingsTest, ValuesAtWindowCreation) {
    JobSettings job;
    EXPECT_EQ(job.OutMode(), 0);
    EXPECT_EQ(job.InMode(), 0);
    EXPECT_FALSE(job.FullPathExeFile || job.FullPathParaFile || job.FullPathInputFile ||
                 job.FullPathOutputFile);
    EXPECT_TRUE(
        (job.ExeFile + job.Para + job.ParaFile + job.InputFile + job.OutputFile + job.Folder)
            .empty());
}

} // namespace
