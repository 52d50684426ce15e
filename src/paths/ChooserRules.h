#pragma once
// What the file choosers write into a field, from what the dialog returned and the
// window's current values. Each relative name is formed after UpdateBaseFolder.
#include "PathRules.h"

#include <string>
#include <vector>

// One chosen file: the full name, or its relative form when `fullPath` is off; then in
// double quotes when the text just formed contains a blank. `currentDir` is what a
// relative name from the dialog is taken against.
std::string SingleNameFieldText(const std::string& fileName, bool fullPath,
                                const std::string& folderText, PathStyle style = HostPathStyle(),
                                const std::string& currentDir = CurrentDirectory());

// Several input files: joined by "+" for inMode 1, else by one blank, each piece quoted
// when its full name contains a blank; a trailing "+" removed, a trailing blank kept.
std::string InputNamesFieldText(const std::vector<std::string>& fileNames, bool fullPath,
                                int inMode, const std::string& folderText,
                                PathStyle style = HostPathStyle(),
                                const std::string& currentDir = CurrentDirectory());
