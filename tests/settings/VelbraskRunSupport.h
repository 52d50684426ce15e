#pragma once
// Starting a real velbrask-run process on a saved job, with standard streams of the
// test's choosing.
#include "JobSettings.h"
#include "SettingsFile.h"
#include "TempFolder.h"

#include <cerrno>
#include <csignal>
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
