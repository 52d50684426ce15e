// The console runner on Windows. The command line goes to CreateProcessA as it stands
// (the child splits its own line, the system finds the program), hidden, with only its
// three pipe ends inherited. The tool's ends are overlapped named pipes. Each output pipe
// has a reader thread of its own (PipeReaders), which can be woken from its wait when the
// run ends; one loop on the caller's thread feeds the input, hands the read chunks over
// in the order they were read, dispatches the window's messages and asks whether to stop. The child
// runs in a job object, so stopping ends it and everything it started.
#include "ConsoleRedirect.h"

#include "EnvironmentChanges.h"
#include "InputSource.windows.h"
#include "OutputHandOver.h"
#include "PipeReaders.windows.h"
#include "WinHandle.windows.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
#include <windows.h>

namespace {

constexpr DWORD kMessageInterval = 20;  // ms between two ProcessMessages calls
constexpr DWORD kPipeBuffer = 64 << 10; // the pipes' buffers, and one read or write
constexpr char kEndOfInput = 0x1A;
// Output read but not yet handed over, past which the readers wait: a flood read faster
// than the caller takes it costs no more memory than this (and one read per stream).
constexpr std::size_t kHeldBound = 4 << 20;

using Clock = std::chrono::steady_clock;

int Milliseconds(Clock::duration duration) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(duration).count());
}

// A pipe whose child end is inheritable and whose tool end is overlapped. Anonymous pipes
// cannot be overlapped, so each is a named pipe with a name of its own.
struct Pipe {
    WinHandle Ours;
    WinHandle Childs;
};

DWORD MakePipe(bool childReads, Pipe& pipe) {
    static LONG counter = 0;
    char name[96];
    std::snprintf(name, sizeof name, "\\\\.\\pipe\\velbrask-%lu-%ld-%llu", GetCurrentProcessId(),
                  InterlockedIncrement(&counter),
                  static_cast<unsigned long long>(GetTickCount64()));
    const DWORD direction = childReads ? PIPE_ACCESS_OUTBOUND : PIPE_ACCESS_INBOUND;
    pipe.Ours.Reset(
        CreateNamedPipeA(name, direction | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                         PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, kPipeBuffer,
                         kPipeBuffer, 0, nullptr));
    if (!pipe.Ours.IsOpen())
        return GetLastError();
    // The child's end has the rights of an anonymous pipe's end: programs that set or ask
    // the pipe's state on their standard handles need the attribute rights too.
    const DWORD access =
        childReads ? GENERIC_READ | FILE_WRITE_ATTRIBUTES : GENERIC_WRITE | FILE_READ_ATTRIBUTES;
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    pipe.Childs.Reset(
        CreateFileA(name, access, 0, &inheritable, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return pipe.Childs.IsOpen() ? 0 : GetLastError();
}

// One overlapped operation on the tool's end of a pipe. Whatever is pending is cancelled
// and waited for before the buffer goes away, on every way out.
class PipeIo {
  public:
    explicit PipeIo(Pipe& pipe)
        : pipe_(pipe.Ours), event_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
        overlapped_.hEvent = event_.Get();
    }
    ~PipeIo() { Close(); }
    PipeIo(const PipeIo&) = delete;
    PipeIo& operator=(const PipeIo&) = delete;

    bool Open() const { return pipe_.IsOpen(); }
    bool Pending() const { return pending_; }
    HANDLE Event() const { return event_.Get(); }

    // Starts a read into `buffer` or a write from it. False when the pipe has ended.
    bool StartRead(char* buffer, DWORD size) {
        return Started(ReadFile(pipe_.Get(), buffer, size, nullptr, Reset()));
    }
    bool StartWrite(const char* buffer, DWORD size) {
        return Started(WriteFile(pipe_.Get(), buffer, size, nullptr, Reset()));
    }

    // Once the event is set: the bytes moved, or -1 when the pipe has ended.
    long Finish() {
        pending_ = false;
        DWORD moved = 0;
        if (!GetOverlappedResult(pipe_.Get(), &overlapped_, &moved, FALSE))
            return -1;
        return static_cast<long>(moved);
    }

    void Close() {
        if (pending_) {
            // The system must be done with the buffer before anyone frees it.
            CancelIoEx(pipe_.Get(), &overlapped_);
            DWORD ignored = 0;
            GetOverlappedResult(pipe_.Get(), &overlapped_, &ignored, TRUE);
            pending_ = false;
        }
        pipe_.Reset();
    }

  private:
    OVERLAPPED* Reset() {
        overlapped_ = OVERLAPPED{};
        overlapped_.hEvent = event_.Get();
        return &overlapped_;
    }
    bool Started(BOOL result) {
        // A finished call has set the event too: it is taken up like a pending one.
        if (result || GetLastError() == ERROR_IO_PENDING) {
            pending_ = true;
            return true;
        }
        return false;
    }

    WinHandle& pipe_;
    WinHandle event_;
    OVERLAPPED overlapped_{};
    bool pending_ = false;
};

// Feeds the child's standard input: the text, or what the input source brings, then one
// 0x1A, and closes the pipe after it so that a child reading on to its end ends.
class InputFeeder {
  public:
    InputFeeder(Pipe& pipe, const std::string& text, InputSource* source)
        : io_(pipe), text_(text), source_(source) {
        if (!source_)
            WriteText();
        else
            source_->Ask();
    }

    bool Open() const { return io_.Open(); }
    // What the loop waits for: the running write, or the source's next piece.
    HANDLE Event() const { return io_.Pending() || !source_ ? io_.Event() : source_->Event(); }

    void Serve() {
        if (io_.Pending()) {
            if (WaitForSingleObject(io_.Event(), 0) != WAIT_OBJECT_0)
                return;
            const long written = io_.Finish();
            if (written < 0) {
                Stop(); // the child no longer takes input: nothing is reported
                return;
            }
            offset_ += static_cast<std::size_t>(written);
            if (offset_ < piece_.size()) {
                WriteRest();
                return;
            }
            if (endWritten_) {
                Stop();
                return;
            }
            if (!source_) {
                WriteText();
                return;
            }
            source_->Ask();
        }
        if (source_ && WaitForSingleObject(source_->Event(), 0) == WAIT_OBJECT_0) {
            bool ended = false;
            std::string piece;
            if (source_->Take(piece, ended)) {
                if (ended)
                    piece += kEndOfInput;
                endWritten_ = ended;
                Write(std::move(piece));
            }
        }
    }

    void Stop() {
        io_.Close();
        if (source_)
            source_->Stop();
    }

  private:
    // The whole text and its end mark, in pieces as large as the pipe takes.
    void WriteText() {
        std::string piece(text_.substr(textOffset_, kPipeBuffer));
        textOffset_ += piece.size();
        if (textOffset_ >= text_.size()) {
            piece += kEndOfInput;
            endWritten_ = true;
        }
        Write(std::move(piece));
    }
    void Write(std::string piece) {
        piece_ = std::move(piece);
        offset_ = 0;
        WriteRest();
    }
    void WriteRest() {
        if (!io_.StartWrite(piece_.data() + offset_, static_cast<DWORD>(piece_.size() - offset_)))
            Stop();
    }

    PipeIo io_;
    const std::string& text_;
    InputSource* source_;
    std::size_t textOffset_ = 0;
    std::string piece_;
    std::size_t offset_ = 0;
    bool endWritten_ = false;
};

// The started child in its job. Should the run be abandoned by an exception (from a
// hook, or memory running out), the job is ended rather than left running unread.
class ChildJob {
  public:
    ChildJob(WinHandle job, HANDLE process) : job_(std::move(job)), process_(process) {}
    ~ChildJob() {
        if (!Ended())
            TerminateJobObject(job_.Get(), 1);
    }
    ChildJob(const ChildJob&) = delete;
    ChildJob& operator=(const ChildJob&) = delete;

    HANDLE Process() const { return process_.Get(); }
    bool Ended() {
        if (!ended_ && WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0) {
            ended_ = true;
            endTime_ = Clock::now();
            DWORD code = 0;
            GetExitCodeProcess(process_.Get(), &code);
            exitCode_ = static_cast<int>(code);
        }
        return ended_;
    }
    Clock::time_point EndTime() const { return endTime_; }
    int ExitCode() const { return exitCode_; }
    // Ends the program and every process it started; `exitCode` becomes its exit code.
    void Terminate(int exitCode) { TerminateJobObject(job_.Get(), static_cast<UINT>(exitCode)); }

  private:
    WinHandle job_;
    WinHandle process_;
    bool ended_ = false;
    Clock::time_point endTime_;
    int exitCode_ = 0;
};

// The start-up record with the child's three pipe ends as its standard handles and as
// the only handles it inherits.
class StartupRecord {
  public:
    StartupRecord(HANDLE input, HANDLE output, HANDLE error) : handles_{input, output, error} {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        attributes_.resize(size);
        info_.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes_.data());
        listed_ =
            InitializeProcThreadAttributeList(info_.lpAttributeList, 1, 0, &size) &&
            UpdateProcThreadAttribute(info_.lpAttributeList, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                      handles_, sizeof handles_, nullptr, nullptr);
        info_.StartupInfo.cb = sizeof info_;
        info_.StartupInfo.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
        info_.StartupInfo.wShowWindow = SW_HIDE;
        info_.StartupInfo.hStdInput = input;
        info_.StartupInfo.hStdOutput = output;
        info_.StartupInfo.hStdError = error;
    }
    ~StartupRecord() {
        if (listed_)
            DeleteProcThreadAttributeList(info_.lpAttributeList);
    }
    StartupRecord(const StartupRecord&) = delete;
    StartupRecord& operator=(const StartupRecord&) = delete;

    STARTUPINFOA* Info() { return &info_.StartupInfo; }
    DWORD Flags() const { return listed_ ? EXTENDED_STARTUPINFO_PRESENT : 0; }

  private:
    HANDLE handles_[3];
    std::vector<char> attributes_;
    STARTUPINFOEXA info_{};
    bool listed_ = false;
};

// The block is sorted by name without regard to case, as Windows keeps its own: the
// drive entries ("=C:=C:\\work") first.
std::vector<std::string> SortedAsWindowsExpects(std::vector<std::string> entries) {
    const auto name = [](const std::string& entry) {
        std::string upper = entry.substr(0, entry.find('=', 1));
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return upper;
    };
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const std::string& a, const std::string& b) { return name(a) < name(b); });
    return entries;
}

// The tool's environment changed as `changes` say, as the block CreateProcessA takes
// (each "NAME=VALUE" ended by a zero, one more zero at the end); empty for no change.
std::vector<char> EnvironmentBlock(const std::vector<EnvironmentChange>& changes) {
    std::vector<char> block;
    if (changes.empty())
        return block;
    std::vector<std::string> entries;
    if (char* strings = GetEnvironmentStringsA()) {
        for (const char* entry = strings; *entry != '\0'; entry += std::strlen(entry) + 1)
            entries.emplace_back(entry);
        FreeEnvironmentStringsA(strings);
    }
    for (const std::string& entry :
         SortedAsWindowsExpects(WithEnvironmentChanges(entries, changes, true))) {
        block.insert(block.end(), entry.begin(), entry.end());
        block.push_back('\0');
    }
    block.push_back('\0');
    if (block.size() == 1)
        block.push_back('\0'); // an empty block still needs its two zeros
    return block;
}

// Starts the command line suspended, puts it in a new job and lets it run. Throws
// EOSError with the system's code when it cannot be started.
ChildJob StartChild(const std::string& commandLine, Pipe& input, Pipe& output, Pipe& error,
                    const std::vector<EnvironmentChange>& changes) {
    std::vector<char> environment = EnvironmentBlock(changes);
    StartupRecord startup(input.Childs.Get(), output.Childs.Get(), error.Childs.Get());
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    PROCESS_INFORMATION started{};
    const DWORD flags =
        CREATE_NO_WINDOW | NORMAL_PRIORITY_CLASS | CREATE_SUSPENDED | startup.Flags();
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, flags,
                        environment.empty() ? nullptr : environment.data(), nullptr, startup.Info(),
                        &started))
        throw EOSError(static_cast<int>(GetLastError()));
    WinHandle thread(started.hThread);
    WinHandle process(started.hProcess);
    WinHandle job(CreateJobObjectA(nullptr, nullptr));
    if (!job.IsOpen() || !AssignProcessToJobObject(job.Get(), process.Get())) {
        const DWORD code = GetLastError();
        TerminateProcess(process.Get(), 1);
        WaitForSingleObject(process.Get(), INFINITE);
        throw EOSError(static_cast<int>(code));
    }
    ResumeThread(thread.Get());
    return ChildJob(std::move(job), process.Release());
}

} // namespace

bool RunRedirected(const std::string& commandLine, const std::string& inputText,
                   std::string& outputText, std::string& errorText, const RunHooks& hooks,
                   RunResult* result) {
    outputText.clear();
    errorText.clear();
    Pipe outputPipe, inputPipe, errorPipe;
    for (DWORD made :
         {MakePipe(false, outputPipe), MakePipe(true, inputPipe), MakePipe(false, errorPipe)}) {
        if (made != 0)
            throw EOSError(static_cast<int>(made));
    }
    std::unique_ptr<InputSource> source;
    if (hooks.InputDescriptor != -1)
        source = InputSource::ForDescriptor(hooks.InputDescriptor);

    // Declared after the pipes: the readers are stopped and joined before the pipes
    // close, on every way out.
    PipeReaders readers(kHeldBound);
    const Clock::time_point start = Clock::now();
    ChildJob child = StartChild(commandLine, inputPipe, outputPipe, errorPipe, hooks.Environment);
    // From here on only the child holds its ends: each output pipe ends when the child,
    // and whatever inherited the end from it, has closed it.
    inputPipe.Childs.Reset();
    outputPipe.Childs.Reset();
    errorPipe.Childs.Reset();

    InputFeeder input(inputPipe, inputText, source.get());
    std::string texts[2];
    readers.Begin(outputPipe.Ours.Get(), errorPipe.Ours.Get());
    OutputHandOver handOver(hooks, readers.Queue(),
                            [&texts](OutputStream from, const char* data, std::size_t size) {
                                texts[static_cast<int>(from)].append(data, size);
                            });
    bool stopped = false;
    int stopValue = 0;
    bool quiet = false;

    while (!(readers.Queue().BothEnded() || quiet) || !child.Ended()) {
        std::vector<HANDLE> watched;
        if (input.Open())
            watched.push_back(input.Event());
        watched.push_back(readers.WakeEvent());
        if (!child.Ended())
            watched.push_back(child.Process());
        const bool timed = hooks.ProcessMessages || hooks.StopRequested || child.Ended();
        WaitForMultipleObjects(static_cast<DWORD>(watched.size()), watched.data(), FALSE,
                               timed ? kMessageInterval : INFINITE);

        if (input.Open())
            input.Serve();
        handOver.HandOverQueued();

        if (child.Ended()) {
            input.Stop();
            // A process the program left behind may hold the outputs open for ever.
            const Clock::time_point since = std::max(readers.Queue().LastRead(), child.EndTime());
            quiet = Milliseconds(Clock::now() - since) >= kQuietMilliseconds;
        } else if (hooks.StopRequested && !stopped) {
            stopValue = hooks.StopRequested();
            if (stopValue != 0) {
                // The program gets no polite request it could answer here: it has no
                // console of its own to receive one. Its job ends at once.
                stopped = true;
                child.Terminate(128 + stopValue);
            }
        }
        if (hooks.ProcessMessages)
            hooks.ProcessMessages();
    }

    readers.Finish();
    handOver.HandOverQueued();
    outputText = std::move(texts[0]);
    errorText = std::move(texts[1]);
    if (result) {
        result->ExitStatus = child.ExitCode();
        result->Signal = stopped ? stopValue : 0;
        result->Stopped = stopped;
        result->Seconds = std::chrono::duration<double>(child.EndTime() - start).count();
        result->MostBytesHeld = readers.Queue().MostHeld();
    }
    return true;
}
