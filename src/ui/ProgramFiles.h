#pragma once
// How the platform tells a program from any other file.

// True where a program is any file with the execute permission, whatever its name
// (so a program chooser lists such files first and adds no extension to a typed name).
bool ProgramsMarkedByPermission();
