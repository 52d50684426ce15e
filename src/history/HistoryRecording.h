#pragma once
// Whether the window records its runs into the history: the user's switch, kept next to
// the limits in <state folder>/history.ini as [History] Record=1 or 0. On when the file,
// the key or its value is missing or unusable: the history is what users expect.
#include <string>

bool ReadHistoryRecording(const std::string& stateFolder);
// Stores the switch with one replacement of the file, keeping its other keys. False when
// the file cannot be written; it is then as it was.
bool WriteHistoryRecording(const std::string& stateFolder, bool on);
