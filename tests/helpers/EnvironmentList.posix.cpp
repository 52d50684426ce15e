/*
 * Writes each environ entry plus a newline to standard output in one WriteAll call.
 */
#include "EnvironmentList.h"

#include "WriteAll.h"

#include <string>
#include <unistd.h>

extern char** environ;

void ListEnvironment() {
    std::string lines;
    for (char** entry = environ; *entry != nullptr; ++entry)
        lines += std::string(*entry) + "\n";
    WriteAll(STDOUT_FILENO, lines.data(), lines.size());
}
