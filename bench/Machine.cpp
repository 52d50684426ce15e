#include "Machine.h"

#include "BenchSupport.h"

#include <cstdio>
#include <fstream>
#include <sstream>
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
    std::fflush(stdout);
}
