/*
 * Takes the first word of the command line and lets FindProgram search for it. Reports either the
 * system's text for the error number it returns, or the file it found, made absolute and
 * normalized.
 */
#include "ProgramLookup.h"

#include "FindProgram.posix.h"
#include "ProgramStart.h"
#include "Translate.h"

#include <cstring>
#include <filesystem>

std::string ProgramFileText(const std::string& commandLine) {
    const std::string name = SplitCommandLine(commandLine).front();
    std::string path;
    if (const int error = FindProgram(name, path))
        return Substitute(VT_("'%1' のプログラムファイルがありません: %2"),
                          {name, std::strerror(error)});
    // If absolute fails, the path is shown as FindProgram gave it.
    std::error_code failed;
    const std::filesystem::path full = std::filesystem::absolute(path, failed);
    return Substitute(VT_("実行するファイル: %1"),
                      {failed ? path : full.lexically_normal().string()});
}
