// velbrask-run's own exit status, told apart from the job's: a stop signal passed on to
// the job as it came and reported as 128+N whatever the job did with it, a standard
// stream that cannot be written reported as 74 though the job succeeded, and a time
// limit of 0 that sets no limit.
#include "VelbraskRunSupport.posix.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

class VelbraskRunStatus : public VelbraskRunFiles {};

// The job catches the signal, names it and ends with 3 of its own accord.
TEST_F(VelbraskRunStatus, StopSignalReachesTheJobAsItCameAndGives128PlusIt) {
    struct Case {
        int signal;
        const char* seen;
    };
    for (const Case& c : {Case{SIGINT, "INT\n"}, Case{SIGHUP, "HUP\n"}, Case{SIGTERM, "TERM\n"}}) {
        SCOPED_TRACE(strsignal(c.signal));
        EmptyTheFiles();
        pid_t run =
            StartVelbraskRun({Job(HELPER_REPORT_SIGNAL, "3")}, folder.Path(), devNull, out, err);
        ASSERT_TRUE(WaitForText(errPath, "ready\n"));
        ::kill(run, c.signal);
        EXPECT_EQ(ExitStatusOf(run), 128 + c.signal);
        EXPECT_EQ(ReadBytes(outPath), c.seen);
        EXPECT_EQ(ReadBytes(errPath), "ready\n");
    }
}

// The job writes a little and ends with 0; only velbrask-run's stream failed.
TEST_F(VelbraskRunStatus, AStreamThatCannotBeWrittenGives74ThoughTheJobSucceeded) {
    struct Case {
        const char* name;
        const char* steps;
        bool onError; // standard error is the full one
    };
    for (const Case& c :
         {Case{"standard output", "out=10", false}, Case{"standard error", "err=10", true}}) {
        SCOPED_TRACE(c.name);
        EmptyTheFiles();
        const int full = OpenFile("/dev/full", O_WRONLY);
        ASSERT_GE(full, 0);
        pid_t run = StartVelbraskRun({Job(HELPER_WRITE_STREAMS, c.steps)}, folder.Path(), devNull,
                                     c.onError ? out : full, c.onError ? full : err);
        EXPECT_EQ(ExitStatusOf(run), 74);
        ::close(full);
        // The failure is told where it can be: on standard error, unless that is the one.
        const std::string told = "velbrask-run: cannot write standard output: ";
        if (!c.onError) {
            EXPECT_EQ(ReadBytes(errPath), told + std::strerror(ENOSPC) + "\n");
        }
    }
}

TEST_F(VelbraskRunStatus, ATimeLimitOfZeroLetsTheJobRunToItsEnd) {
    for (const std::vector<std::string>& option :
         {std::vector<std::string>{"--timeout", "0"}, std::vector<std::string>{"--timeout=0"},
          std::vector<std::string>{"--timeout", "0.0"}}) {
        SCOPED_TRACE(option.back());
        EmptyTheFiles();
        std::vector<std::string> arguments = option;
        arguments.push_back(Job(HELPER_WRITE_STREAMS, "sleep=300 outhex=646f6e65"));
        pid_t run = StartVelbraskRun(arguments, folder.Path(), devNull, out, err);
        EXPECT_EQ(ExitStatusOf(run), 0);
        EXPECT_EQ(ReadBytes(outPath), "done");
        EXPECT_EQ(ReadBytes(errPath), "");
    }
}

} // namespace
