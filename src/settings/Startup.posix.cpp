/*
 * Works out, on POSIX, where the running program is and what it uses at start-up: its folder,
 * title, help file, and the settings file to propose. Most paths start from ProgramFilePath, read
 * from /proc/self/exe, and folder results end in '/' so a name can be appended directly.
 * ProposedSettingsFile calls ProgramFilePath and ProgramFolderWritable, passes their results with
 * XDG_CONFIG_HOME and HOME to SettingsFileProposal, and creates the proposed folder only when it
 * is outside the program's own. FindHelpFile tries HelpFileCandidates in order.
 */
#include "Startup.h"

#include "PathRules.h"
#include "Translate.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

std::string SettingsPathForArgument(const std::string& argument, const std::string& programFolder,
                                    const std::string& startFolder) {
    if (argument.find('/') != std::string::npos)
        return argument;
    // A bare name is tried in the start folder first, e.g. "job.ini" with startFolder "/home/u/"
    // gives "/home/u/job.ini" when that exists and is not a folder; otherwise it falls back to
    // programFolder + "job.ini".
    struct stat info {};
    const std::string here = startFolder + argument;
    // An empty startFolder skips the lookup, since "" + argument would be a name relative to the
    // current directory.
    if (!startFolder.empty() && ::stat(here.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
        return here;
    return programFolder + argument;
}

std::string ProgramFilePath() {
    // readlink does not say whether it cut the name short, so grow until it fits.
    std::string buffer(256, '\0');
    for (;;) {
        // readlink writes no terminating NUL, and a length equal to the buffer size may mean the
        // name was cut, so the buffer doubles (256, 512, ...) until the length comes out smaller.
        ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string ProgramFileFolder() {
    std::string path = ProgramFilePath();
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string CurrentFolderPath() {
    std::string folder = CurrentDirectory();
    // The separator is added so relative names can be joined to the result; "/" stays "/".
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

bool ProgramFolderWritable() {
    const std::string folder = ProgramFileFolder();
    // An empty folder (the program's path could not be read) counts as not writable.
    return !folder.empty() && ::access(folder.c_str(), W_OK) == 0;
}

std::string ChangeFileExtension(const std::string& path, const std::string& extension) {
    std::size_t nameStart = path.rfind('/');
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    std::size_t dot = path.rfind('.');
    // A dot before the file name's start belongs to a folder: "/a.b/prog" becomes "/a.b/prog.ini",
    // not "/a.ini".
    if (dot == std::string::npos || dot < nameStart)
        return path + extension;
    return path.substr(0, dot) + extension;
}

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Bytes in a UTF-8 character starting with `lead` (1 for a stray continuation byte).
std::size_t Utf8CharLength(unsigned char lead) {
    // Bytes 0xF8-0xFF and continuation bytes 0x80-0xBF count as one byte; 0xC0-0xDF start two.
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

std::string ApplicationTitle(const std::string& programPath) {
    std::size_t slash = programPath.rfind('/');
    std::string title = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
    std::size_t dot = title.find('.');
    if (dot != std::string::npos)
        title.resize(dot);
    if (title.empty())
        return title;
    // The first character stays as it is, however many bytes it takes; the rest are
    // lowered. Only ASCII letters change, so no multibyte character is split.
    std::size_t first = Utf8CharLength(static_cast<unsigned char>(title[0]));
    // "/usr/bin/VelBrask.x86" gives "VelBrask", then "Velbrask".
    for (std::size_t i = first; i < title.size(); ++i)
        title[i] = LowerAscii(title[i]);
    return title;
}

namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsReadableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), R_OK) == 0;
}

// Makes each missing folder of `path` (which ends in '/'); failures are left to the
// dialog and the write that follow.
void MakeFolders(const std::string& path) {
    // The search starts at 1 so the leading "/" is not made as an empty name; for
    // "/home/u/.config/velbrask/" each of "/home", "/home/u", ... is tried in turn, and existing
    // folders simply fail.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : std::string();
}

} // namespace

std::vector<std::string> HelpFileCandidates(const std::string& programPath) {
    const std::vector<std::string> japanese = {ChangeFileExtension(programPath, ".hlp"),
                                               FolderOf(programPath) +
                                                   "../share/velbrask/velbrask.hlp"};
    if (CurrentLanguage() == UiLanguage::Japanese)
        return japanese;
    // The English guide, and the Japanese one should it be missing.
    std::vector<std::string> english = {ChangeFileExtension(programPath, ".en.hlp"),
                                        FolderOf(programPath) +
                                            "../share/velbrask/velbrask.en.hlp"};
    // Outside Japanese the order is: .en.hlp beside the program, the shared .en.hlp, then the two
    // Japanese files.
    english.insert(english.end(), japanese.begin(), japanese.end());
    return english;
}

std::string FindHelpFile(const std::string& programPath) {
    const std::vector<std::string> candidates = HelpFileCandidates(programPath);
    for (const std::string& candidate : candidates) {
        if (IsReadableFile(candidate))
            return candidate;
    }
    // The candidate list always has two or four entries, so front exists.
    return candidates.front();
}

std::string SettingsFileProposal(const std::string& programPath, bool programFolderWritable,
                                 const std::string& configHome, const std::string& home) {
    const std::string beside = ChangeFileExtension(programPath, ".ini");
    // A relative XDG_CONFIG_HOME is treated as unset, as the XDG base directory rules require.
    const bool absoluteConfigHome = !configHome.empty() && configHome.front() == '/';
    // Without any folder of the user's to go to, the program's own stays proposed.
    if (programFolderWritable || (!absoluteConfigHome && home.empty()))
        return beside;
    std::string folder = absoluteConfigHome ? configHome : home + "/.config";
    // The folder is not empty here: either configHome is absolute, or home is non-empty and
    // "/.config" was appended. With HOME=/home/u and program /opt/bin/velbrask the result is
    // "/home/u/.config/velbrask/velbrask.ini".
    if (folder.back() != '/')
        folder += '/';
    return folder + "velbrask/" + FileNameOf(beside);
}

std::string ProposedSettingsFile() {
    const std::string program = ProgramFilePath();
    const bool writable = ProgramFolderWritable();
    const std::string proposal = SettingsFileProposal(
        program, writable, Environment("XDG_CONFIG_HOME"), Environment("HOME"));
    // When the folder is writable the proposal is beside the program, whose folder already exists.
    if (!writable)
        MakeFolders(FolderOf(proposal));
    return proposal;
}
