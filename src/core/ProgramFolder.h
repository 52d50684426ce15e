#pragma once
#include <string>

// The folder of the program file, ending in the path separator. Empty until start-up
// sets it; read by Execute, the parameter-file editor and UpdateBaseFolder.
extern std::string ProgramFolder;
