// Start-up rules on Windows: backslash-separated names in the ANSI code page, where a
// double-byte character's trail byte 0x5C is no separator unless a rule says "by byte".
#include "Startup.h"

#include "PathRules.h"
#include "Translate.h"

#include <cstddef>
#include <windows.h>

namespace {

bool IsLeadByte(char c) {
    return IsDBCSLeadByte(static_cast<BYTE>(c)) != 0;
}

// Position just after the last separator among `separators`, found by character; 0 when
// there is none.
std::size_t AfterLastSeparator(const std::string& path, const char* separators) {
    std::size_t end = 0;
    for (std::size_t pos = 0; pos < path.size(); ++pos) {
        if (IsLeadByte(path[pos]) && pos + 1 < path.size()) {
            ++pos;
            continue;
        }
        for (const char* s = separators; *s != '\0'; ++s) {
            if (path[pos] == *s)
                end = pos + 1;
        }
    }
    return end;
}

} // namespace

std::string SettingsPathForArgument(const std::string& argument, const std::string& programFolder,
                                    const std::string& /*startFolder*/) {
    // Windows keeps the rule as it stands: a bare name is the program folder's.
    // By byte: a trail byte 0x5C counts as a backslash here.
    if (argument.find('\\') != std::string::npos)
        return argument;
    return programFolder + argument;
}

std::string ProgramFilePath() {
    // The function cuts the name short without saying so other than by filling the
    // buffer, so grow until it fits.
    std::string buffer(MAX_PATH, '\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string ProgramFileFolder() {
    const std::string path = ProgramFilePath();
    return path.substr(0, AfterLastSeparator(path, "\\"));
}

std::string CurrentFolderPath() {
    std::string folder = CurrentDirectory();
    // By character: a folder ending in ソ (trail byte 0x5C) still needs its separator
    // before relative names are joined to it.
    if (!folder.empty() && AfterLastSeparator(folder, "\\") != folder.size())
        folder += '\\';
    return folder;
}

bool ProgramFolderWritable() {
    // A Windows program keeps its files in a folder of its own (the zip is unpacked where
    // the user can write), as the settings-file proposal below assumes too.
    return true;
}

std::string ChangeFileExtension(const std::string& path, const std::string& extension) {
    const std::size_t nameStart = AfterLastSeparator(path, "\\/:");
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < nameStart)
        return path + extension;
    return path.substr(0, dot) + extension;
}

std::string ApplicationTitle(const std::string& programPath) {
    std::string title = programPath.substr(AfterLastSeparator(programPath, "\\/:"));
    const std::size_t dot = title.find('.');
    if (dot != std::string::npos)
        title.resize(dot);
    if (title.empty())
        return title;
    // The first character stays as it is; the rest are lowered, by character, so that a
    // trail byte in the range of A-Z is left alone.
    std::size_t pos = IsLeadByte(title[0]) && title.size() > 1 ? 2 : 1;
    while (pos < title.size()) {
        if (IsLeadByte(title[pos]) && pos + 1 < title.size()) {
            pos += 2;
            continue;
        }
        if (title[pos] >= 'A' && title[pos] <= 'Z')
            title[pos] = static_cast<char>(title[pos] - 'A' + 'a');
        ++pos;
    }
    return title;
}

std::vector<std::string> HelpFileCandidates(const std::string& programPath) {
    // Windows programs keep their help beside them; there is no shared folder for it.
    if (CurrentLanguage() == UiLanguage::Japanese)
        return {ChangeFileExtension(programPath, ".hlp")};
    // The English guide, and the Japanese one should it be missing.
    return {ChangeFileExtension(programPath, ".en.hlp"), ChangeFileExtension(programPath, ".hlp")};
}

std::string FindHelpFile(const std::string& programPath) {
    return HelpFileCandidates(programPath).front();
}

std::string SettingsFileProposal(const std::string& programPath, bool programFolderWritable,
                                 const std::string& configHome, const std::string& home) {
    const std::string beside = ChangeFileExtension(programPath, ".ini");
    const bool absoluteConfigHome = configHome.size() > 2 && configHome[1] == ':';
    if (programFolderWritable || (!absoluteConfigHome && home.empty()))
        return beside;
    std::string folder = absoluteConfigHome ? configHome : home;
    if (folder.back() != '\\')
        folder += '\\';
    return folder + "Velbrask\\" + beside.substr(AfterLastSeparator(beside, "\\/:"));
}

std::string ProposedSettingsFile() {
    // Beside the program: the settings file a Windows program proposes is its own name with
    // ".ini".
    return ChangeFileExtension(ProgramFilePath(), ".ini");
}
