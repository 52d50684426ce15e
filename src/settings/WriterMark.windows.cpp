#include "WriterMark.h"

#include <windows.h>

namespace {

// The process's creation time (100 ns units since 1601), or 0 when it cannot be read.
unsigned long long CreationOf(HANDLE process) {
    FILETIME creation{}, exit{}, kernel{}, user{};
    if (!GetProcessTimes(process, &creation, &exit, &kernel, &user))
        return 0;
    return (static_cast<unsigned long long>(creation.dwHighDateTime) << 32) |
           creation.dwLowDateTime;
}

} // namespace

WriterMark ThisWriter() {
    WriterMark mark;
    mark.Process = GetCurrentProcessId();
    mark.Start = CreationOf(GetCurrentProcess());
    return mark;
}

bool IsWriterGone(const WriterMark& mark) {
    HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(mark.Process));
    if (process == nullptr)
        // No such process; one that may not be looked at (another user's) still counts.
        return GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool ended = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
    const unsigned long long start = CreationOf(process);
    CloseHandle(process);
    // The id may have been given to a newer process since.
    return ended || (start != 0 && mark.Start != 0 && start != mark.Start);
}
