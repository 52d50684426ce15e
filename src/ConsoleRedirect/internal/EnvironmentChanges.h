#pragma once
// A program's environment as "NAME=VALUE" entries, changed as RunHooks::Environment asks.
#include "ConsoleRedirect.h"

#include <string>
#include <vector>

// `entries` with each change applied in order: every entry of the change's name goes,
// and a change that sets a value adds "NAME=VALUE" at the end. `ignoreCase` compares names
// without regard to ASCII case (as Windows does). Entries without "=" (and Windows' own
// "=C:=C:\..." entries, whose name starts with "=") are kept as they are.
std::vector<std::string> WithEnvironmentChanges(std::vector<std::string> entries,
                                                const std::vector<EnvironmentChange>& changes,
                                                bool ignoreCase);
