#include "HelpBrowser.h"

#include "FileUrl.h"

#include <shellapi.h>
#include <shlwapi.h>

namespace {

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
    const std::string url = FileUrlFromPath(helpFile);
    const std::string browser = HtmlBrowserProgram();
    if (!browser.empty() &&
        Started(ShellExecuteA(owner, "open", browser.c_str(), url.c_str(), nullptr, SW_SHOWNORMAL)))
        return;
    ShellExecuteA(owner, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
