/*
 * Applies environment changes to a copy of "NAME=VALUE" entries, in order: each change drops every
 * entry with its name and, unless it is a removal, appends NAME=VALUE at the end, with the name
 * compared with or without regard to ASCII case.
 */
#include "EnvironmentChanges.h"

#include <algorithm>

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(const std::string& entry, const std::string& name, bool ignoreCase) {
    // The entry must be longer than the name, with '=' right after it, so "PATH" matches "PATH=x"
    // but neither "PATHEXT=x" nor a bare "PATH".
    if (entry.size() <= name.size() || entry[name.size()] != '=')
        return false;
    if (!ignoreCase)
        return entry.compare(0, name.size(), name) == 0;
    return std::equal(name.begin(), name.end(), entry.begin(),
                      [](char a, char b) { return Lower(a) == Lower(b); });
}

} // namespace

std::vector<std::string> WithEnvironmentChanges(std::vector<std::string> entries,
                                                const std::vector<EnvironmentChange>& changes,
                                                bool ignoreCase) {
    for (const EnvironmentChange& change : changes) {
        if (change.Name.empty())
            continue;
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const std::string& entry) {
                                         return SameName(entry, change.Name, ignoreCase);
                                     }),
                      entries.end());
        if (!change.Remove)
            entries.push_back(change.Name + "=" + change.Value);
    }
    return entries;
}
