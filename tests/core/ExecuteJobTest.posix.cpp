/*
 * Tests working-folder entry and job runs on POSIX with helper programs. ExecuteJob enters the
 * job's folder before starting the program. An empty folder means ProgramFolder, and a relative
 * one is joined to StartFolder by FolderAgainst. A folder that cannot be entered throws
 * EFolderError with the current directory unchanged and nothing started. RunJob runs the composed
 * line and returns both texts through UniformLineBreaks, along with the exit status, signal, stop
 * flag and elapsed seconds.
 */
#include "ExecuteJob.h"
#include "ProgramFolder.h"
#include "TestSupport.h"
#include "WorkingFolder.h"

#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>

namespace {

TEST(UniformLineBreaksTest, EveryKindOfLineBreakBecomesOneLF) {
    struct Case {
        std::string text;
        std::string uniform;
    };
    // CR LF and a lone CR each become one LF: "\n\r" gives two LFs, and "\r\r\n" gives a lone CR
    // then a CR LF. NUL, 0x1A and multibyte text pass through, and the five-byte constructor keeps
    // the embedded NUL.
    for (const Case& c : {Case{"", ""}, Case{"no break", "no break"}, Case{"a\r\nb", "a\nb"},
                          Case{"a\rb", "a\nb"}, Case{"a\nb", "a\nb"}, Case{"\r\n\r\n", "\n\n"},
                          Case{"\n\r", "\n\n"}, Case{"\r\r\n", "\n\n"}, Case{"end\r", "end\n"},
                          Case{std::string("z\0\r\n\x1A", 5), std::string("z\0\n\x1A", 4)},
                          Case{"日本語\r\nテキスト\r", "日本語\nテキスト\n"}}) {
        EXPECT_EQ(UniformLineBreaks(c.text), c.uniform);
    }
}

// ProgramFolder, StartFolder and the current directory are process-wide, so the fixture saves them
// and points them at its own temporary folders.
class WorkingFolderTest : public ::testing::Test {
  protected:
    TemporaryFolder program;
    TemporaryFolder work;
    CurrentFolderKeeper keepFolder;
    std::string keepProgramFolder = ProgramFolder;

    void SetUp() override {
        // ProgramFolder is kept with its trailing separator, while CurrentFolder is compared
        // without one.
        ProgramFolder = program.Path() + "/";
        std::filesystem::create_directory(work / "sub");
        // Starting in work lets every case check that a failure left the current directory at
        // work.
        std::filesystem::current_path(work.Path());
    }
    void TearDown() override { ProgramFolder = keepProgramFolder; }

    JobSettings PrintFolderJob(const std::string& folder) {
        JobSettings job;
        job.ExeFile = HELPER_PRINT_CWD;
        job.Folder = folder;
        return job;
    }
};

TEST_F(WorkingFolderTest, EmptyFolderMeansTheProgramFolder) {
    EnterWorkingFolder("");
    EXPECT_EQ(CurrentFolder(), program.Path());
}

// A folder that cannot be entered is an error naming the folder and the system's
// reason; the current directory stays as it was.
TEST_F(WorkingFolderTest, FolderThatCannotBeEnteredThrowsAndChangesNothing) {
    // An existing regular file gives ENOTDIR rather than ENOENT.
    WriteWholeFile(work / "a-file", "");
    struct Case {
        std::string folderText;
        std::string programFolder;
        std::string named; // the folder the message names
        int errorCode;
    };
    // In the third case the folder field is empty, so the missing ProgramFolder is what gets
    // named, trailing slash included. The program folder is only replaced here, so TearDown
    // restores it.
    for (const Case& c :
         {Case{work / "missing", "", work / "missing", ENOENT},
          Case{work / "a-file", "", work / "a-file", ENOTDIR},
          Case{"", work / "no-program-folder/", work / "no-program-folder/", ENOENT}}) {
        if (!c.programFolder.empty())
            ProgramFolder = c.programFolder;
        try {
            EnterWorkingFolder(c.folderText);
            ADD_FAILURE() << "no EFolderError for " << c.named;
        } catch (const EFolderError& error) {
            EXPECT_EQ(error.Folder, c.named);
            EXPECT_EQ(error.ErrorCode, c.errorCode);
            EXPECT_EQ(std::string(error.what()), "フォルダ " + c.named + " に移動できません。\r\n" +
                                                     OSErrorMessage(c.errorCode));
        }
        EXPECT_EQ(CurrentFolder(), work.Path());
    }
}

// A relative folder is taken against the folder the program was started in, so a
// second Execute enters the same folder as the first; before start-up has recorded that
// folder, against the current one.
TEST_F(WorkingFolderTest, RelativeFolderIsTakenFromTheStartFolder) {
    std::filesystem::create_directory(work / "sub/sub");
    const std::string keepStart = StartFolder;
    // With StartFolder set, "sub" is joined to it on every call, so both calls land in work/sub.
    // With it empty, each call is taken from the current directory, so the second goes down to
    // work/sub/sub.
    for (const std::string& start : {work.Path() + "/", std::string()}) {
        StartFolder = start;
        std::filesystem::current_path(work.Path());
        EnterWorkingFolder("sub");
        EXPECT_EQ(CurrentFolder(), work / "sub");
        EnterWorkingFolder("sub");
        EXPECT_EQ(CurrentFolder(), start.empty() ? work / "sub/sub" : work / "sub") << start;
        if (!start.empty()) {
            EnterWorkingFolder("sub/..");
            // The path is compared through canonical because the joined name keeps "sub/.."
            // unresolved.
            EXPECT_EQ(std::filesystem::canonical(CurrentFolder()).string(), work.Path());
        }
    }
    StartFolder = keepStart;
}

TEST(FolderAgainstTest, RelativeNamesAreJoinedToTheBaseAndFullNamesStand) {
    struct Case {
        std::string base, folder, result;
    };
    // Joining is plain concatenation of base and folder. ".." is not folded, a blank counts as
    // relative, an absolute name replaces the base, and an empty folder stays empty.
    for (const Case& c :
         {Case{"/start/", "sub", "/start/sub"}, Case{"/start/", "../up", "/start/../up"},
          Case{"/start/", "/full", "/full"}, Case{"/start/", " ", "/start/ "},
          Case{"", "sub", "sub"}, Case{"/start/", "", ""}}) {
        EXPECT_EQ(FolderAgainst(c.base, c.folder), c.result) << c.base << " + " << c.folder;
    }
}

TEST_F(WorkingFolderTest, ExecuteRunsTheJobInItsFolder) {
    struct Case {
        std::string folder;
        std::string ranIn;
    };
    // An empty folder runs in the program folder, and in both cases the folder the helper printed
    // is still current afterwards.
    for (const Case& c : {Case{work / "sub", work / "sub"}, Case{"", program.Path()}}) {
        JobResult result = ExecuteJob(PrintFolderJob(c.folder), "");
        EXPECT_EQ(result.Output, c.ranIn) << c.folder;
        EXPECT_EQ(CurrentFolder(), c.ranIn) << "the folder stays current after the run";
    }
}

// A job meant for a folder that is not there runs nowhere else.
TEST_F(WorkingFolderTest, ExecuteRunsNothingWhenTheFolderCannotBeEntered) {
    JobSettings job = PrintFolderJob(work / "missing");
    job.Para = work / "ran-in"; // helper_print_cwd writes its folder into this file
    EXPECT_THROW(ExecuteJob(job, ""), EFolderError);
    // The absence of the file shows the helper never started.
    EXPECT_FALSE(std::filesystem::exists(work / "ran-in"));
    EXPECT_EQ(CurrentFolder(), work.Path());
}

// The folder is entered before the start fails, so the current directory stays work/sub while the
// start failure surfaces as EOSError with ENOENT.
TEST_F(WorkingFolderTest, StartFailurePropagatesAfterTheFolderWasEntered) {
    JobSettings job = PrintFolderJob(work / "sub");
    job.ExeFile = "velbrask-no-such-program";
    try {
        ExecuteJob(job, "");
        ADD_FAILURE() << "no EOSError";
    } catch (const EOSError& error) {
        EXPECT_EQ(error.ErrorCode, ENOENT);
    }
    EXPECT_EQ(CurrentFolder(), work / "sub");
}

// An empty ExeFile is not rejected beforehand: the composed line goes to the runner, which fails
// to start it.
TEST(RunJobTest, EmptyExecutableFieldStillReachesTheRunner) {
    JobSettings job;
    job.Para = HELPER_ECHO_STDIN; // the line begins with a blank: there is no program
    EXPECT_THROW(RunJob(job, ""), EOSError);
}

// The composed " > " is not a shell redirection, since no file of that name appears. Input with
// mixed breaks comes back uniform.
TEST(RunJobTest, ComposedLineRunsAndTextsComeBackWithUniformLineBreaks) {
    JobSettings job;
    job.ExeFile = HELPER_ECHO_STDIN;
    job.Para = "ignored";
    job.SetOutMode(1);
    job.OutputFile = "not-a-redirection.txt";
    JobResult result = RunJob(job, "one\r\ntwo\rthree\nlast");
    EXPECT_EQ(result.Output, "one\ntwo\nthree\nlast");
    EXPECT_EQ(result.Error, "");
    EXPECT_FALSE(std::filesystem::exists("not-a-redirection.txt"));

    job.ExeFile = HELPER_EXIT_WITH;
    job.Para = "3";
    job.SetOutMode(0);
    job.OutputFile = "";
    EXPECT_EQ(RunJob(job, "").ExitStatus, 3);
}

TEST(RunJobTest, StandardErrorGetsUniformLineBreaksToo) {
    JobSettings job;
    job.ExeFile = HELPER_WRITE_STREAMS;
    // "a" CR LF "b" CR "c" LF "d" CR LF CR on standard error, the same on standard output.
    job.Para = "errhex=610D0A620D630A640D0A0D outhex=610D0A620D630A640D0A0D";
    JobResult result = RunJob(job, "");
    EXPECT_EQ(result.Error, "a\nb\nc\nd\n\n");
    EXPECT_EQ(result.Output, "a\nb\nc\nd\n\n");
}

// A signal death reports both the signal and 128 plus its number, here 128 + 15 = 143, as the exit
// status.
TEST(RunJobTest, HowTheProgramEndedComesWithTheTexts) {
    JobSettings job;
    job.ExeFile = HELPER_EXIT_WITH;
    job.Para = "signal 15";
    JobResult signalled = RunJob(job, "");
    EXPECT_EQ(signalled.ExitStatus, 143);
    EXPECT_EQ(signalled.Signal, 15);
    EXPECT_FALSE(signalled.Stopped);

    job.ExeFile = HELPER_WRITE_STREAMS;
    job.Para = "out=3 sleep=60000";
    RunHooks hooks;
    // The stop hook's answer is the signal sent to the long-sleeping helper, so the run ends
    // stopped by SIGTERM after measurable time.
    hooks.StopRequested = [] { return SIGTERM; };
    JobResult stopped = RunJob(job, "", hooks);
    EXPECT_TRUE(stopped.Stopped);
    EXPECT_EQ(stopped.Signal, SIGTERM);
    EXPECT_GT(stopped.Seconds, 0);
}

} // namespace
