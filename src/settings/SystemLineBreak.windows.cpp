#include "ProfileText.h"

// The system's own text files end their lines in CR LF.
const char* const SystemLineBreak = "\r\n";
