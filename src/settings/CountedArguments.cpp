// The start-up arguments that count, the same on every system.
#include "Startup.h"

std::vector<std::string> CountedArguments(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] != nullptr && argv[i][0] != '\0')
            arguments.emplace_back(argv[i]);
    }
    return arguments;
}
