#include "ProcessStart.posix.h"

#include "ChildProcesses.posix.h"
#include "EnvironmentChanges.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Large pipes let a fast child and the runner exchange big pieces with few switches;
// the size is the limit an unprivileged process may ask for by default.
constexpr int kPipeSize = 1 << 20;

// The posix_spawn file actions and attributes, released on every way out.
class SpawnSetup {
  public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attributes_);
        // A blocked signal mask and SIGPIPE or SIGXFSZ ignored would outlive the exec;
        // the program starts as a console program normally does.
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGXFSZ);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // The program leads a process group of its own, which every process it starts joins
    // unless it leaves on purpose: the whole job can then be signalled at once.
    void NewProcessGroup() {
        posix_spawnattr_setpgroup(&attributes_, 0);
        AddFlag(POSIX_SPAWN_SETPGROUP);
    }
    // A new session, whose new process group the program leads likewise.
    void NewSession() { AddFlag(POSIX_SPAWN_SETSID); }
    // Every descriptor from 3 up is closed in the child, whatever its close-on-exec flag.
    int CloseTheRest() { return posix_spawn_file_actions_addclosefrom_np(&actions_, 3); }
    int Duplicate(int fd, int target) {
        return posix_spawn_file_actions_adddup2(&actions_, fd, target);
    }
    int Spawn(pid_t& pid, const std::string& path, const std::vector<char*>& argv,
              char* const* environment = environ) {
        return posix_spawn(&pid, path.c_str(), &actions_, &attributes_, argv.data(), environment);
    }

  private:
    void AddFlag(int flag) {
        short flags = 0;
        posix_spawnattr_getflags(&attributes_, &flags);
        posix_spawnattr_setflags(&attributes_, static_cast<short>(flags | flag));
    }

    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

// The null-terminated argument array that posix_spawn takes, pointing into `arguments`.
std::vector<char*> ArgumentArray(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// The tool's environment with PWD naming the current directory, where the program
// starts: a shell or a program that trusts PWD would otherwise see the tool's folder.
std::vector<std::string> EnvironmentHere() {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "PWD=", 4) != 0)
            environment.emplace_back(*entry);
    }
    char here[PATH_MAX];
    if (::getcwd(here, sizeof here))
        environment.push_back(std::string("PWD=") + here);
    return environment;
}

struct Pipe {
    Descriptor Read;
    Descriptor Write;
};

// Moves a descriptor out of 0..2, so that setting up the child's standard handles
// cannot overwrite another pipe end.
int AboveStandardHandles(Descriptor& fd) {
    if (fd.Get() > 2)
        return 0;
    int moved = ::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 3);
    if (moved < 0)
        return errno;
    fd.Reset(moved);
    return 0;
}

int MakePipe(Pipe& pipe) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return errno;
    pipe.Read.Reset(fds[0]);
    pipe.Write.Reset(fds[1]);
    if (int error = AboveStandardHandles(pipe.Read))
        return error;
    if (int error = AboveStandardHandles(pipe.Write))
        return error;
    ::fcntl(pipe.Write.Get(), F_SETPIPE_SZ, kPipeSize); // refused: the default size serves
    return 0;
}

void MakeNonblocking(const Descriptor& fd) {
    int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.Get(), F_SETFL, flags | O_NONBLOCK);
}

int WaitFor(pid_t pid, int& status) {
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

// The start through posix_spawn, as StartRedirected describes it.
int Spawn(pid_t& pid, const std::string& path, bool newSession, const Pipe& input,
          const Pipe& output, const Pipe& error, const std::vector<std::string>& arguments,
          const std::vector<std::string>& environment) {
    SpawnSetup setup;
    if (newSession)
        setup.NewSession();
    else
        setup.NewProcessGroup();
    int failure = setup.Duplicate(input.Read.Get(), STDIN_FILENO);
    if (failure == 0)
        failure = setup.Duplicate(output.Write.Get(), STDOUT_FILENO);
    if (failure == 0)
        failure = setup.Duplicate(error.Write.Get(), STDERR_FILENO);
    if (failure == 0)
        failure = setup.CloseTheRest();
    if (failure == 0)
        failure =
            setup.Spawn(pid, path, ArgumentArray(arguments), ArgumentArray(environment).data());
    return failure; // glibc has already reaped a child whose exec failed
}

// The start for a caller that must not be outlived by its job: the program gets SIGKILL
// when the caller dies, which only the child itself can ask for between fork and exec.
// For single-threaded callers only (after fork the child calls nothing but system calls).
// Returns 0 or the error number of the failed start, with the child reaped.
int ForkWithParentDeathSignal(pid_t& pid, const std::string& path, bool newSession,
                              const int (&streams)[3], const std::vector<char*>& argv,
                              const std::vector<char*>& environment) {
    Pipe failure; // close-on-exec: at its end without a byte once exec has worked
    if (int error = MakePipe(failure))
        return error;
    const pid_t parent = ::getpid();
    pid = ::fork();
    if (pid < 0)
        return errno;
    if (pid == 0) {
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        ::signal(SIGXFSZ, SIG_DFL);
        int error = 0;
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
            error = ECHILD; // the caller is gone already
        if (error == 0 && (newSession ? ::setsid() : ::setpgid(0, 0)) < 0)
            error = errno;
        for (int fd = 0; fd < 3 && error == 0; ++fd) {
            if (::dup2(streams[fd], fd) < 0)
                error = errno;
        }
        if (error == 0) {
            // Closed by the exec, the failure report's end among them.
            ::close_range(3, ~0u, CLOSE_RANGE_CLOEXEC);
            ::execve(path.c_str(), argv.data(), environment.data());
            error = errno;
        }
        ssize_t ignored = ::write(failure.Write.Get(), &error, sizeof error);
        static_cast<void>(ignored);
        ::_exit(127);
    }
    failure.Write.Reset();
    int error = 0;
    ssize_t got;
    while ((got = ::read(failure.Read.Get(), &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (got <= 0)
        return 0;
    int status = 0;
    WaitFor(pid, status);
    return error;
}

} // namespace

int StartRedirected(const std::string& commandLine, RedirectedChild& child, bool newSession,
                    bool endWithCaller, const std::vector<EnvironmentChange>& changes) {
    const std::vector<std::string> arguments = SplitCommandLine(commandLine);
    std::string path;
    if (int error = FindProgram(arguments[0], path))
        return error;

    const std::vector<std::string> environment =
        WithEnvironmentChanges(EnvironmentHere(), changes, false);
    Pipe input, output, error;
    for (Pipe* pipe : {&input, &output, &error}) {
        if (int failure = MakePipe(*pipe))
            return failure;
    }

    pid_t pid = -1;
    if (endWithCaller) {
        const int streams[3] = {input.Read.Get(), output.Write.Get(), error.Write.Get()};
        if (int failure =
                ForkWithParentDeathSignal(pid, path, newSession, streams, ArgumentArray(arguments),
                                          ArgumentArray(environment)))
            return failure;
    } else if (int failure =
                   Spawn(pid, path, newSession, input, output, error, arguments, environment)) {
        return failure;
    }

    MakeNonblocking(input.Write);
    MakeNonblocking(output.Read);
    MakeNonblocking(error.Read);
    child.Pid = pid;
    child.Input = std::move(input.Write);
    child.Output = std::move(output.Read);
    child.Error = std::move(error.Read);
    return 0; // the child's ends close as the pipes go out of scope
}

int StartDetached(const std::string& commandLine) {
    return StartDetachedArguments(SplitCommandLine(commandLine));
}

int StartDetachedArguments(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return ENOENT;
    std::string path;
    if (int error = FindProgram(arguments[0], path))
        return error;
    SpawnSetup setup;
    if (int error = setup.CloseTheRest())
        return error;
    const std::vector<char*> argv = ArgumentArray(arguments);

    // An intermediate child starts the program and ends at once, so the program is
    // handed to the system's reaper and the tool only waits for the short-lived middle.
    // Everything is prepared before the fork; the middle only spawns and exits, and its
    // exit code carries the spawn's error number.
    // The middle tells the program's id: where the tool adopts orphans, the program
    // becomes its child again, and must then be told apart from a job's processes.
    Pipe started;
    if (int error = MakePipe(started))
        return error;
    pid_t middle = ::fork();
    if (middle < 0)
        return errno;
    if (middle == 0) {
        pid_t pid = -1;
        const int error = setup.Spawn(pid, path, argv);
        if (error == 0 && ::write(started.Write.Get(), &pid, sizeof pid) != sizeof pid)
            ::_exit(EIO);
        ::_exit(error);
    }
    started.Write.Reset();
    int status = 0;
    if (int error = WaitFor(middle, status))
        return error;
    if (!WIFEXITED(status))
        return ECHILD;
    pid_t program = -1;
    if (WEXITSTATUS(status) == 0 && ::read(started.Read.Get(), &program, sizeof program) ==
                                        static_cast<ssize_t>(sizeof program))
        StartedDetached(program);
    return WEXITSTATUS(status);
}
