#pragma once
// Starting a real velbrask-run process on a saved job, with standard streams of the
// test's choosing.
#include "JobSettings.h"
#include "SettingsFile.h"
#include "TempFolder.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

inline std::string SaveJob(const std::string& path, JobSettings job) {
    JobSettingsControls controls(job);
    SaveSettings(path, controls);
    return path;
}

inline JobSettings JobFor(const std::string& program, const std::string& parameters = "") {
    JobSettings job;
    job.ExeFile = program;
    job.Para = parameters;
    return job;
}

// Starts velbrask-run with `arguments` in `folder`, with `input`, `output` and `error` as
// its standard streams (the caller's descriptors; they stay open here; -1 starts it with
// that stream closed).
inline pid_t StartVelbraskRun(const std::vector<std::string>& arguments, const std::string& folder,
                              int input, int output, int error) {
    std::vector<std::string> argvText = {VELBRASK_RUN};
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : argvText)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0)
            ::_exit(200);
        const int streams[3] = {input, output, error};
        for (int fd = 0; fd < 3; ++fd) {
            if (streams[fd] < 0)
                ::close(fd);
            else if (::dup2(streams[fd], fd) < 0)
                ::_exit(200);
        }
        ::execv(argv[0], argv.data());
        ::_exit(201);
    }
    return pid;
}

// The exit code of `pid` once it has ended, or 128 + the signal that ended it.
inline int ExitStatusOf(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// The same, but gives up after 10 s: -1, with `pid` killed. For a fault that would hang.
inline int ExitStatusSoon(pid_t pid) {
    for (int waited = 0; waited < 10000; ++waited) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
        ::usleep(1000);
    }
    ::kill(pid, SIGKILL);
    ExitStatusOf(pid);
    return -1;
}

inline int OpenFile(const std::string& path, int flags) {
    return ::open(path.c_str(), flags | O_CLOEXEC, 0600);
}

// Waits (up to 10 s) until the file holds `text`.
inline bool WaitForText(const std::string& path, const std::string& text) {
    for (int waited = 0; waited < 10000; ++waited) {
        if (ReadBytes(path).find(text) != std::string::npos)
            return true;
        ::usleep(1000);
    }
    return false;
}

// A folder for the job, and files that take velbrask-run's standard output and error.
class VelbraskRunFiles : public ::testing::Test {
  protected:
    TempFolder folder;
    const std::string outPath = folder / "run.out";
    const std::string errPath = folder / "run.err";
    int devNull = OpenFile("/dev/null", O_RDONLY);
    // Appending: emptied between runs, the files are written from their start again.
    int out = OpenFile(outPath, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND);
    int err = OpenFile(errPath, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND);

    ~VelbraskRunFiles() override {
        for (int fd : {devNull, out, err})
            ::close(fd);
    }
    std::string Job(const std::string& program, const std::string& parameters = "") {
        return SaveJob(folder / "job.ini", JobFor(program, parameters));
    }
    void EmptyTheFiles() {
        ASSERT_EQ(::ftruncate(out, 0), 0);
        ASSERT_EQ(::ftruncate(err, 0), 0);
    }
};
