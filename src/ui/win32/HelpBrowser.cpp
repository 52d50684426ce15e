#include "HelpBrowser.h"

#include "FileUrl.h"

#include <shellapi.h>
#include <shlwapi.h>

namespace {

std::string Utf8FromAnsi(const std::string& text) {
    if (text.empty())
        return {};
    const int wideLength =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        wideLength);
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

// The program that opens HTML files; empty when none is registered.
std::string HtmlBrowserProgram() {
    char program[MAX_PATH * 2] = {};
    DWORD size = sizeof program;
    if (AssocQueryStringA(ASSOCF_NONE, ASSOCSTR_EXECUTABLE, ".html", "open", program, &size) !=
        S_OK)
        return {};
    return program;
}

bool Started(HINSTANCE result) {
    // ShellExecute's success is a value above 32.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

} // namespace

void OpenHelpInBrowser(HWND owner, const std::string& helpFile) {
    // The ".hlp" name is the system's help format to the shell: the file goes to the
    // HTML browser as a URL, not by its own association.
    const std::string url = FileUrlFromUtf8Path(Utf8FromAnsi(helpFile));
    const std::string browser = HtmlBrowserProgram();
    if (!browser.empty() &&
        Started(ShellExecuteA(owner, "open", browser.c_str(), url.c_str(), nullptr, SW_SHOWNORMAL)))
        return;
    ShellExecuteA(owner, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
