#pragma once
// The console runner: starts a command line with its standard input, output and error
// on pipes, feeds it the input text and a closing 0x1A, and collects both outputs.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

// A program could not be started. Carries the error number (errno); the message is
// "システムエラー。コード：%d.\r\n%s", or "OS 機能呼び出しの失敗" for 0.
class EOSError : public std::runtime_error {
public:
    explicit EOSError(int errorCode);
    int ErrorCode;
};

// The message EOSError carries for an error number.
std::string OSErrorMessage(int errorCode);

// Receives a stream's bytes as they arrive, instead of collecting them in a text.
using OutputSink = std::function<void(const char* data, std::size_t size)>;

struct RunHooks {
    // Dispatches the window's pending events. Called at least every 20 ms while the
    // child lives, and whenever output has been read. May run RunRedirected again.
    std::function<void()> ProcessMessages;
    // When set, standard output (standard error) goes here and its text stays empty.
    OutputSink OnOutput;
    OutputSink OnError;
};

struct RunResult {
    // The child's exit code; 128 + the signal number for a child ended by a signal.
    int ExitStatus = 0;
};

// Runs `commandLine` in the current directory with the caller's environment. Returns
// true once the child has ended and both outputs reached their end. `outputText` and
// `errorText` are emptied first. Throws EOSError when the program cannot be started.
bool RunRedirected(const std::string& commandLine, const std::string& inputText,
                   std::string& outputText, std::string& errorText, const RunHooks& hooks = {},
                   RunResult* result = nullptr);
