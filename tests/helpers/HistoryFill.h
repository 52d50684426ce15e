#pragma once
// Fills a state folder's history with many runs fast: one run recorded by the history's
// own recorder, then copied into further numbered folders, each with the command line
// and exit code given for it. For lists of a thousand runs, which a recorder run by run
// would spend most of its time pruning.
#include "RunHistory.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

struct FilledRun {
    std::string CommandLine;
    int ExitCode = 0;
};

// Adds runs 1 to `count` (none there yet) to the history of `stateFolder`; run i gets
// what `describe(i)` says, from 0 for the oldest.
inline void FillHistory(const std::string& stateFolder, int count,
                        const std::function<FilledRun(int)>& describe) {
    RunRecorder::Start start;
    start.CommandLine = "TEMPLATE";
    std::string folder;
    {
        RunRecorder recorder(stateFolder, start);
        recorder.Finish({});
        folder = recorder.Entry().Folder;
    }
    const std::filesystem::path history = HistoryFolder(stateFolder);
    const std::filesystem::path facts = std::filesystem::path(folder) / "run.ini";
    std::ifstream in(facts, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%06d", i + 1);
        const std::filesystem::path to = history / name;
        if (to != std::filesystem::path(folder))
            std::filesystem::copy(folder, to, std::filesystem::copy_options::recursive);
        const FilledRun run = describe(i);
        std::string changed = text;
        changed.replace(changed.find("CommandLine=TEMPLATE"), 20, "CommandLine=" + run.CommandLine);
        changed.replace(changed.find("ExitCode=0"), 10, "ExitCode=" + std::to_string(run.ExitCode));
        std::ofstream(to / "run.ini", std::ios::binary | std::ios::trunc) << changed;
    }
}
