// The window's recording switch, in the state folder's history.ini beside the limits.
#include "HistoryRecording.h"

#include "HistoryFiles.h"
#include "ProfileFile.h"

namespace {

// The same history.ini that holds the limits.
std::string SwitchFile(const std::string& stateFolder) {
    return stateFolder + HistoryPathSeparator + "history.ini";
}

} // namespace

bool ReadHistoryRecording(const std::string& stateFolder) {
    // With no state folder nothing is read and recording stays on.
    if (stateFolder.empty())
        return true;
    const auto values = ReadProfileStrings({{"History", "Record"}}, SwitchFile(stateFolder));
    // Only the exact text "0" turns recording off; "1", "no" or " 0" leave it on.
    return !(values[0] && *values[0] == "0");
}

bool WriteHistoryRecording(const std::string& stateFolder, bool on) {
    // Without a folder there is nowhere to store the switch.
    if (stateFolder.empty())
        return false;
    return WriteProfileStrings({{"History", "Record", on ? "1" : "0"}}, SwitchFile(stateFolder));
}
