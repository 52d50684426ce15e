#include "InputTee.h"

#include "Translate.h"

#include <fcntl.h>
#include <io.h>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <windows.h>

struct InputTee::Shared {
    std::mutex Lock;
    Sink Record; // empty once finished
    int Source = -1;
    int PipeRead = -1;
    int PipeWrite = -1;
};

namespace {

bool WriteWhole(int fd, const char* data, unsigned size) {
    while (size > 0) {
        const int written = _write(fd, data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= unsigned(written);
    }
    return true;
}

void Copy(const std::shared_ptr<InputTee::Shared>& shared) {
    // Read through the system's handle: the C runtime's text mode would change CR LF and
    // end the input at 0x1A.
    const HANDLE source = reinterpret_cast<HANDLE>(_get_osfhandle(shared->Source));
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(source, buffer, sizeof buffer, &got, nullptr) || got == 0)
            break;
        // Recorded before the job can see it: a job that reads its input to the end
        // cannot end before all of it is recorded.
        {
            std::lock_guard<std::mutex> guard(shared->Lock);
            if (shared->Record)
                shared->Record(buffer, std::size_t(got));
        }
        // The job's pipe refuses more once the job has ended and its reader is closed.
        if (!WriteWhole(shared->PipeWrite, buffer, unsigned(got)))
            break;
    }
    _close(shared->PipeWrite); // the end of the input reaches the job
}

} // namespace

InputTee::InputTee(int source, Sink record) : shared_(std::make_shared<Shared>()) {
    int ends[2];
    if (_pipe(ends, 65536, _O_BINARY | _O_NOINHERIT) != 0)
        throw std::runtime_error(VT_("ジョブの入力を渡すパイプを作れません"));
    shared_->Source = source;
    shared_->PipeRead = ends[0];
    shared_->PipeWrite = ends[1];
    shared_->Record = std::move(record);
    try {
        std::thread(Copy, shared_).detach();
    } catch (...) {
        _close(ends[0]);
        _close(ends[1]);
        throw std::runtime_error(VT_("ジョブの入力の複写を始められません"));
    }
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
        _close(shared_->PipeRead);
    shared_->PipeRead = -1;
}
