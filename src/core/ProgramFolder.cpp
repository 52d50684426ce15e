/*
 * Holds the folders fixed at start-up and turns a job's folder field into a path, an empty field
 * meaning EmptyFolderPath().
 */
#include "ProgramFolder.h"

#include "WorkingFolder.h"

std::string ProgramFolder;
std::string StartFolder;
bool ProgramFolderReadOnly = false;

std::string EmptyFolderPath() {
    return ProgramFolderReadOnly ? StartFolder : ProgramFolder;
}

std::string JobFolderPath(const std::string& folderText) {
    if (folderText.empty())
        return EmptyFolderPath();
    return FolderAgainst(StartFolder, folderText);
}
