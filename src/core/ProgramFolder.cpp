#include "ProgramFolder.h"

std::string ProgramFolder;
