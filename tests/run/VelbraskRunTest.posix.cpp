// velbrask-run end to end: a real job file, a real velbrask-run process and a real child.
#include "ConsoleRedirect.h"
#include "JobSettings.h"
#include "SettingsFile.h"
#include "TempFolder.h"
#include "TestSupport.h"
#include "Translate.h"
#include "VelbraskRunSupport.posix.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The result of one run: the status as ExitStatusOf reports it, and everything the run wrote to
// each stream.
struct Finished {
    int status = -1; // exit code, or 128 + signal
    std::string output;
    std::string error;
};

// Where velbrask-run's standard input comes from.
struct Input {
    // With Terminal, the input bytes are ignored and standard input is the terminal side of a new
    // pseudo-terminal.
    enum Kind { Bytes, Terminal } kind = Bytes;
    std::string bytes;
};

// Opens the terminal side of a new pseudo-terminal; -1 when the system has none.
int OpenTerminal(int& controller) {
    // O_NOCTTY keeps the pseudo-terminal from becoming the test process's controlling terminal.
    controller = ::posix_openpt(O_RDWR | O_NOCTTY);
    // On failure, controller may still be open; RunVelbraskRun closes it along with the other
    // descriptors.
    if (controller < 0 || ::grantpt(controller) != 0 || ::unlockpt(controller) != 0)
        return -1;
    // ptsname names the terminal side that belongs to this controller.
    return ::open(::ptsname(controller), O_RDWR | O_NOCTTY);
}

// Runs velbrask-run with `arguments` in `folder`, its streams on files in `scratch`.
Finished RunVelbraskRun(const std::vector<std::string>& arguments, const std::string& folder,
                        const TempFolder& scratch, const Input& input = {}) {
    const std::string inPath = scratch / "run.in", outPath = scratch / "run.out",
                      errPath = scratch / "run.err";
    int controller = -1;
    int inFd = -1;
    if (input.kind == Input::Terminal) {
        inFd = OpenTerminal(controller);
    } else {
        // The bytes go through a regular file, so the input ends at the file's size.
        WriteBytes(inPath, input.bytes);
        inFd = ::open(inPath.c_str(), O_RDONLY | O_CLOEXEC);
    }
    // EXPECT rather than ASSERT, so the run still goes ahead; with -1, velbrask-run starts with
    // standard input closed.
    EXPECT_GE(inFd, 0);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);

    Finished finished;
    // The call blocks until velbrask-run has ended. Only then are the output files complete.
    finished.status = ExitStatusOf(StartVelbraskRun(arguments, folder, inFd, out, err));
    // The controller is kept open until the run has ended, so the terminal side stays connected
    // while velbrask-run runs. It is -1 unless a terminal was used.
    for (int fd : {inFd, out, err, controller}) {
        if (fd >= 0)
            ::close(fd);
    }
    finished.output = ReadBytes(outPath);
    finished.error = ReadBytes(errPath);
    return finished;
}

// The folder as the child's getcwd reports it: symbolic links resolved.
std::string Resolved(const std::string& path) {
    // With a null buffer, realpath allocates the result, which is freed below. If the path cannot
    // be resolved, it is returned unchanged.
    char* resolved = ::realpath(path.c_str(), nullptr);
    std::string result = resolved ? resolved : path;
    std::free(resolved);
    return result;
}

TEST(VelbraskRun, PassesStandardInputAndOutputThroughByteForByte) {
    TempFolder folder;
    const std::string job = SaveJob(folder / "job.ini", JobFor(HELPER_ECHO_STDIN));
    // The explicit length of 25 keeps the NUL byte and the "three" after it, which a plain C
    // string would cut off. The CR and CRLF check that line ends are passed on untranslated.
    const std::string input = std::string("line one\r\nline\rtwo\n\0three", 25);
    Finished run = RunVelbraskRun({job}, folder.Path(), folder, {Input::Bytes, input});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, input); // no end byte: the input ends where the pipe closes
    EXPECT_EQ(run.error, "");
}

TEST(VelbraskRun, GivesNoInputWhenStandardInputIsATerminal) {
    TempFolder folder;
    const std::string job = SaveJob(folder / "job.ini", JobFor(HELPER_ECHO_STDIN));
    // Nothing is typed on the terminal. Exit 0 with empty output shows that the job gets no input
    // instead of waiting for the terminal.
    Finished run = RunVelbraskRun({job}, folder.Path(), folder, {Input::Terminal, ""});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
}

TEST(VelbraskRun, KeepsTheTwoOutputStreamsApart) {
    TempFolder folder;
    const std::string job =
        SaveJob(folder / "job.ini", JobFor(HELPER_WRITE_STREAMS, "out=300000 err=200000 out=7"));
    Finished run = RunVelbraskRun({job}, folder.Path(), folder);
    EXPECT_EQ(run.status, 0);
    // The two writes to standard output arrive joined in order, and none of the standard error
    // bytes end up among them.
    EXPECT_EQ(run.output, Pattern(300000) + Pattern(7));
    EXPECT_EQ(run.error, Pattern(200000));
}

// "カラー出力" (Color=1 in [Velbrask]) asks the job's program for colour; off, the program
// gets velbrask-run's own environment.
TEST(VelbraskRun, HonoursTheJobsColorOption) {
    // The keepers restore the three variables after the test. NO_COLOR=1 is set here so that the
    // "off" case can show velbrask-run's environment arriving unchanged.
    EnvironmentKeeper keepNoColor("NO_COLOR"), keepForce("FORCE_COLOR"),
        keepClicolor("CLICOLOR_FORCE");
    RestoreEnvironment("NO_COLOR", "1");
    RestoreEnvironment("FORCE_COLOR", nullptr);
    RestoreEnvironment("CLICOLOR_FORCE", nullptr);
    TempFolder folder;
    for (const bool color : {true, false}) {
        JobSettings job =
            JobFor(HELPER_WRITE_STREAMS, "env=FORCE_COLOR env=CLICOLOR_FORCE env=NO_COLOR");
        job.Color = color;
        Finished run = RunVelbraskRun({SaveJob(folder / "job.ini", job)}, folder.Path(), folder);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, color ? "FORCE_COLOR=1\nCLICOLOR_FORCE=1\nNO_COLOR unset\n"
                                    : "FORCE_COLOR unset\nCLICOLOR_FORCE unset\nNO_COLOR=1\n")
            << color;
    }
}

TEST(VelbraskRun, PassesNoDescriptorOfItsOwnToTheJob) {
    // A shell or a parent often leaves more descriptors open in velbrask-run than its
    // standard three (here an inheritable pipe, so velbrask-run holds it); the job gets
    // its standard three only, or a reader of that pipe could wait for ever.
    TempFolder folder;
    const std::string job = SaveJob(folder / "job.ini", JobFor(HELPER_WRITE_STREAMS, "fds"));
    int extra[2];
    // pipe() without O_CLOEXEC: both ends are inherited through fork and execv by velbrask-run,
    // and they stay open until the run has ended.
    ASSERT_EQ(::pipe(extra), 0);
    Finished run = RunVelbraskRun({job}, folder.Path(), folder);
    ::close(extra[0]);
    ::close(extra[1]);
    EXPECT_EQ(run.status, 0);
    // The "fds" step prints the job's open descriptors; only the standard three may appear.
    EXPECT_EQ(run.output, "0 1 2");
}

TEST(VelbraskRun, EndsWithTheJobsExitStatus) {
    TempFolder folder;
    struct Case {
        std::string parameters;
        int status;
    };
    // A job ended by a signal is reported as 128 + N: signal 9 gives 137, and signal 15 gives 143.
    for (const Case& c : {Case{"0", 0}, Case{"3", 3}, Case{"255", 255}, Case{"signal 9", 137},
                          Case{"signal 15", 143}}) {
        const std::string job = SaveJob(folder / "job.ini", JobFor(HELPER_EXIT_WITH, c.parameters));
        EXPECT_EQ(RunVelbraskRun({job}, folder.Path(), folder).status, c.status) << c.parameters;
    }
}

TEST(VelbraskRun, RunsInTheJobsFolderOrElseItsOwn) {
    TempFolder folder, work, elsewhere;
    JobSettings job = JobFor(HELPER_PRINT_CWD);
    job.Folder = work.Path();
    // velbrask-run is started in elsewhere, so the printed folder can only come from the job's
    // Folder setting.
    Finished inFolder = RunVelbraskRun({SaveJob(folder / "a.ini", job)}, elsewhere.Path(), folder);
    EXPECT_EQ(inFolder.output, Resolved(work.Path()));

    job.Folder = "";
    Finished own = RunVelbraskRun({SaveJob(folder / "b.ini", job)}, elsewhere.Path(), folder);
    std::string programFolder = VELBRASK_RUN;
    // Cutting at the last '/' leaves the folder of the velbrask-run program, e.g.
    // "/x/bin/velbrask-run" becomes "/x/bin". With an empty Folder, that is where the job runs,
    // not in velbrask-run's current directory.
    programFolder.resize(programFolder.rfind('/'));
    EXPECT_EQ(own.output, Resolved(programFolder));
}

TEST(VelbraskRun, TakesARelativeJobPathFromTheCurrentDirectory) {
    TempFolder folder;
    ASSERT_EQ(::mkdir((folder / "jobs").c_str(), 0755), 0);
    SaveJob(folder / "jobs/job.ini", JobFor(HELPER_EXIT_WITH, "5"));
    EXPECT_EQ(RunVelbraskRun({"jobs/job.ini"}, folder.Path(), folder).status, 5);
    // The same job is reached from two current directories, so the path is resolved against the
    // current directory, not against any fixed folder.
    EXPECT_EQ(RunVelbraskRun({"job.ini"}, folder / "jobs", folder).status, 5);
}

TEST(VelbraskRun, PassesQuotedNamesWithBlanksToTheProgram) {
    TempFolder folder;
    ASSERT_EQ(::mkdir((folder / "my tools").c_str(), 0755), 0);
    // A symbolic link gives the helper a name with a blank in a folder with a blank. The quotes in
    // ExeFile must keep it as one program name.
    ASSERT_EQ(::symlink(HELPER_PRINT_ARGS, (folder / "my tools/print args").c_str()), 0);
    JobSettings job = JobFor("\"" + (folder / "my tools/print args") + "\"", "\"a b\"");
    job.InputFile = "c";
    Finished run = RunVelbraskRun({SaveJob(folder / "job.ini", job)}, folder.Path(), folder);
    EXPECT_EQ(run.status, 0);
    // The quoted Para "a b" arrives as one argument, and the InputFile "c" arrives as the next
    // one.
    EXPECT_EQ(run.output, "612062\n63\n"); // "a b" and "c", in hex
}

TEST(VelbraskRun, DryRunPrintsTheCommandLineAndRunsNothing) {
    TempFolder folder;
    JobSettings job = JobFor("a.exe", "-v");
    job.InputFile = "in.txt";
    job.OutputFile = "out.txt";
    job.SetOutMode(1);
    // "not read" is given as input, but a dry run starts nothing to read it.
    Finished run = RunVelbraskRun({"--dry-run", SaveJob(folder / "job.ini", job)}, folder.Path(),
                                  folder, {Input::Bytes, "not read"});
    EXPECT_EQ(run.status, 0);
    // The printed line joins the program, its parameters, the input file and the output file, with
    // the blanks exactly as shown.
    EXPECT_EQ(run.output, "a.exe -v  in.txt  > out.txt\n");
    // a.exe does not exist, yet the dry run still ends with 0; the missing program is only
    // reported on standard error.
    EXPECT_EQ(run.error, "velbrask-run: no program file for 'a.exe': " +
                             std::string(std::strerror(ENOENT)) + "\n");
}

TEST(VelbraskRun, DryRunSaysWhichFileTheProgramNameLeadsTo) {
    // The job's folder is searched before PATH: a program planted there shows.
    TempFolder folder;
    ::mkdir((folder / "work").c_str(), 0700);
    // A copy of a helper named sh is planted in work. With Folder set to work, the dry run must
    // name that copy, ahead of any sh on PATH.
    CopyProgram(HELPER_EXIT_WITH, folder / "work/sh");
    JobSettings job = JobFor("sh", "-c exit");
    for (const char* where : {"work", ""}) {
        job.Folder = where[0] ? folder / where : "";
        Finished run =
            RunVelbraskRun({"--dry-run", SaveJob(folder / "job.ini", job)}, folder.Path(), folder);
        EXPECT_EQ(run.status, 0);
        // With no job folder, only the name's end is known: some sh found through PATH.
        std::string expected = "/sh";
        if (where[0])
            expected = folder / "work/sh";
        EXPECT_EQ(run.error.rfind("velbrask-run: runs /", 0), 0u) << run.error;
        EXPECT_NE(run.error.find(expected + "\n"), std::string::npos) << run.error;
        if (!where[0]) {
            // velbrask-run runs in folder, so this also shows that its current directory is not
            // searched for the program.
            EXPECT_EQ(run.error.find(folder.Path()), std::string::npos) << run.error;
        }
    }
}

TEST(VelbraskRun, StartFailurePrintsTheOSErrorAndEndsWith127) {
    TempFolder folder;
    const std::string job = SaveJob(folder / "job.ini", JobFor(folder / "no-such-program"));
    Finished run = RunVelbraskRun({job}, folder.Path(), folder);
    EXPECT_EQ(run.status, 127);
    EXPECT_EQ(run.output, "");
    // The message in the language velbrask-run chose from the same environment.
    UseLanguage(UserLanguage());
    EXPECT_EQ(run.error, OSErrorMessage(ENOENT) + "\n");
    UseLanguage(UiLanguage::Japanese);
}

TEST(VelbraskRun, HelpDescribesTheProgram) {
    TempFolder folder;
    Finished run = RunVelbraskRun({"--help"}, folder.Path(), folder);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output.rfind("Usage: velbrask-run [--dry-run] [--timeout SECONDS] JOB.ini\n", 0),
              0u);
}

// What a usage text promises, in a form that troff markup does not change: the options,
// the signals and the exit statuses it names, and whether it says that 0x1A is added.
std::set<std::string> Promises(std::string text) {
    // at is assigned in the condition. Each pass removes the backslash of one "\-", until none is
    // left.
    for (std::size_t at; (at = text.find("\\-")) != std::string::npos;)
        text.erase(at, 1); // troff's "\-" is a plain '-'
    // Runs of blanks and line breaks become one blank, so a phrase wrapped across lines in either
    // text still matches.
    text = std::regex_replace(text, std::regex(R"(\s+)"), " ");
    std::set<std::string> promises;
    // This catches long options, SIG names, and the listed statuses as whole words. For example,
    // "--timeout SECONDS" yields "--timeout", and "exit 1240" yields nothing.
    const std::regex named(R"((--[a-z-]+|SIG[A-Z0-9]+|\b(74|124|125|127|128\+N)\b))");
    for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it)
        promises.insert(it->str());
    promises.erase("SIGNALS"); // the manual page's section, not a signal
    // The phrase becomes the "no 0x1A" marker, so the help and the manual page are compared on it
    // as a set member.
    if (text.find("no end byte is added") != std::string::npos)
        promises.insert("no 0x1A");
    return promises;
}

TEST(VelbraskRun, HelpAndManualPageMakeTheSamePromises) {
    TempFolder folder;
    Finished run = RunVelbraskRun({"--help"}, folder.Path(), folder);
    const std::set<std::string> help = Promises(run.output);
    for (const char* promise : {"--dry-run", "--timeout", "--help", "SIGINT", "SIGQUIT", "SIGUSR1",
                                "SIGTSTP", "74", "124", "125", "127", "128+N", "no 0x1A"})
        EXPECT_EQ(help.count(promise), 1u) << promise;
    // The sets must be equal, so the manual page may neither drop nor add a promise.
    EXPECT_EQ(Promises(ReadBytes(VELBRASK_RUN_MANUAL)), help);
}

TEST(VelbraskRun, UnusableArgumentsOrJobFileEndWith125AndRunNothing) {
    TempFolder folder;
    const std::string job = SaveJob(folder / "job.ini", JobFor(HELPER_EXIT_WITH, "5"));
    WriteBytes(folder / "plain", "x");
    // A job file over the settings files' size limit, sparse: refused unread.
    const std::string huge = SaveJob(folder / "huge.ini", JobFor(HELPER_EXIT_WITH, "5"));
    // resize_file extends the file to one byte past the limit. The file is refused by its size,
    // and the message names the size.
    std::filesystem::resize_file(huge, SettingsFileSizeLimit + 1);
    // The cases are: no arguments, two job files, an unknown option, a missing file, a folder, a
    // path through a plain file, a non-number timeout, a negative timeout, and a timeout with no
    // value after the job.
    const std::vector<std::vector<std::string>> cases = {{},
                                                         {job, job},
                                                         {"--frobnicate", job},
                                                         {folder / "absent.ini"},
                                                         {folder.Path()},
                                                         {folder / "plain/job.ini"},
                                                         {"--timeout", "soon", job},
                                                         {"--timeout=-1", job},
                                                         {job, "--timeout"},
                                                         {huge}};
    for (const auto& arguments : cases) {
        Finished run = RunVelbraskRun(arguments, folder.Path(), folder);
        EXPECT_EQ(run.status, 125) << testing::PrintToString(arguments);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.error.rfind("velbrask-run: ", 0), 0u) << run.error;
        if (arguments == std::vector<std::string>{huge}) {
            EXPECT_NE(run.error.find("larger than 64 MiB"), std::string::npos) << run.error;
        }
    }
    // Seconds are decimal; a value that is not, or is empty, is refused by the option's name.
    for (const char* value : {"0x10", "", "1e2", "inf", " 1", "1.5.", "."}) {
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"--timeout", value, job},
              std::vector<std::string>{std::string("--timeout=") + value, job}}) {
            Finished run = RunVelbraskRun(arguments, folder.Path(), folder);
            EXPECT_EQ(run.status, 125) << testing::PrintToString(arguments);
            // Only an empty value gets the shorter message without the quoted value.
            const std::string expected =
                value[0] ? "velbrask-run: --timeout needs a decimal number of seconds, not '" +
                               std::string(value) + "'\n"
                         : "velbrask-run: --timeout needs a number of seconds\n";
            // Only the start is fixed, since more lines may follow the message.
            EXPECT_EQ(run.error.rfind(expected, 0), 0u) << run.error;
        }
    }
}

} // namespace
