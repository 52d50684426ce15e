#include "EnvironmentList.h"

#include "WriteAll.h"

#include <cstring>
#include <string>
#include <windows.h>

// The block itself, not the C runtime's copy (which leaves out the "=C:" entries).
void ListEnvironment() {
    std::string lines;
    if (char* block = GetEnvironmentStringsA()) {
        for (const char* entry = block; *entry != '\0'; entry += std::strlen(entry) + 1)
            lines += std::string(entry) + "\n";
        FreeEnvironmentStringsA(block);
    }
    WriteAll(STDOUT_FILENO, lines.data(), lines.size());
}
