// Execute without the window on Windows: the working folder, the run, and the texts made
// ready for the boxes.
#include "ExecuteJob.h"
#include "ProgramFolder.h"
#include "TestSupport.h"
#include "WorkingFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

std::string Helper(const std::string& name) {
    return "\"" + HelperProgram(name) + "\"";
}

// Sets the program folder for one test and puts it back after.
class ProgramFolderScope {
  public:
    explicit ProgramFolderScope(const std::string& folder) : saved_(ProgramFolder) {
        ProgramFolder = folder;
    }
    ~ProgramFolderScope() { ProgramFolder = saved_; }
    ProgramFolderScope(const ProgramFolderScope&) = delete;
    ProgramFolderScope& operator=(const ProgramFolderScope&) = delete;

  private:
    std::string saved_;
};

TEST(WindowsExecute, RunsInTheFolderFieldOrElseTheProgramFolder) {
    TemporaryFolder field, program;
    CurrentFolderKeeper keeper;
    ProgramFolderScope scope(program.Path() + "\\");
    JobSettings job;
    job.ExeFile = Helper("print_cwd");
    job.Folder = field.Path();
    EXPECT_EQ(ExecuteJob(job, "").Output, field.Path());
    job.Folder = "";
    EXPECT_EQ(ExecuteJob(job, "").Output, program.Path());
}

// A relative folder field is joined to the start folder the way the system would take
// it with the start folder current.
TEST(WindowsExecute, FolderAgainstTakesEachKindOfNameAsTheSystemDoes) {
    struct Case {
        std::string base, folder, result;
    };
    for (const Case& c :
         {Case{"C:\\start\\", "sub", "C:\\start\\sub"},
          Case{"C:\\start\\", "..\\up", "C:\\start\\..\\up"},
          Case{"C:\\start\\", "D:\\full", "D:\\full"}, Case{"C:\\start\\", "d:/full", "d:/full"},
          Case{"C:\\start\\", "\\root", "C:\\root"},
          Case{"\\\\srv\\share\\start\\", "\\root", "\\\\srv\\share\\root"},
          Case{"C:\\start\\", "\\\\srv\\share", "\\\\srv\\share"},
          Case{"C:\\start\\", "c:sub", "C:\\start\\sub"}, Case{"C:\\start\\", "D:sub", "D:sub"},
          Case{"", "sub", "sub"}}) {
        EXPECT_EQ(FolderAgainst(c.base, c.folder), c.result) << c.base << " + " << c.folder;
    }
}

// A folder that cannot be entered stops the job before it starts, with the system's
// reason, and leaves the current folder as it was.
TEST(WindowsExecute, AFolderThatCannotBeEnteredStopsTheJob) {
    TemporaryFolder work;
    CurrentFolderKeeper keeper;
    SetCurrentDirectoryA(work.Path().c_str());
    WriteWholeFile(work / "file", "");
    struct Case {
        std::string folder;
        int errorCode;
    };
    for (const Case& c :
         {Case{work / "absent", ERROR_FILE_NOT_FOUND},
          Case{work / "absent\\sub", ERROR_PATH_NOT_FOUND}, Case{work / "file", ERROR_DIRECTORY}}) {
        JobSettings job;
        job.ExeFile = Helper("print_cwd");
        job.Folder = c.folder;
        try {
            ExecuteJob(job, "");
            ADD_FAILURE() << "no EFolderError for " << c.folder;
        } catch (const EFolderError& error) {
            EXPECT_EQ(error.Folder, c.folder);
            EXPECT_EQ(error.ErrorCode, c.errorCode) << c.folder;
            EXPECT_EQ(std::string(error.what()), "フォルダ " + c.folder +
                                                     " に移動できません。\r\n" +
                                                     OSErrorMessage(c.errorCode));
        }
        EXPECT_EQ(CurrentFolder(), work.Path());
    }
}

TEST(WindowsExecute, OutputsComeWithUniformLineBreaksAndTheExitCode) {
    JobSettings job;
    job.ExeFile = Helper("echo_stdin");
    const JobResult result = RunJob(job, "a\r\nb\rc\nd");
    EXPECT_EQ(result.Output, "a\nb\nc\nd\x1A");
    EXPECT_EQ(result.Error, "");
    EXPECT_EQ(result.ExitStatus, 0);
}

TEST(WindowsExecute, AStartFailurePropagates) {
    JobSettings job;
    job.ExeFile = "velbrask-no-such-program.exe";
    EXPECT_THROW(RunJob(job, ""), EOSError);
}

} // namespace
