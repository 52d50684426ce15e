#include "ProgramLookup.h"

#include "ProgramStart.h"
#include "Translate.h"

#include <windows.h>

std::string ProgramFileText(const std::string& commandLine) {
    const std::string name = SplitCommandLine(commandLine).front();
    // The program's own folder, the current folder, the system's folders and PATH, with
    // ".exe" added to a name without an extension: the order a process start searches.
    char found[MAX_PATH] = {};
    const DWORD length = SearchPathA(nullptr, name.c_str(), ".exe", MAX_PATH, found, nullptr);
    if (length == 0 || length >= MAX_PATH)
        return Substitute(VT_("'%1' のプログラムファイルがありません"), {name});
    return Substitute(VT_("実行するファイル: %1"), {std::string(found, length)});
}
