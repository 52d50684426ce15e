#pragma once
#include <string>

// The folder of the program file, ending in the path separator. Empty until start-up
// sets it; read by Execute, the parameter-file editor and UpdateBaseFolder.
extern std::string ProgramFolder;

// The folder the program was started in (the current directory then), ending in the
// separator. A relative folder field is taken against it every time, so that it names
// the same folder whatever folder a run has entered since. Empty until start-up sets
// it; relative folders are then taken against the current directory.
extern std::string StartFolder;

// The program's folder cannot be written (an installed program, such as one in
// /usr/bin): an empty folder field then stands for StartFolder, not ProgramFolder.
extern bool ProgramFolderReadOnly;

// The folder an empty folder field stands for: ProgramFolder, or StartFolder when the
// program's folder cannot be written.
std::string EmptyFolderPath();

// The folder that the folder field's text names: EmptyFolderPath() for an empty text, a
// relative name taken against StartFolder, a full name as it stands.
std::string JobFolderPath(const std::string& folderText);
