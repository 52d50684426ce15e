#pragma once
// Saves killed part-way. A Save stopped at a chosen moment (StopSaverAt), and rounds of
// Saves killed at random moments: a child program saves a settings file in a
// loop (helper_save_loop) and is killed with SIGKILL after a random delay; then a Load
// runs, as the next start of the window would, and the file must hold one of the two
// saved contents whole, with no temporary or companion file left anywhere. Shared by the
// tests (few rounds) and the settings benchmark (many).
#include "JobSettings.h"
#include "SettingsFile.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <random>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

struct KillRoundsResult {
    int Rounds = 0;
    int Torn = 0;         // rounds whose Load saw neither content whole
    int Leftovers = 0;    // files left after the Load, beside the file or in the state folder
    int Completed = 0;    // rounds whose Load completed an interrupted Save
    int HelperFailed = 0; // rounds where the helper ended by itself (a Save failed)
    std::vector<std::string> LeftNames;
};

namespace kill_rounds {

inline std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Starts `helper` on `path`; its standard output in `output`.
inline pid_t StartSaver(const std::string& helper, const std::string& path, int& output) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::execl(helper.c_str(), helper.c_str(), path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    output = pipeEnds[0];
    return child;
}

// Waits until the helper says "ready" (its first Saves are done); false when it ended.
inline bool WaitForReady(int output) {
    std::string said;
    char buffer[64];
    while (said.find("ready") == std::string::npos) {
        const ssize_t got = ::read(output, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        said.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

inline JobSettings NewJob() {
    JobSettings job;
    job.ExeFile = "uniq";
    job.Para = std::string(1500, 'n');
    return job;
}

// A megabyte of notes and a job: a rewrite of it takes long enough to be caught.
inline std::string OldContents() {
    std::string text = "[Setting]\nExeFile=sort\nPara=-r\n[Notes]\n";
    while (text.size() < 1000000)
        text += "; kept with the job: line " + std::to_string(text.size()) + "\n";
    return text;
}

inline bool EndsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// A child that saves NewJob() to `path`, stopped (SIGSTOP) as soon as an event of `mask`
// in `watched` names a file ending in `ending` while that file is still there. Each try
// starts from OldContents(); a try whose stop came after the Save ended is made again.
struct StoppedSaver {
    pid_t Pid = -1;
    std::string File; // the file of the Save that was caught, in `watched`
};

inline StoppedSaver StopSaverAt(const std::string& path, const std::string& watched,
                                std::uint32_t mask, const std::string& ending) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        WriteFileBytes(path, OldContents());
        const int watcher = ::inotify_init1(IN_CLOEXEC);
        if (watcher < 0 || ::inotify_add_watch(watcher, watched.c_str(), mask) < 0)
            return {};
        const pid_t child = ::fork();
        if (child == 0) {
            JobSettings job = NewJob();
            JobSettingsControls controls(job);
            try {
                SaveSettings(path, controls);
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        std::string found;
        alignas(inotify_event) char buffer[8192];
        pollfd ready{watcher, POLLIN, 0};
        // The bound only keeps a Save that makes no such file from hanging the test.
        while (found.empty() && ::poll(&ready, 1, 20000) == 1) {
            const ssize_t got = ::read(watcher, buffer, sizeof buffer);
            for (char* at = buffer; got > 0 && at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && EndsWith(event->name, ending))
                    found = event->name;
                at += sizeof(inotify_event) + event->len;
            }
        }
        ::kill(child, SIGSTOP);
        int status = 0;
        ::waitpid(child, &status, WUNTRACED);
        ::close(watcher);
        const std::string file = watched + "/" + found;
        if (!found.empty() && WIFSTOPPED(status) && std::filesystem::exists(file))
            return {child, file};
        if (WIFSTOPPED(status)) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        if (found.empty())
            return {};
    }
    return {};
}

inline void Kill(pid_t child) {
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

// Writes the first half of `contents` over the start of the file, as a writer killed
// half-way through its rewrite leaves it.
inline bool Tear(const std::string& path, const std::string& contents) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    const std::size_t half = contents.size() / 2;
    const bool torn =
        fd >= 0 && ::pwrite(fd, contents.data(), half, 0) == static_cast<ssize_t>(half);
    ::close(fd);
    return torn;
}

inline std::vector<std::string> EntriesOf(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace kill_rounds

// Runs `rounds` rounds on a hard-linked file (the in-place route) or a file of one name
// (the rename route) of about `fillerBytes` bytes in `folder`, killing the saver after
// a random time of saving: up to as long as the saver took from its start to its first
// two Saves, so that the kills fall on every step of a Save. The user's state folder is
// set to one inside `folder` for the run.
inline KillRoundsResult RunKillRounds(const std::string& helper, const std::string& folder,
                                      std::size_t fillerBytes, bool hardLinked, int rounds,
                                      unsigned seed) {
    using namespace kill_rounds;
    const std::string path = folder + "/job.ini";
    const std::string link = folder + "/other-name.ini";
    const std::string state = folder + "/state";
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    std::filesystem::create_directories(state + "/velbrask");

    // The two contents that the helper's Saves give this file.
    std::string filler = "[Notes]\n";
    while (filler.size() < fillerBytes)
        filler += "; a note kept with the job, line " + std::to_string(filler.size()) + "\n";
    WriteFileBytes(path, filler);
    JobSettings first, second;
    first.ExeFile = second.ExeFile = "sort";
    first.Para = std::string(2000, 'a');
    second.Para = "-r";
    JobSettingsControls firstControls(first), secondControls(second);
    SaveSettings(path, firstControls);
    const std::string firstContents = ReadFileBytes(path);
    SaveSettings(path, secondControls);
    const std::string secondContents = ReadFileBytes(path);
    if (hardLinked)
        std::filesystem::create_hard_link(path, link);
    std::vector<std::string> expected = {"job.ini", "state"};
    if (hardLinked)
        expected.push_back("other-name.ini");
    std::sort(expected.begin(), expected.end());

    std::mt19937 random(seed);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    KillRoundsResult result;
    for (int round = 0; round < rounds; ++round) {
        int output = -1;
        const auto start = std::chrono::steady_clock::now();
        const pid_t saver = StartSaver(helper, path, output);
        if (saver < 0)
            break;
        const bool ready = WaitForReady(output);
        if (ready)
            std::this_thread::sleep_for((std::chrono::steady_clock::now() - start) * share(random));
        ::kill(saver, SIGKILL);
        int status = 0;
        ::waitpid(saver, &status, 0);
        ::close(output);
        ++result.Rounds;
        if (!ready || !WIFSIGNALED(status))
            ++result.HelperFailed;

        JobSettings loaded;
        JobSettingsControls controls(loaded);
        if (!LoadSettings(hardLinked ? link : path, controls).empty())
            ++result.Completed;
        const std::string contents = ReadFileBytes(path);
        if (contents != firstContents && contents != secondContents)
            ++result.Torn;
        // Whatever is left is counted once and cleared, so each round starts clean.
        for (const std::string& name : EntriesOf(folder)) {
            if (std::find(expected.begin(), expected.end(), name) != expected.end())
                continue;
            ++result.Leftovers;
            result.LeftNames.push_back(name);
            std::filesystem::remove_all(folder + "/" + name);
        }
        for (const std::string& name : EntriesOf(state + "/velbrask")) {
            ++result.Leftovers;
            result.LeftNames.push_back("state/velbrask/" + name);
            std::filesystem::remove_all(state + "/velbrask/" + name);
        }
        // A torn file would tear every later round too: start again from whole contents.
        if (contents != firstContents && contents != secondContents)
            WriteFileBytes(path, secondContents);
    }
    return result;
}
