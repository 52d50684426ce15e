#pragma once
// The system's own description of an error number, as the platform gives it.
#include <string>

std::string SystemErrorText(int errorCode);
