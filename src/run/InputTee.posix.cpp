#include "InputTee.h"
#include "Translate.h"
#include "WholeReadWrite.posix.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

struct InputTee::Shared {
    std::mutex Lock;
    Sink Record; // empty once finished
    int Source = -1;
    int PipeRead = -1;
    int PipeWrite = -1;
};

namespace {

void Copy(const std::shared_ptr<InputTee::Shared>& shared) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(shared->Source, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN) {
            // A non-blocking input (the caller's choice) is waited for.
            ::usleep(1000);
            continue;
        }
        if (got <= 0)
            break;
        // Recorded before the job can see it: a job that reads its input to the end
        // cannot end before all of it is recorded.
        {
            std::lock_guard<std::mutex> guard(shared->Lock);
            if (shared->Record)
                shared->Record(buffer, std::size_t(got));
        }
        // The job's pipe refuses more once the job has ended and its reader is closed.
        if (!WriteAll(shared->PipeWrite, buffer, std::size_t(got)))
            break;
    }
    // The end of the input reaches the job.
    ::close(shared->PipeWrite);
}

} // namespace

InputTee::InputTee(int source, Sink record) : shared_(std::make_shared<Shared>()) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error(VT_("ジョブの入力を渡すパイプを作れません"));
    shared_->Source = source;
    shared_->PipeRead = ends[0];
    shared_->PipeWrite = ends[1];
    shared_->Record = std::move(record);
    // Signals stay with the main thread, which acts on them; a write to the pipe after the
    // job has gone fails with EPIPE here instead.
    sigset_t all, old;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old);
    try {
        std::thread(Copy, shared_).detach();
    } catch (...) {
        ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
        ::close(ends[0]);
        ::close(ends[1]);
        throw std::runtime_error(VT_("ジョブの入力の複写を始められません"));
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

InputTee::~InputTee() {
    Finish();
}

int InputTee::JobInput() const {
    return shared_->PipeRead;
}

void InputTee::Finish() {
    std::lock_guard<std::mutex> guard(shared_->Lock);
    shared_->Record = nullptr;
    if (shared_->PipeRead >= 0)
        ::close(shared_->PipeRead);
    shared_->PipeRead = -1;
}
