#pragma once
// One window run recorded into the history of runs (RunHistory.h) as it happens. The
// record never fails the job: a history that cannot be written leaves the run going on
// unrecorded or partly recorded, and Problem() says what was lost.
#include "JobSettings.h"

#include <memory>
#include <string>

class RunRecorder;
struct JobResult;

class WindowRunRecord {
  public:
    // Starts the run's entry in the history of `stateFolder` (none when that is empty:
    // Problem() then holds `folderProblem`), with `input` as the run's standard input.
    WindowRunRecord(const std::string& stateFolder, const std::string& folderProblem,
                    const JobSettings& job, const std::string& commandLine,
                    const std::string& folder, const std::string& input);
    ~WindowRunRecord();
    WindowRunRecord(const WindowRunRecord&) = delete;
    WindowRunRecord& operator=(const WindowRunRecord&) = delete;

    void AddOutput(const char* data, std::size_t size);
    void AddError(const char* data, std::size_t size);
    // How the run ended; the history is then pruned to the user's limits.
    void Finish(const JobResult& result);
    void FinishStartFailed(const std::string& message);

    // What could not be recorded, empty when all was.
    std::string Problem() const;

  private:
    std::unique_ptr<RunRecorder> recorder_;
    std::string problem_;
    bool finished_ = false;
};
