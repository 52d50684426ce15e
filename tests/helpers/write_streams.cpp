// Runs its arguments as steps (see CMakeLists.txt): writes counted bytes to either
// stream, writes given bytes, reads standard input, sleeps, waits for a file, lists its
// descriptors.
#include "EnvironmentList.h"
#include "OpenDescriptors.h"
#include "WriteAll.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <time.h>

namespace {

void WritePattern(int fd, std::size_t count) {
    static char pattern[1 << 16];
    for (std::size_t i = 0; i < sizeof pattern; ++i)
        pattern[i] = static_cast<char>(i & 0xFF);
    while (count > 0) {
        std::size_t piece = std::min(count, sizeof pattern);
        WriteAll(fd, pattern, piece);
        count -= piece;
    }
}

void ReadInput() {
    static char buffer[1 << 16];
    unsigned long long total = 0;
    for (;;) {
        ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        total += static_cast<unsigned long long>(got);
    }
    std::string line = std::to_string(total) + "\n";
    WriteAll(STDERR_FILENO, line.data(), line.size());
}

// Reads `count` bytes of standard input, or fewer when it ends first.
void TakeInput(unsigned long long count) {
    static char buffer[1 << 16];
    while (count > 0) {
        // Never more than the buffer: fits the count type of every C runtime.
        const unsigned want =
            static_cast<unsigned>(std::min<unsigned long long>(count, sizeof buffer));
        ssize_t got = ::read(STDIN_FILENO, buffer, want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        count -= static_cast<unsigned long long>(got);
    }
}

void WriteHex(int fd, const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    WriteAll(fd, bytes.data(), bytes.size());
}

// N lines "line K" (K from 1), each ended by CR LF.
void WriteCrLfLines(int fd, std::size_t count) {
    std::string lines;
    for (std::size_t k = 1; k <= count; ++k)
        lines += "line " + std::to_string(k) + "\r\n";
    WriteAll(fd, lines.data(), lines.size());
}

// About `count` bytes of a progress line redrawn after a CR, in colour, as a download or
// a build tool redraws it: "\r<green>P%<reset> [===>   ] N items", 1 MiB a write, each
// 10,000th update ending its line.
void WriteProgress(std::size_t count) {
    std::string chunk;
    for (std::size_t n = 0; count > 0; ++n) {
        const std::size_t percent = n % 101;
        chunk += "\r\x1b[32m" + std::to_string(percent) + "%\x1b[0m [" +
                 std::string(percent / 5, '=') + ">" + std::string(20 - percent / 5, ' ') + "] " +
                 std::to_string(n) + " items" + (n % 10000 == 9999 ? "\n" : "");
        if (chunk.size() >= (1u << 20) || chunk.size() >= count) {
            const std::size_t piece = std::min(chunk.size(), count);
            WriteAll(STDOUT_FILENO, chunk.data(), piece);
            count -= piece;
            chunk.clear();
        }
    }
}

void SleepMilliseconds(long milliseconds) {
    timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000000};
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

void WaitForFile(const std::string& path) {
    for (int waited = 0; ::access(path.c_str(), F_OK) != 0; ++waited) {
        if (waited == 30000) {
            const char message[] = "gave up waiting\n";
            WriteAll(STDERR_FILENO, message, sizeof message - 1);
            std::exit(3);
        }
        SleepMilliseconds(1);
    }
}

// N pairs of lines: "out K" on standard output, a pause, "err K" on standard error, a
// pause, for K from 0; each line one write.
void WriteAlternately(std::size_t pairs, long pauseMilliseconds) {
    for (std::size_t k = 0; k < pairs; ++k) {
        const std::string out = "out " + std::to_string(k) + "\n";
        WriteAll(STDOUT_FILENO, out.data(), out.size());
        SleepMilliseconds(pauseMilliseconds);
        const std::string err = "err " + std::to_string(k) + "\n";
        WriteAll(STDERR_FILENO, err.data(), err.size());
        SleepMilliseconds(pauseMilliseconds);
    }
}

// "NAME=VALUE" or "NAME unset", and a line break, on standard output.
void PrintVariable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    const std::string line = name + (value ? "=" + std::string(value) : " unset") + "\n";
    WriteAll(STDOUT_FILENO, line.data(), line.size());
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string step = argv[i];
        std::string value = step.substr(step.find('=') + 1);
        if (step.rfind("out=", 0) == 0)
            WritePattern(STDOUT_FILENO, std::stoull(value));
        else if (step.rfind("err=", 0) == 0)
            WritePattern(STDERR_FILENO, std::stoull(value));
        else if (step == "read")
            ReadInput();
        else if (step.rfind("sleep=", 0) == 0)
            SleepMilliseconds(std::stol(value));
        else if (step.rfind("wait=", 0) == 0)
            WaitForFile(value);
        else if (step.rfind("take=", 0) == 0)
            TakeInput(std::stoull(value));
        else if (step.rfind("outhex=", 0) == 0)
            WriteHex(STDOUT_FILENO, value);
        else if (step.rfind("errhex=", 0) == 0)
            WriteHex(STDERR_FILENO, value);
        else if (step.rfind("progress=", 0) == 0)
            WriteProgress(std::stoull(value));
        else if (step.rfind("errcrlf=", 0) == 0)
            WriteCrLfLines(STDERR_FILENO, std::stoull(value));
        else if (step.rfind("alternate=", 0) == 0)
            WriteAlternately(std::stoull(value), std::stol(value.substr(value.find(',') + 1)));
        else if (step.rfind("env=", 0) == 0)
            PrintVariable(value);
        else if (step == "envall")
            ListEnvironment();
        else if (step == "fds")
            ListDescriptors();
        else
            return 2;
    }
    return 0;
}
