#pragma once
// Where a file chooser opens: beside the name its field already holds, so that the
// user starts among the job's own files rather than wherever the last dialog was.
#include <string>

// The folder of the first name in `fieldText` (quotes removed; a relative name taken
// against the working folder) when that folder exists; else the working folder
// (JobFolderPath of `folderText`) when it exists; else empty.
std::string ChooserStartFolder(const std::string& fieldText, const std::string& folderText);
