#include "Machine.h"

#include "BenchSupport.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The value after "name" and a colon on the first line of `file` that starts with it.
std::string Field(const char* file, const std::string& name) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(name, 0) == 0 && line.find(':') != std::string::npos)
            return line.substr(line.find_first_not_of(" \t", line.find(':') + 1));
    }
    return "?";
}

// How fast this process can take fresh memory into use, touching 64 MiB once, in small
// pages or in huge ones. Capturing output into memory can go no faster; on virtual
// machines this is often far below the speed of a pipe.
double FirstTouchMiBPerSecond(bool hugePages) {
    const std::size_t size = 64 << 20;
    void* memory =
        ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return 0;
    ::madvise(memory, size, hugePages ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
    const double start = Now();
    for (std::size_t at = 0; at < size; at += 4096)
        static_cast<volatile char*>(memory)[at] = 1;
    const double seconds = Now() - start;
    ::munmap(memory, size);
    return 64 / seconds;
}

} // namespace

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

void PrintMachine(const std::string& title) {
    const double memoryGiB = std::stod(Field("/proc/meminfo", "MemTotal")) / (1024.0 * 1024.0);
    std::printf("%s\n  machine: %ld cores, %s, %s GiB memory; load average %s\n", title.c_str(),
                ::sysconf(_SC_NPROCESSORS_ONLN), Field("/proc/cpuinfo", "model name").c_str(),
                Fixed(memoryGiB).c_str(), LoadAverage().c_str());
    // Measured in a child, so that this process, whose children inherit its peak
    // memory in their ru_maxrss, stays small.
    double speeds[2] = {0, 0};
    int fds[2];
    if (::pipe(fds) == 0) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const double measured[2] = {FirstTouchMiBPerSecond(false),
                                        FirstTouchMiBPerSecond(true)};
            (void)!::write(fds[1], measured, sizeof measured);
            ::_exit(0);
        }
        ::close(fds[1]);
        if (pid > 0) {
            (void)!::read(fds[0], speeds, sizeof speeds);
            WaitFor(pid);
        }
        ::close(fds[0]);
    }
    std::printf("  fresh memory, first touch: %s MiB/s in 4 KiB pages, %s MiB/s in huge pages\n",
                Fixed(speeds[0], 0).c_str(), Fixed(speeds[1], 0).c_str());
    std::fflush(stdout);
}
