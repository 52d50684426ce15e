#pragma once
// The folder where Velbrask keeps what it remembers for this user between starts (the
// history of runs, among others): $XDG_STATE_HOME/velbrask on Linux (~/.local/state/velbrask
// when that is unset or not a full path), %LOCALAPPDATA%\Velbrask on Windows.
#include <string>

// The folder's full path, without a separator at its end; made on first use, readable by
// the user alone on Linux (0700, folders made on the way too). Empty when it cannot be
// found or made; `problem`, when given, then says why.
std::string UserStateFolder(std::string* problem = nullptr);

// The file `name` in that folder, with the platform's separator. The folder is made as
// above where it can be; where it cannot, the path is still given (a write there then
// fails, naming it). Empty only when no folder is known (no home folder, no
// LOCALAPPDATA); `problem`, when given, says why the folder is missing.
std::string UserStateFile(const std::string& name, std::string* problem = nullptr);
