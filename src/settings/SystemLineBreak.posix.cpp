/*
 * Line break for text files written on POSIX systems.
 */
#include "ProfileText.h"

const char* const SystemLineBreak = "\n";
