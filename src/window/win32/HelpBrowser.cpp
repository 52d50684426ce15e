/*
 * Shows the HTML help through a HelpShell, so the system calls can be swapped out. First the
 * program associated with ".html" is started on the guide's file: URL. Failing that, the guide is
 * copied under an ".html" name into the temporary folder and opened with the shell's "open".
 * SystemHelpShell makes the real calls: the association query, ShellExecute, GetTempPath and
 * CopyFile.
 */
#include "HelpBrowser.h"

#include "FileUrl.h"
#include "PathChars.h"
#include "Translate.h"

#include <shellapi.h>
#include <shlwapi.h>

namespace {

// For example, ShellExecute returns ERROR_FILE_NOT_FOUND (2) for a missing program, which counts
// as not started.
bool Started(HINSTANCE result) {
    // ShellExecute's success is a value above 32.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

} // namespace

std::string HtmlCopyOfHelp(const std::string& helpFile, const std::string& temporaryFolder) {
    // Keeps the name after its folder and drops its last extension; a name that is only ".hlp"
    // keeps its dot. "C:\app\prog.hlp" with "C:\Temp\" gives "C:\Temp\prog.html".
    std::string name = helpFile.substr(pathchars::FolderPartEnd(helpFile, PathStyle::Windows));
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return temporaryFolder + name + ".html";
}

HelpShown ShowHelpFile(const std::string& helpFile, HelpShell& shell) {
    // The browser gets the guide as a URL, which it reads as HTML whatever its name.
    const std::string browser = shell.AssociatedProgram(".html");
    if (!browser.empty() && shell.StartProgram(browser, FileUrlFromPath(helpFile)))
        return HelpShown::InBrowser;
    // Whatever the shell opens HTML files with, it finds by the ".html" name.
    const std::string folder = shell.TemporaryFolder();
    if (folder.empty())
        return HelpShown::NotShown;
    const std::string copy = HtmlCopyOfHelp(helpFile, folder);
    // CopyOver writes over an earlier copy, so the shell never opens an old guide left from
    // before.
    if (shell.CopyOver(helpFile, copy) && shell.ShellOpen(copy))
        return HelpShown::AsHtmlCopy;
    return HelpShown::NotShown;
}

std::string HelpNotShownMessage(const std::string& helpFile) {
    return std::string(VT_("ヘルプを表示できません。")) + "\r\n" +
           VT_("ヘルプは HTML のファイルです。ブラウザで開いてください:") + "\r\n" + helpFile;
}

std::string SystemHelpShell::AssociatedProgram(const std::string& extension) {
    char program[MAX_PATH * 2] = {};
    DWORD size = sizeof program;
    if (AssocQueryStringA(ASSOCF_NONE, ASSOCSTR_EXECUTABLE, extension.c_str(), "open", program,
                          &size) != S_OK)
        return {};
    return program;
}

bool SystemHelpShell::StartProgram(const std::string& program, const std::string& argument) {
    return Started(
        ShellExecuteA(owner_, "open", program.c_str(), argument.c_str(), nullptr, SW_SHOWNORMAL));
}

bool SystemHelpShell::ShellOpen(const std::string& file) {
    return Started(ShellExecuteA(owner_, "open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
}

std::string SystemHelpShell::TemporaryFolder() {
    char folder[MAX_PATH + 1] = {};
    // The length excludes the NUL. When the buffer is too small the call returns the size it
    // needs, which the second test rejects.
    const DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder)
        return {};
    return std::string(folder, length);
}

bool SystemHelpShell::CopyOver(const std::string& from, const std::string& to) {
    return CopyFileA(from.c_str(), to.c_str(), FALSE) != FALSE;
}
