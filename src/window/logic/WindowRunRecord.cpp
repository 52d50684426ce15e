/*
 * Records one window run into the history through a RunRecorder, turning every recording failure
 * into text instead of an exception. The constructor opens the entry and writes the input.
 * AddOutput and AddError forward chunks, and Finish or FinishStartFailed close the entry once.
 * When the recorder could not be made, recorder_ stays empty and each later call does nothing.
 * Problem() gives the constructor's error first, otherwise the recorder's own.
 */
#include "WindowRunRecord.h"

#include "ExecuteJob.h"
#include "RunHistory.h"

#include <stdexcept>

WindowRunRecord::WindowRunRecord(const std::string& stateFolder, const std::string& folderProblem,
                                 const JobSettings& job, const std::string& commandLine,
                                 const std::string& folder, const std::string& input) {
    if (stateFolder.empty()) {
        problem_ = folderProblem;
        return;
    }
    // A throw from the start or from the first input drops the recorder, so a half-opened entry
    // receives nothing more.
    try {
        recorder_ = std::make_unique<RunRecorder>(stateFolder,
                                                  RunRecorder::Start{job, commandLine, folder});
        recorder_->AddInput(input.data(), input.size());
    } catch (const std::exception& error) {
        recorder_.reset();
        problem_ = error.what();
    }
}

// A run left without its end (an exception past the job) still gets facts that say it
// is over: otherwise it would list as running for as long as this window lives.
WindowRunRecord::~WindowRunRecord() {
    if (recorder_ && !finished_) {
        RunRecorder::End end;
        end.Ending = RunEnding::Stopped;
        // An exception leaving a destructor would end the program, so a failing Finish is
        // swallowed here.
        try {
            recorder_->Finish(end);
        } catch (...) {
        }
    }
}

void WindowRunRecord::AddOutput(const char* data, std::size_t size) {
    if (recorder_)
        recorder_->AddOutput(data, size);
}

void WindowRunRecord::AddError(const char* data, std::size_t size) {
    if (recorder_)
        recorder_->AddError(data, size);
}

void WindowRunRecord::Finish(const JobResult& result) {
    RunRecorder::End end;
    // Stopped takes precedence: a stopped run with a signal still records as Stopped.
    end.Ending = result.Stopped       ? RunEnding::Stopped
                 : result.Signal != 0 ? RunEnding::Signalled
                                      : RunEnding::Exited;
    end.ExitCode = result.ExitStatus;
    end.Signal = result.Signal;
    end.Seconds = result.Seconds;
    // finished_ makes a second finish do nothing and keeps the destructor from closing the entry
    // again.
    if (recorder_ && !finished_) {
        finished_ = true;
        recorder_->Finish(end);
    }
}

void WindowRunRecord::FinishStartFailed(const std::string& message) {
    RunRecorder::End end;
    end.Ending = RunEnding::StartFailed;
    end.StartError = message;
    if (recorder_ && !finished_) {
        finished_ = true;
        recorder_->Finish(end);
    }
}

std::string WindowRunRecord::Problem() const {
    if (!problem_.empty())
        return problem_;
    return recorder_ ? recorder_->Problem() : std::string();
}
