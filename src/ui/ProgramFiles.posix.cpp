/*
 * On this platform any file with execute permission counts as a program.
 */
#include "ProgramFiles.h"

bool ProgramsMarkedByPermission() {
    return true;
}
